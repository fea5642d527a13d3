// The pet's life as every backend runs it: start-up from the settings file and the primary
// monitor, the tick and what each step shows, hiding behind full-screen windows, and the
// menu's commands. Everything here reaches the platform through behaviour/platform.h.
#pragma once

#include <stdint.h>

#include "behaviour/pet_step.h"
#include "behaviour/world.h"

enum { max_monitors = 16 };

// The menu's commands, in the menu's order.
enum menu_command { menu_continue = 0, menu_option = 1, menu_about = 2, menu_exit = 3 };

// Start-up's rules, in order: the settings file read (read_start_settings) against the
// primary monitor; the world of the primary monitor (its work area with Work Area=1) at the
// scale the Scale setting and its DPI give, where margins that leave no room at that scale
// count as 0 without a box; then pet_start. 0 when the pet cannot start (its box has been
// shown).
int start_pet_life(void);

// The settings file read into current_settings and saved_settings, each missing key at its
// default; margins that do not fit a primary screen of width by height with the 42-pixel
// cell show "Invalid Margin Values !" and count as 0 for this run (the file keeps them).
void read_start_settings(int32_t primary_width, int32_t primary_height);

// The world of a monitor (or its work area) for the run's margins and Scale at a DPI.
int world_for_monitor(const screen_rect *area, int32_t dpi, pet_world *world);

// Makes world the pet's (move_into_world), the window remade at a new scale and placed.
void settle_in_world(const pet_world *world);

// The platform calls that show one step's change (none when nothing changed).
void show_step(const pet_step_change *change);

// One timer tick: a behaviour or drag step, then what it changed on the screen.
void pet_timer_tick(void);

// Hides the pet and pauses its ticks while covered (a full-screen window), shows it and
// ticks again when not; a drag in progress ends first. Nothing when the state is the same.
void set_pet_covered(int covered);
int pet_covered(void);

// A command of the pet's menu.
void run_menu_command(int command);
