// The pet's life on X: the tick, the pointer (drag, double click, menu) and staying above.
#pragma once

// Starts the tick and takes the pet window's events (read by the program itself until FLTK
// has the display, then from FLTK's loop).
void start_pet_events(void);
// 1 once the user chose Exit, or the program cannot go on.
int exit_requested(void);
void request_exit(void);  // the loop ends after the current event
// Hides the pet and pauses its ticks (ending a drag), or shows it again where it was.
