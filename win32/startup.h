// The program's life: start-up in its fixed order, then the message loop.
#pragma once

#include <windows.h>

// Every start-up step in order; 0 when one failed (its message has been shown).
int start_up(HINSTANCE instance, int show_command);

// Runs until the quit message and returns its code.
int run_message_loop(void);

// The entry's whole work: start-up, then the loop. Returns the process exit code.
int run_moony_paws(HINSTANCE instance, int show_command);
