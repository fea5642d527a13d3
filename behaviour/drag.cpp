// Carrying the pet: the grab/move/release state machine and the animation played while
// the pet is held. Capture, cursors and the window move go out through platform.h,
// so the machine itself runs and is tested without a window.
#include "behaviour/drag.h"

#include "behaviour/pet_state.h"
#include "behaviour/platform.h"

static int32_t clamp_offset(int32_t offset, int32_t cell)
{
    if (offset < 0)
        return 0;
    return offset > cell ? cell : offset;
}

// Positions are worked out in 64 bits and only then narrowed: the pointer, the window
// position and the limits each fit 32 bits, their sums need not.
static int32_t to_int32(int64_t value)
{
    if (value < INT32_MIN)
        return INT32_MIN;
    return value > INT32_MAX ? INT32_MAX : (int32_t)value;
}

void set_position(pet_state_record *pet, int32_t x, int32_t y)
{
    pet->x = x;
    pet->y = y;
}

// Starts the action a drag-start or drag-end value names from its first image; a negative
// value flips the facing the pet has at that moment.
static void switch_to_drag_action(pet_state_record *pet, int32_t reference)
{
    pet->current_action = (reference < 0 ? -reference : reference) - 1;
    if (reference < 0)
        pet->facing = 1 - pet->facing;
    pet->frame_index = 0;
    pet->repeat_count = 0;
}

void grab_pet(pet_state_record *pet, int32_t pointer_x, int32_t pointer_y)
{
    // A second press while held (the capture was not lost) would save the drag-start
    // action as the one to restore: the pet would never get its own action back.
    if (pet->dragging)
        return;
    platform_grab_pointer(pet);
    platform_show_drag_cursor(pet, 1);
    pet->dragging = 1;
    pet->grab_offset_x = clamp_offset(pointer_x, pet->cell_width);
    pet->grab_offset_y = clamp_offset(pointer_y, pet->cell_height);

    pet->grab_saved_action = pet->current_action;
    pet->grab_saved_facing = pet->facing;
    pet->drag_state = drag_still;
    int32_t start = pet->actions[pet->grab_saved_action].drag_start_action;
    if (start == 0)
        return;
    if (start > 0 && start - 1 == pet->current_action) {
        pet->drag_state = drag_own_action;
        return;
    }
    switch_to_drag_action(pet, start);
    pet->drag_state = drag_switched_action;
}

void drag_pet(pet_state_record *pet, int32_t pointer_x, int32_t pointer_y)
{
    if (!pet->dragging)
        return;
    const pet_world *world = &pet->world;
    int32_t old_x = pet->x;
    int32_t old_y = pet->y;
    int64_t nx = (int64_t)pointer_x - pet->grab_offset_x + old_x;
    int64_t ny = (int64_t)pointer_y - pet->grab_offset_y + old_y;

    // Lower limits first, then upper: with no room left the upper limit wins.
    if (nx < world->left_margin)
        nx = world->left_margin;
    if (ny < world->top_margin)
        ny = world->top_margin;
    int64_t right = (int64_t)world->logical_width - world->right_margin;
    int64_t bottom = (int64_t)world->logical_height - world->bottom_margin;
    if (nx + pet->cell_width > right)
        nx = right - pet->cell_width;
    if (ny + pet->cell_height > bottom)
        ny = bottom - pet->cell_height;

    set_position(pet, to_int32(nx), to_int32(ny));
    platform_drag_moved(pet, old_x, old_y);
}

void release_pet(pet_state_record *pet)
{
    if (!pet || !pet->dragging)
        return;
    // Not held any more before the capture goes: giving it up tells the window the capture
    // changed, and that message ends a drag too; it must find nothing left to end.
    pet->dragging = 0;
    pet->grab_offset_x = 0;
    pet->grab_offset_y = 0;
    platform_show_drag_cursor(pet, 0);
    platform_release_pointer(pet);

    if (pet->drag_state == drag_still)
        return;
    if (pet->drag_state == drag_switched_action) {
        pet->current_action = pet->grab_saved_action;
        pet->frame_index = 0;
        pet->facing = pet->grab_saved_facing;
        pet->repeat_count = 0;
    }
    int32_t end = pet->actions[pet->grab_saved_action].drag_end_action;
    if (end != 0 && (end < 0 || end - 1 != pet->grab_saved_action))
        switch_to_drag_action(pet, end);
    pet->drag_state = drag_still;
}

void drag_step(pet_state_record *pet)
{
    if (pet->drag_state == drag_still)
        return;
    pet->frame_index++;
    if (pet->frame_index >= pet->actions[pet->current_action].image_count)
        pet->frame_index = 0;
    update_draw_values(pet);
}
