// Floors in the pet's world: the backend's list in screen pixels is kept as it came and
// turned into the pet's logical units for its world when first needed after a change (of
// the list or of the world), so that a move to another monitor or scale needs no new list.
#include "behaviour/floors.h"

#include "behaviour/drag.h"
#include "behaviour/pet_life.h"
#include "behaviour/pet_state.h"

// A floor in the pet's world: columns left..right (logical, inclusive) on which the pet
// stands at stand_y.
struct world_floor {
    int32_t left;
    int32_t right;
    int32_t stand_y;
    int32_t window_left;  // logical
    uint64_t window;
};

static floor_segment reported[max_floors];  // the backend's list, screen pixels
static int reported_count;
static world_floor floors[max_floors];      // those a pet in floors_world can stand on
static int floor_count;
static pet_world floors_world;              // the world floors were made for
static int floors_made;                     // 0: to be made again from reported

static int64_t bottom_limit(const pet_world *world)
{
    return (int64_t)world->logical_height - pet_state->cell_height - world->bottom_margin;
}

static void make_world_floors(const pet_world *world)
{
    floor_count = 0;
    for (int i = 0; i < reported_count; i++) {
        const floor_segment *segment = &reported[i];
        world_floor floor;
        floor.left = screen_to_world_x(world, segment->left);
        floor.right = screen_to_world_x(world, segment->right);
        int64_t stand_y = (int64_t)screen_to_world_y(world, segment->y) - feet_height;
        // Off this monitor, or where the margins would never let the pet stand.
        if (floor.right < floor.left || floor.right < 0 || floor.left >= world->logical_width ||
            stand_y < world->top_margin || stand_y >= bottom_limit(world))
            continue;
        floor.stand_y = (int32_t)stand_y;
        floor.window_left = screen_to_world_x(world, segment->window_left);
        floor.window = segment->window;
        floors[floor_count++] = floor;
    }
    floors_world = *world;
    floors_made = 1;
}

static void make_floors_current(void)
{
    if (!floors_made || !same_world(&floors_world, &pet_state->world))
        make_world_floors(&pet_state->world);
}

// The ground for paws over the columns of positions x_from..x_to coming down from y, and
// the floor it is (-1: the bottom margin). On a tie the floor listed first, the higher
// window, wins.
static int64_t ground_of(int64_t x_from, int64_t x_to, int64_t y, int *index)
{
    make_floors_current();
    int64_t paws_left = (x_from < x_to ? x_from : x_to) + feet_left;
    int64_t paws_right = (x_from < x_to ? x_to : x_from) + feet_right;
    int64_t ground = bottom_limit(&pet_state->world);
    *index = -1;
    for (int i = 0; i < floor_count; i++) {
        const world_floor *floor = &floors[i];
        if (floor->stand_y >= y && floor->stand_y < ground && floor->left <= paws_right &&
            floor->right >= paws_left) {
            ground = floor->stand_y;
            *index = i;
        }
    }
    return ground;
}

int32_t ground_below(int32_t x_from, int32_t x_to, int32_t y)
{
    int index;
    return (int32_t)ground_of(x_from, x_to, y, &index);
}

int pet_on_ground(void)
{
    int index;
    return pet_state->y >= ground_of(pet_state->x, pet_state->x, pet_state->y, &index);
}

int32_t falling_action(void)
{
    int32_t found = -1;
    for (int32_t a = 0; a < pet_state->action_count; a++) {
        const action_record *action = &pet_state->actions[a];
        if (action->dx != 0 || action->dy <= 0 || action->ybound_list.count == 0)
            continue;
        if (action->image_count == 1)
            return a;
        if (found < 0)
            found = a;
    }
    return found;
}

int action_holds_on(int32_t action)
{
    if (pet_state->actions[action].dy != 0)
        return 1;
    for (int32_t a = 0; a < pet_state->action_count; a++) {
        const action_record *climb = &pet_state->actions[a];
        if (climb->dx != 0 || climb->dy >= 0)
            continue;
        for (int32_t k = 0; k < climb->ybound_list.count; k++)
            if (climb->ybound_list.items[k].action - 1 == action)
                return 1;
    }
    return 0;
}

int start_fall_if_unsupported(void)
{
    if (pet_on_ground() || action_holds_on(pet_state->current_action))
        return 0;
    int32_t falling = falling_action();
    if (falling < 0)
        return 0;
    pet_state->current_action = falling;
    pet_state->frame_index = 0;
    pet_state->repeat_count = 0;
    return 1;
}

static int32_t to_int32(int64_t value)
{
    if (value > INT32_MAX)
        return INT32_MAX;
    return value < INT32_MIN ? INT32_MIN : (int32_t)value;
}

// The pet stood on old's window: it goes where that window's top now is, as far along it
// as before. A window no longer listed (closed, hidden, or its top all covered) carries
// nothing; the pet falls at its next tick.
static void ride(const world_floor *old)
{
    const pet_world *world = &pet_state->world;
    for (int i = 0; i < reported_count; i++) {
        const floor_segment *segment = &reported[i];
        if (segment->window != old->window)
            continue;
        int32_t x = to_int32((int64_t)pet_state->x + screen_to_world_x(world, segment->window_left) -
                             old->window_left);
        int32_t y = to_int32((int64_t)screen_to_world_y(world, segment->y) - feet_height);
        clamp_to_world(world, pet_state->cell_width, &x, &y);
        if (x == pet_state->x && y == pet_state->y)
            return;
        pet_step_change change = {pet_state->x, pet_state->y, 0, 1};
        set_position(y, x);
        show_step(&change);
        return;
    }
}

void set_pet_floors(const floor_segment *list, int count)
{
    if (count < 0)
        count = 0;
    if (count > max_floors)
        count = max_floors;

    // Who stands on which window is judged on the floors as they were.
    int rides = 0;
    world_floor standing = world_floor();
    if (pet_state && pet_state->walk_on_windows && !pet_state->dragging && !pet_covered()) {
        int index;
        int64_t ground = ground_of(pet_state->x, pet_state->x, pet_state->y, &index);
        if (index >= 0 && ground == pet_state->y && floors[index].window != 0) {
            standing = floors[index];
            rides = 1;
        }
    }

    for (int i = 0; i < count; i++)
        reported[i] = list[i];
    reported_count = count;
    floors_made = 0;
    if (rides)
        ride(&standing);
}
