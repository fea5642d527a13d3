// The pet's life on Wayland: the loop, the tick, the pointer (drag, double click, menu) and
// the keyboard while the menu is open.
#pragma once

// Takes the seat's devices and starts the tick.
void start_pet_events(void);
// Runs the program's loop (linux_common/event_loop.h) until Exit.
void run_pet_loop(void);
// Calls function(data) from the loop soon, outside the handling of any event; once for a
// call already waiting.
void call_soon(void (*function)(void *), void *data);
// The loop ends after the current event: the program cannot go on.
void request_exit(void);
