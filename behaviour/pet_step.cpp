// One timer step of the pet, shared by every backend.
#include "behaviour/pet_step.h"

#include "behaviour/drag.h"
#include "behaviour/pet_state.h"
#include "behaviour/tick.h"

// Runs the drag step while the pet is held and the behaviour tick otherwise, then reports what
// changed by comparing position and drawn cell before and after.
pet_step_change step_pet(pet_state_record *pet)
{
    pet_step_change change;
    change.old_x = pet->x;
    change.old_y = pet->y;
    // Mirroring is saved too, so a facing flip on the same cell still counts as a new frame.
    int32_t old_image = pet->draw_image;
    int32_t old_mirrored = pet->draw_mirrored;
    if (pet->dragging)
        drag_step(pet);
    else
        pet_tick(pet);
    change.frame_changed = pet->draw_image != old_image || pet->draw_mirrored != old_mirrored;
    change.moved = pet->x != change.old_x || pet->y != change.old_y;
    return change;
}
