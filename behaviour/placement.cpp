// A pet's place on the screen, worked out from its world and position.
#include "behaviour/placement.h"

#include "behaviour/drag.h"
#include "behaviour/engine.h"
#include "behaviour/pet_state.h"

// Before a pet exists (start-up, drawing tests) the window is one plain cell at 0, 0.
static int32_t pet_scale(const pet_state_record *pet)
{
    return pet && pet->world.scale > 0 ? pet->world.scale : 1;
}

// A pet's cell; the built-in one before there is a pet or for a bare record.
static int32_t cell_width_of(const pet_state_record *pet)
{
    return pet && pet->cell_width > 0 ? pet->cell_width : frame_cell_size;
}

static int32_t cell_height_of(const pet_state_record *pet)
{
    return pet && pet->cell_height > 0 ? pet->cell_height : frame_cell_size;
}

int32_t pet_window_size(const pet_state_record *pet) { return cell_width_of(pet) * pet_scale(pet); }

int32_t pet_screen_x(const pet_state_record *pet)
{
    return pet ? world_to_screen_x(&pet->world, pet->x) : 0;
}

int32_t pet_screen_y(const pet_state_record *pet)
{
    return pet ? world_to_screen_y(&pet->world, pet->y) : 0;
}

pet_view_record pet_view(const pet_state_record *pet)
{
    pet_view_record view;
    view.x = pet_screen_x(pet);
    view.y = pet_screen_y(pet);
    view.scale = pet_scale(pet);
    view.size = pet_window_size(pet);
    view.width = view.size;  // size is the width: a square cell's side
    view.height = cell_height_of(pet) * view.scale;
    view.cell = pet ? pet->draw_image : 0;
    view.mirrored = pet ? pet->draw_mirrored : 0;
    view.held = pet ? pet->dragging : 0;
    return view;
}

const pet_world *pet_world_of(const pet_state_record *pet) { return &pet->world; }

int32_t logical_pointer(const pet_state_record *pet, int32_t screen_offset)
{
    int32_t scale = pet_scale(pet);
    if (screen_offset >= 0 || scale == 1)
        return screen_offset / scale;
    return (int32_t)(-((-(int64_t)screen_offset + scale - 1) / scale));
}

int move_into_world(pet_state_record *pet, const pet_world *world)
{
    int32_t screen_x = pet_screen_x(pet);
    int32_t screen_y = pet_screen_y(pet);
    int scale_changed = world->scale != pet->world.scale;
    pet->world = *world;
    place_pet_in_world(pet, world, screen_x, screen_y);
    return scale_changed;
}

void place_pet_in_world(pet_state_record *pet, const pet_world *world, int32_t screen_x,
                        int32_t screen_y)
{
    int32_t x = screen_to_world_x(world, screen_x);
    int32_t y = screen_to_world_y(world, screen_y);
    int32_t width = cell_width_of(pet), height = cell_height_of(pet);
    clamp_to_world(world, width > height ? width : height, &x, &y);
    set_position(pet, x, y);
}

void set_pet_host(pet_state_record *pet, void *host) { pet->host = host; }

void *pet_host(const pet_state_record *pet) { return pet->host; }

int backdrop_shift(int32_t old_x, int32_t old_y, int32_t new_x, int32_t new_y, int32_t size,
                   backdrop_overlap *overlap)
{
    // In 64 bits: places far apart must not wrap into a small move.
    int64_t dx = (int64_t)new_x - old_x;
    int64_t dy = (int64_t)new_y - old_y;
    if (dx <= -size || dx >= size || dy <= -size || dy >= size)
        return 0;
    overlap->shift_x = (int32_t)dx;
    overlap->shift_y = (int32_t)dy;
    overlap->left = dx < 0 ? (int32_t)-dx : 0;
    overlap->top = dy < 0 ? (int32_t)-dy : 0;
    overlap->width = size - (int32_t)(dx < 0 ? -dx : dx);
    overlap->height = size - (int32_t)(dy < 0 ? -dy : dy);
    return 1;
}
