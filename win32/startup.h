// The program's life: start-up in its fixed order, the message loop and the end.
#pragma once

#include <windows.h>

// The desktop: the instance, the cat window class, the primary screen, the settings path.
void open_desktop(HINSTANCE instance);
// A window for each pet the engine started, each with its surfaces and shape, hidden; the
// first cat's failures end the start (0, the box shown), a later cat's leave the cats made
// so far, with one box saying how many show.
int create_cat_windows(void);
// The one timer and the desktop watches (full screen, Walk On Windows).
int start_pet_events(void);
// Every cat window shown with the process's show command.
void show_cats(int show_command);

// Every start-up step in order; 0 when one failed (its message has been shown).
int start_up(HINSTANCE instance, int show_command);

// Runs until the quit message and returns its code.
int run_message_loop(void);

// start_up, then the loop, as the entry runs them; returns the process exit code. The
// windows and pets are left for end_program.
int run_moony_paws(HINSTANCE instance, int show_command);

// After the loop: the pets freed; every window is gone by then.
void end_program(void);
