// A pack's behaviour script as text (script.txt): one section per action, [Action 1],
// [Action 2], ... in order, each with the built-in script's twelve columns as keys, then an
// optional [About] section of image lists, one About-film sequence a line. Lines starting
// with # or ; are comments. Parsed into the same text tables the built-in script is, so
// the loader and its checks read both alike; each action and sequence keeps its line for
// the messages. Also the writer that turns any tables back into such a text.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "behaviour/pack_messages.h"
#include "behaviour/script_tables.h"

enum {
    pack_script_max_bytes = 1 << 20,  // a larger script.txt is refused unread
    pack_max_actions = 1000,
    pack_max_sequences = 1000,
};

struct pack_script {
    script_tables tables;           // its texts point into text
    const char **columns[script_column_count];  // owned: action_count texts each
    const char **sequences;         // owned: sequence_count texts
    int32_t *action_lines;          // owned: the line of each [Action k]
    int32_t *sequence_lines;        // owned: the line of each sequence
    int32_t *key_lines;             // owned: the line of action k's column c at k * columns + c; 0 when not given
    int32_t about_line;             // the [About] line; 0 when none
    char *text;                     // owned: the file, cut into the texts in place
};

// The key of each column in script.txt, in the tables' order.
extern const char *const script_column_keys[script_column_count];

// Parses size bytes (no terminator needed) of script.txt. 1 when the tables can be handed
// to the loader; 0 with its errors in messages. Either way free_pack_script releases it.
int parse_pack_script(const char *bytes, size_t size, pack_script *script, pack_messages *messages);
void free_pack_script(pack_script *script);

// The line a loader or check message is about: the key it names (failed_column when the
// loader says which one failed, else -1) of its action where that key is given, else its
// action's section or its sequence; 0 when it names neither.
int32_t pack_script_line_of(const pack_script *script, const char *message, int32_t failed_column);

// Writes tables as script.txt text into a new buffer of *size bytes (block_alloc); none when
// out of memory.
char *write_pack_script(const script_tables *tables, const char *heading, size_t *size);
