// Test helpers for the loader, check and start-up suites: fixture scripts made from the
// built-in one with some cells replaced, or from a few rows, and a bare pet state on which
// the loader and the checks can run without the rest of start-up.
#pragma once

#include <stdint.h>

#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "behaviour/allocation.h"
#include "behaviour/pet_state.h"
#include "support/test_pet.h"
#include "behaviour/script_tables.h"
#include "behaviour/settings_values.h"

// The images and next texts of one row; the other columns start empty (use set()).
struct core_row {
    const char *images;
    const char *next;
};

// A script the loader can be pointed at. Texts handed to set() are copied, so a test may
// build them on the fly; the object must outlive any load of it.
class core_script {
public:
    // A copy of the built-in script.
    core_script() { copy_from(&builtin_script); }

    core_script(std::initializer_list<core_row> rows, std::initializer_list<const char *> sequences)
    {
        for (const core_row &row : rows)
            for (int c = 0; c < script_column_count; c++)
                columns_[c].push_back(c == column_images ? row.images
                                      : c == column_next ? row.next
                                                         : "");
        sequences_.assign(sequences.begin(), sequences.end());
    }

    // action and sequence are one-based, as in messages.
    core_script &set(int32_t action, int column, const std::string &text)
    {
        columns_[column][action - 1] = keep(text);
        return *this;
    }
    core_script &set_sequence(int32_t sequence, const std::string &text)
    {
        sequences_[sequence - 1] = keep(text);
        return *this;
    }

    const script_tables *tables()
    {
        for (int c = 0; c < script_column_count; c++)
            tables_.columns[c] = columns_[c].data();
        tables_.sequences = sequences_.data();
        tables_.action_count = (int32_t)columns_[column_images].size();
        tables_.sequence_count = (int32_t)sequences_.size();
        return &tables_;
    }

private:
    void copy_from(const script_tables *script)
    {
        for (int c = 0; c < script_column_count; c++)
            columns_[c].assign(script->columns[c], script->columns[c] + script->action_count);
        sequences_.assign(script->sequences, script->sequences + script->sequence_count);
    }
    const char *keep(const std::string &text)
    {
        texts_.push_back(text);
        return texts_.back().c_str();
    }

    std::vector<const char *> columns_[script_column_count];
    std::vector<const char *> sequences_;
    std::deque<std::string> texts_;  // stable storage for the texts set
    script_tables tables_ = {};
};

// The screen the next start_test_engine runs on, at scale 1 with current_settings' margins
// taken as they stand (no rule drops them here: the engine's own limits are under test).
inline int32_t test_screen_width = 1024;
inline int32_t test_screen_height = 768;

inline pet_world test_world(void)
{
    pet_world world = pet_world();
    world.monitor = {0, 0, test_screen_width, test_screen_height};
    world.scale = 1;
    world.logical_width = test_screen_width;
    world.logical_height = test_screen_height;
    world.top_margin = current_settings.top_margin;
    world.left_margin = current_settings.left_margin;
    world.bottom_margin = current_settings.bottom_margin;
    world.right_margin = current_settings.right_margin;
    return world;
}

// The engine's start-up in that world.
inline int start_test_engine(void)
{
    pet_world world = test_world();
    return start_test_pet(&world, &current_settings);
}

// The screen every suite here starts from: 1024 by 768, cells of 42, default settings.
inline void use_standard_screen(void)
{
    test_screen_width = 1024;
    test_screen_height = 768;
    set_default_settings(&current_settings);
}

// A zero-filled pet state with the sizes pet_start would give it for script, so that the
// loader and the checks can be run one by one. free_pet_state releases it.
inline void make_bare_pet_state(const script_tables *script,
                                int32_t image_count = sheet_image_count)
{
    set_active_script(script);
    pet_state = (pet_state_record *)block_alloc_zeroed(1, sizeof(pet_state_record));
    pet_state->image_count = image_count;
    pet_state->action_count = script->action_count;
    pet_state->about_sequence_count = script->sequence_count;
    pet_state->first_action = 1;
    pet_state->world = test_world();
}
