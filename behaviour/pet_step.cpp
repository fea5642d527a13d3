// One timer step of the pet, shared by the Win32 and X11 programs.
#include "behaviour/pet_step.h"

#include "behaviour/drag.h"
#include "behaviour/pet_state.h"
#include "behaviour/tick.h"

pet_step_change step_pet(void)
{
    pet_step_change change;
    change.old_x = window_x;
    change.old_y = window_y;
    int32_t old_image = draw_image;
    int32_t old_mirrored = draw_mirrored;
    if (dragging)
        drag_step();
    else
        pet_tick();
    change.frame_changed = draw_image != old_image || draw_mirrored != old_mirrored;
    change.moved = window_x != change.old_x || window_y != change.old_y;
    return change;
}
