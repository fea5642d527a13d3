// The cats' world on a changing Wayland desktop: outputs added, gone or changed re-read it,
// and carrying a cat over another output takes it there.
#pragma once

#include "wayland/desktop.h"

// Starts following the outputs.
void start_desktop_watch(void);
// While carried: over another output of the same scale the cat becomes that output's, at
// the pointer's place there (layout units). 1 when it changed output.
int follow_pointer_output(wayland_cat *cat, double layout_x, double layout_y);
// The output under a layout point, or the nearest one; none without outputs.
desktop_output *output_at_point(double layout_x, double layout_y);
