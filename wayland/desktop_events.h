// The pet's world on a changing Wayland desktop: outputs added, gone or changed re-read it,
// and carrying the pet over another output takes it there.
#pragma once

#include "wayland/desktop.h"

// Starts following the outputs, with the pet on the first one.
void start_desktop_watch(void);
// The output the pet lives on; the first one when its own is gone; none without outputs.
desktop_output *pet_output(void);
// While carried: over another output of the same scale the pet becomes that output's, at
// the pointer's place there (layout units). 1 when it changed output.
int follow_pointer_output(double layout_x, double layout_y);
// The output under a layout point, or the nearest one; none without outputs.
desktop_output *output_at_point(double layout_x, double layout_y);
// The compositor closed the pet's surface (its output is gone): re-read soon.
void pet_surface_closed(void);
