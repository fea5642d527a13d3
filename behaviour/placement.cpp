// The pet's place on the screen, worked out from the pet state's world and position.
#include "behaviour/placement.h"

#include "behaviour/drag.h"
#include "behaviour/pet_state.h"

// Before the pet exists (start-up, drawing tests) the window is one plain cell at 0, 0.
static int32_t pet_scale(void)
{
    return pet_state && pet_state->world.scale > 0 ? pet_state->world.scale : 1;
}

int32_t pet_window_size(void) { return frame_cell_size * pet_scale(); }

int32_t pet_screen_x(void)
{
    return pet_state ? world_to_screen_x(&pet_state->world, pet_state->x) : 0;
}

int32_t pet_screen_y(void)
{
    return pet_state ? world_to_screen_y(&pet_state->world, pet_state->y) : 0;
}

pet_view_record pet_view(void)
{
    pet_view_record view;
    view.x = pet_screen_x();
    view.y = pet_screen_y();
    view.scale = pet_scale();
    view.size = frame_cell_size * view.scale;
    view.cell = pet_state->draw_image;
    view.mirrored = pet_state->draw_mirrored;
    return view;
}

int32_t logical_pointer(int32_t screen_offset)
{
    int32_t scale = pet_scale();
    if (screen_offset >= 0 || scale == 1)
        return screen_offset / scale;
    return (int32_t)(-((-(int64_t)screen_offset + scale - 1) / scale));
}

int move_into_world(const pet_world *world)
{
    int32_t screen_x = pet_screen_x();
    int32_t screen_y = pet_screen_y();
    int scale_changed = world->scale != pet_state->world.scale;
    pet_state->world = *world;
    place_pet_in_world(world, screen_x, screen_y);
    return scale_changed;
}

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
