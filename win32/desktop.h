// The pet's world on the desktop: which monitor it lives on, at what scale, and the
// logical screen and margins the behaviour engine runs on there. Read from the primary
// monitor at start-up and again when the display changes or the pet is carried onto
// another monitor. The engine only ever sees the logical screen (origin 0, 0); the window
// goes to the monitor's origin plus the scale times the engine's position.
#pragma once

#include <windows.h>

#include "behaviour/world.h"

extern pet_world desktop_world;       // the monitor the pet lives on, and its logical screen
extern screen_margins user_margins;  // the run's margins in screen pixels, as the user set them

// The primary monitor's size in screen pixels (SM_CXSCREEN, SM_CYSCREEN), the screen the
// next start checks the margins of the settings file against. The engine's screen_width and
// screen_height are the logical screen of the pet's monitor, which can be smaller (a scale
// above 1) or another monitor altogether, so the Option dialog checks against this.
extern int32_t primary_screen_width;
extern int32_t primary_screen_height;

// Reads the two above; at start-up and again on every display change.
void read_primary_screen(void);

// The monitor's DPI: GetDpiForMonitor when shcore.dll has it, else the screen's LOGPIXELSX.
int monitor_dpi(HMONITOR monitor);

// The world on monitor for the run's Scale, Work Area and margins; 0 when the monitor
// cannot be read.
int read_monitor_world(HMONITOR monitor, pet_world *world);

// Makes world the pet's: the engine's screen size and margins become its logical ones.
void enter_world(const pet_world *world);

// Start-up: the world of the primary monitor for the margins the settings gave. With one
// 96-DPI monitor at 0, 0 the engine sees the screen and margins unchanged.
void enter_start_world(void);

// The pet window's side in screen pixels, 42 times the scale.
int pet_window_size(void);

// The window's screen position for the engine's position (window_x, window_y).
int pet_screen_x(void);
int pet_screen_y(void);

// Carries the engine's position over into world, keeping the pet's screen position as
// nearly as the new scale allows, held inside its limits. Returns 1 when the scale
// changed (the drawing surfaces and shapes must then be made again).
int move_into_world(const pet_world *world);

// The world of the monitor nearest the screen point; 0 when none can be read.
int read_world_at_point(int x, int y, pet_world *world);
