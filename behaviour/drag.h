// Carrying the pet with the mouse: grab, move, release, and the animation played while
// it is held. The platform calls go out through platform_hooks.h.
#pragma once

#include <stdint.h>

enum { mk_left_button = 0x0001 };

extern int32_t dragging;       // 1 while the pet is held
extern int32_t grab_offset_x;  // pointer inside the window at the grab, 0..42
extern int32_t grab_offset_y;

// A press while the pet is held is ignored.
void grab_pet(void *window, int32_t key_state, int32_t pointer_x, int32_t pointer_y);
void drag_pet(void *window, int32_t key_state, int32_t pointer_x, int32_t pointer_y);
// The end of a drag, by the button going up or by the capture going elsewhere: the pet stays
// where it is. Runs once per grab, also when a platform hook calls it again from inside.
void release_pet(void *window, int32_t key_state, int32_t pointer_x, int32_t pointer_y);
void drag_step(void);
void set_position(int32_t y, int32_t x);
