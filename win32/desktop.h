// The cats' world on the Windows desktop: the monitors read through the Win32 monitor calls,
// their DPI, and the world of the monitor a cat lives on or is carried to. The engine holds
// each pet's world (pet_world_of) and places its window by it (pet_view).
#pragma once

#include <windows.h>

#include "behaviour/world.h"

// The primary monitor's size in screen pixels (SM_CXSCREEN, SM_CYSCREEN) into
// program.primary_width and primary_height, the screen the next start checks the margins of
// the settings file against, so the Option dialog checks against it too; at start-up and
// again on every display change.
void read_primary_screen(void);

// The monitor's DPI: GetDpiForMonitor when shcore.dll has it, else the screen's LOGPIXELSX.
int monitor_dpi(HMONITOR monitor);

// The DPI the system lays the window out at (its dialogs' fonts and units): GetDpiForWindow
// where the system has it, else the screen's LOGPIXELSX.
int window_dpi(HWND window);

// The world on monitor for the run's Scale, Work Area and margins; 0 when the monitor
// cannot be read.
int read_monitor_world(HMONITOR monitor, pet_world *world);

// The world of the monitor nearest the screen point; 0 when none can be read.
int read_world_at_point(int x, int y, pet_world *world);
