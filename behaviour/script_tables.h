// The behaviour script as text tables: twelve column tables of one text per action and
// one table of About-box sequence texts. The loader reads whichever set is active, the
// built-in one unless a test hands it another.
#pragma once

#include <stdint.h>

enum script_column {
    column_images,
    column_next,
    column_dx,
    column_dy,
    column_xbound,
    column_ybound,
    column_needed_dx,
    column_needed_dy,
    column_same_ratio,
    column_dislike,
    column_drag_start,
    column_drag_end,
    script_column_count
};

struct script_tables {
    const char *const *columns[script_column_count];  // each action_count texts
    const char *const *sequences;                     // sequence_count texts
    int32_t action_count;
    int32_t sequence_count;
};

enum { builtin_action_count = 65, builtin_sequence_count = 35 };

extern const script_tables builtin_script;

// The set the loader parses; the built-in script when none was set.
const script_tables *active_script(void);
void set_active_script(const script_tables *tables);  // none restores the built-in set
