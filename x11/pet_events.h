// The cats' life on X: the one tick, the pointer (drag, double click, menu) on any cat's
// window and staying above.
#pragma once

// Starts the one tick, the tray icon, the hide key and the screen watch, and takes the cat
// windows' events (read by the program itself until
// FLTK has the display, then from FLTK's loop). The loop ends when x11.quit is set.
void start_pet_events(void);
