// The six user settings, their two copies and the margin rule. Platform-free, so the
// behaviour engine, the simulator and the program share them.
#pragma once

#include <stdint.h>

struct Settings {
    int32_t mode;  // 0 composited, 1 precomputed shapes, 2 shapes per change
    int32_t top_margin;
    int32_t bottom_margin;
    int32_t left_margin;
    int32_t right_margin;
    int32_t timer;  // tick interval in milliseconds
};

extern Settings current_settings;  // what this run uses, fixed after start-up
extern Settings saved_settings;    // mirrors the settings file; the Option dialog edits it

void set_default_settings(Settings *settings);

// 1 when all four margins are 0 or more and leave room of at least 0 pixels for the
// 42-pixel pet on both axes of the screen.
int margins_valid(int32_t top, int32_t left, int32_t bottom, int32_t right);
