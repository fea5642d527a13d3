// Test helpers for the tick and drag suites: small fixture scripts written as rows of the
// twelve script columns, starting the engine on them with a chosen screen, margins and
// seed, and placing the pet in a known state.
#pragma once

#include <stdint.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "behaviour/pet_state.h"
#include "support/test_pet.h"
#include "behaviour/random.h"
#include "behaviour/script_tables.h"
#include "behaviour/settings_values.h"
#include "test_core_script.h"

// One action row in storage order; columns left out are empty texts.
struct fixture_action {
    const char *images = "", *next = "", *dx = "", *dy = "", *xbound = "", *ybound = "",
               *needed_dx = "", *needed_dy = "", *same_ratio = "", *dislike = "",
               *drag_start = "", *drag_end = "";
};

// A script made of the given rows and the built-in About-box sequences. Must outlive the
// engine started on it.
class fixture_script {
public:
    fixture_script(std::initializer_list<fixture_action> rows)
    {
        for (const fixture_action &row : rows) {
            const char *const texts[script_column_count] = {
                row.images,  row.next,      row.dx,         row.dy,
                row.xbound,  row.ybound,    row.needed_dx,  row.needed_dy,
                row.same_ratio, row.dislike, row.drag_start, row.drag_end};
            for (int c = 0; c < script_column_count; c++)
                columns_[c].push_back(texts[c]);
        }
        for (int c = 0; c < script_column_count; c++)
            tables_.columns[c] = columns_[c].data();
        tables_.sequences = builtin_script.sequences;
        tables_.action_count = (int32_t)rows.size();
        tables_.sequence_count = builtin_script.sequence_count;
    }
    const script_tables *tables() const { return &tables_; }

private:
    std::vector<const char *> columns_[script_column_count];
    script_tables tables_ = {};
};

struct engine_setup {
    int32_t width, height;
    int32_t top, left, bottom, right;
};

// Runs the real start-up on script (none: the built-in one); 1 on success.
inline int start_engine(const script_tables *script, engine_setup setup, uint32_t seed)
{
    set_active_script(script);
    test_screen_width = setup.width;
    test_screen_height = setup.height;
    set_default_settings(&current_settings);
    current_settings.top_margin = setup.top;
    current_settings.left_margin = setup.left;
    current_settings.bottom_margin = setup.bottom;
    current_settings.right_margin = setup.right;
    saved_settings = current_settings;
    random_use_fixed_seed(seed);
    return start_test_engine();
}

inline void stop_engine(void)
{
    free_test_pet();
    set_active_script(nullptr);
    random_use_time_seed();
}

// Puts the pet into a known state: one-based action, frame, facing and position.
inline void place_pet(int32_t action, int32_t frame, int32_t facing, int32_t x, int32_t y)
{
    pet_state->current_action = action - 1;
    pet_state->frame_index = frame;
    pet_state->facing = facing;
    pet_state->x = x;
    pet_state->y = y;
    pet_state->x = x;
    pet_state->y = y;
    update_draw_values(pet_state);
}

// Sets the history, newest first, as (one-based action, facing) pairs; the rest is empty.
inline void set_history(std::initializer_list<std::pair<int32_t, int32_t>> entries)
{
    int j = 0;
    for (const auto &entry : entries) {
        if (j == history_length)
            break;
        pet_state->history_action[j] = entry.first - 1;
        pet_state->history_facing[j] = (uint8_t)entry.second;
        j++;
    }
    for (; j < history_length; j++) {
        pet_state->history_action[j] = -1;
        pet_state->history_facing[j] = 2;
    }
}

// The seed whose first draw is r (0..32767): the state after one step must hold r in
// bits 16..30, so step back from r << 16 through the inverse of the multiplier.
inline uint32_t seed_for_draw(int r)
{
    uint32_t inverse = 214013u;  // Newton's iteration doubles the correct low bits each round
    for (int i = 0; i < 5; i++)
        inverse *= 2u - 214013u * inverse;
    return (((uint32_t)r << 16) - 2531011u) * inverse;
}

// The n-th draw (1-based) of the generator started from seed, without disturbing it.
inline int nth_draw(uint32_t seed, int n)
{
    uint32_t state = seed;
    for (int i = 0; i < n; i++)
        state = state * 214013u + 2531011u;
    return (int)((state >> 16) & 0x7FFF);
}
