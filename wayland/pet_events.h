// The cats' life on Wayland: the loop, the one tick, the pointer on any cat (drag, double
// click, menu) and the keyboard while the menu is open.
#pragma once

// Takes the seat's devices, starts the one tick and follows the outputs.
void start_pet_events(void);
// Runs the program's loop (linux_common/event_loop.h) until Exit.
void run_pet_loop(void);
