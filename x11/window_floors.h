// Walk On Windows on X: the other programs' windows as floors for the engine, listed when the
// desktop tells of a change (the window manager's stacking list, a window configured, mapped,
// unmapped or destroyed) and never polled.
#pragma once

#include <X11/Xlib.h>

// Lists the windows once and starts listening to the root for their changes; nothing when
// Walk On Windows is off.
void start_window_floors(void);
// Looks at every event for a change of the windows; 1 when the event was only ours (a
// window under the root was configured, which nobody else asked to hear).
int window_floors_event(XEvent *event);
