// FLTK for the Wayland program: the toolkit module, loaded at the first box or dialog, with
// an X connection of its own (XWayland) for their windows, and the program's loop.
#pragma once

#include "linux_common/ui_module.h"

// toolkit() (linux_common/ui_module.h) opens its display; 0 where the module cannot be
// loaded or no X server can be had, with the reason on standard error once.
