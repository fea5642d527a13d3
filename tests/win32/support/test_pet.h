// Running the real program inside a test: start-up on this test executable (which is linked
// with the program's resources), with chosen settings in an mpaws.ini beside it, and a
// clean end that leaves no window, quit message or pet behind for the next test.
#pragma once

#include <windows.h>

#include "behaviour/settings_values.h"
#include "win32/program.h"

// Settings with the defaults, then the given mode.
Settings settings_with_mode(int mode);

// Writes the settings file the program reads (beside this executable), every key of the
// table; remove it again with remove_program_settings. Profile caches are flushed both times.
void write_program_settings(const Settings &settings);
void remove_program_settings(void);

// start_up on this executable with the settings written beside it and a fixed random seed.
// Returns start_up's result. Show with SW_HIDE to keep the pet off the screen.
int start_test_pet(const Settings &settings, int show_command);
// The same with another module as the source of the resources.
int start_test_pet_from(HINSTANCE instance, const Settings &settings, int show_command);

// Destroys the cat windows still there, removes the quit message their destruction posts,
// frees the pets and clears the program's flags and the settings file.
void end_test_pet(void);

// The first cat of the running program: its record, its pet (none before start-up) and its
// window (none before it is made or after it is gone).
cat_record *test_cat(void);
pet_state_record *test_pet(void);
HWND test_window(void);

// Handles the messages waiting in this thread's queue, without ending at a quit message.
void pump_waiting_messages(void);
// Removes quit messages from the queue (a destroyed pet window leaves one).
void drain_quit_messages(void);

// The cursor the program shows while the pet is held: cursor 109 of this executable, which
// as a shared resource cursor is the very handle the program loaded. Never none.
HCURSOR held_pet_cursor(void);
