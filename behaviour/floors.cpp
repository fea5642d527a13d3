// Floors in the pet's world: the backend's list in screen pixels is kept as it came and
// turned into the pet's logical units for its world when first needed after a change (of
// the list or of the world), so that a move to another monitor or scale needs no new list.
#include "behaviour/floors.h"

#include "behaviour/allocation.h"
#include "behaviour/drag.h"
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

// A pet's floors, made when the first list comes: a pet whose program lists no windows
// carries none.
struct pet_floors {
    floor_segment reported[max_floors];  // the backend's list, screen pixels
    int reported_count;
    world_floor floors[max_floors];      // those a pet in floors_world can stand on
    int floor_count;
    pet_world floors_world;              // the world floors were made for
    int floors_made;                     // 0: to be made again from reported
};

static int64_t bottom_limit(pet_state_record *pet, const pet_world *world)
{
    return (int64_t)world->logical_height - pet->cell_height - world->bottom_margin;
}

static void make_world_floors(pet_state_record *pet, const pet_world *world)
{
    pet_floors *known = pet->floors;
    known->floor_count = 0;
    for (int i = 0; i < known->reported_count; i++) {
        const floor_segment *segment = &known->reported[i];
        world_floor floor;
        floor.left = screen_to_world_x(world, segment->left);
        floor.right = screen_to_world_x(world, segment->right);
        int64_t stand_y = (int64_t)screen_to_world_y(world, segment->y) - pet->paws_row;
        // Off this monitor, or where the margins would never let the pet stand.
        if (floor.right < floor.left || floor.right < 0 || floor.left >= world->logical_width ||
            stand_y < world->top_margin || stand_y >= bottom_limit(pet, world))
            continue;
        floor.stand_y = (int32_t)stand_y;
        floor.window_left = screen_to_world_x(world, segment->window_left);
        floor.window = segment->window;
        known->floors[known->floor_count++] = floor;
    }
    known->floors_world = *world;
    known->floors_made = 1;
}

// The pet's floors in its world now; none when no list has come.
static const pet_floors *current_floors(pet_state_record *pet)
{
    pet_floors *known = pet->floors;
    if (known && (!known->floors_made || !same_world(&known->floors_world, &pet->world)))
        make_world_floors(pet, &pet->world);
    return known;
}

// The ground for paws over the columns of positions x_from..x_to coming down from y, and
// the floor it is (-1: the bottom margin). On a tie the floor listed first, the higher
// window, wins.
static int64_t ground_of(pet_state_record *pet, int64_t x_from, int64_t x_to, int64_t y, int *index)
{
    const pet_floors *known = current_floors(pet);
    int64_t paws_left = (x_from < x_to ? x_from : x_to) + pet->paws_left;
    int64_t paws_right = (x_from < x_to ? x_to : x_from) + pet->paws_right;
    int64_t ground = bottom_limit(pet, &pet->world);
    *index = -1;
    int count = known ? known->floor_count : 0;
    for (int i = 0; i < count; i++) {
        const world_floor *floor = &known->floors[i];
        if (floor->stand_y >= y && floor->stand_y < ground && floor->left <= paws_right &&
            floor->right >= paws_left) {
            ground = floor->stand_y;
            *index = i;
        }
    }
    return ground;
}

int32_t ground_below(pet_state_record *pet, int32_t x_from, int32_t x_to, int32_t y)
{
    int index;
    return (int32_t)ground_of(pet, x_from, x_to, y, &index);
}

int pet_on_ground(pet_state_record *pet)
{
    int index;
    return pet->y >= ground_of(pet, pet->x, pet->x, pet->y, &index);
}

int32_t falling_action(pet_state_record *pet)
{
    int32_t found = -1;
    for (int32_t a = 0; a < pet->action_count; a++) {
        const action_record *action = &pet->actions[a];
        if (action->dx != 0 || action->dy <= 0 || action->ybound_list.count == 0)
            continue;
        if (action->image_count == 1)
            return a;
        if (found < 0)
            found = a;
    }
    return found;
}

int action_holds_on(pet_state_record *pet, int32_t action)
{
    if (pet->actions[action].dy != 0)
        return 1;
    for (int32_t a = 0; a < pet->action_count; a++) {
        const action_record *climb = &pet->actions[a];
        if (climb->dx != 0 || climb->dy >= 0)
            continue;
        for (int32_t k = 0; k < climb->ybound_list.count; k++)
            if (climb->ybound_list.items[k].action - 1 == action)
                return 1;
    }
    return 0;
}

int start_fall_if_unsupported(pet_state_record *pet)
{
    if (pet_on_ground(pet) || action_holds_on(pet, pet->current_action))
        return 0;
    int32_t falling = falling_action(pet);
    if (falling < 0)
        return 0;
    pet->current_action = falling;
    pet->frame_index = 0;
    pet->repeat_count = 0;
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
static int ride(pet_state_record *pet, const world_floor *old, pet_step_change *change)
{
    const pet_world *world = &pet->world;
    const pet_floors *known = pet->floors;
    for (int i = 0; i < known->reported_count; i++) {
        const floor_segment *segment = &known->reported[i];
        if (segment->window != old->window)
            continue;
        int32_t x = to_int32((int64_t)pet->x + screen_to_world_x(world, segment->window_left) -
                             old->window_left);
        int32_t y = to_int32((int64_t)screen_to_world_y(world, segment->y) - pet->paws_row);
        clamp_to_world(world, pet->cell_width, &x, &y);
        if (x == pet->x && y == pet->y)
            return 0;
        *change = pet_step_change{pet->x, pet->y, 0, 1};
        set_position(pet, x, y);
        return 1;
    }
    return 0;
}

int take_pet_floors(pet_state_record *pet, const floor_segment *list, int count,
                    pet_step_change *change)
{
    if (!pet->floors) {
        pet->floors = (pet_floors *)block_alloc(sizeof(pet_floors));
        if (!pet->floors)
            return 0;
        pet->floors->reported_count = 0;
        pet->floors->floor_count = 0;
        pet->floors->floors_made = 0;
    }
    if (count < 0)
        count = 0;
    if (count > max_floors)
        count = max_floors;

    // Who stands on which window is judged on the floors as they were.
    int rides = 0;
    world_floor standing = world_floor();
    if (pet->walk_on_windows && !pet->dragging && !pet->covered) {
        int index;
        int64_t ground = ground_of(pet, pet->x, pet->x, pet->y, &index);
        if (index >= 0 && ground == pet->y && pet->floors->floors[index].window != 0) {
            standing = pet->floors->floors[index];
            rides = 1;
        }
    }

    pet_floors *known = pet->floors;
    for (int i = 0; i < count; i++)
        known->reported[i] = list[i];
    known->reported_count = count;
    known->floors_made = 0;
    return rides && ride(pet, &standing, change);
}
