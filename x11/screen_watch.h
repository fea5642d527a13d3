// Whether anybody can see the cats: the screen saver (MIT-SCREEN-SAVER's notify events) and
// a display that power management turned off (DPMS, which sends no event: asked on a tick
// every few seconds while the cats run, and every few seconds while it is off). While
// neither shows them the cats are unseen (set_pets_unseen): no tick, the program asleep.
#pragma once

#include <X11/Xlib.h>

void start_screen_watch(void);
// An X event: 1 when it was the screen saver's.
int screen_watch_event(XEvent *event);
// From the cats' tick: asks DPMS now and then.
void screen_watch_tick(void);
