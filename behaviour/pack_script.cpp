// script.txt to text tables and back. The file is copied once and cut in place: every text
// of the tables is a piece of that copy, so parsing allocates five blocks whatever its size.
#include "behaviour/pack_script.h"

#include <stdio.h>
#include <string.h>

#include "behaviour/allocation.h"
#include "behaviour/text.h"

// The file name put in front of every message this parser adds.
static const char script_file[] = "script.txt";

const char *const script_column_keys[script_column_count] = {
    "Images",    "Next",      "Dx",         "Dy",      "X Bound",    "Y Bound",
    "Needed Dx", "Needed Dy", "Same Ratio", "Dislike", "Drag Start", "Drag End",
};

// The tables point into text and these arrays, so nothing of the script can be read after this;
// the memset leaves every pointer and count zero.
void free_pack_script(pack_script *script)
{
    for (int c = 0; c < script_column_count; c++)
        block_free(script->columns[c]);
    block_free(script->sequences);
    block_free(script->action_lines);
    block_free(script->sequence_lines);
    block_free(script->key_lines);
    block_free(script->text);
    memset(script, 0, sizeof *script);
}

// The name inside a "[...]" line, trimmed, into name (size bytes); 0 when it is none.
static int section_name(const char *text, char *name, size_t size)
{
    // The check length - 2 >= size keeps the name and its terminator in the room. For example,
    // "[About]" has length 7, so its name takes 5 bytes plus 1 of the 32. The opening '[' is not
    // checked here, because callers pass only lines that begin with it.
    size_t length = strlen(text);
    if (length < 2 || text[length - 1] != ']' || length - 2 >= size)
        return 0;
    memcpy(name, text + 1, length - 2);
    name[length - 2] = 0;
    trim_spaces(name);
    return 1;
}

// "[Action N]" with N a whole number from 1: N; else 0.
static int32_t action_header(const char *text)
{
    // The word must be exactly six bytes followed by a space or tab. For "[Action 12]" the name is
    // "Action 12", name[6] is ' ', and cutting there leaves "Action" and "12". A length of at
    // least 8 ensures something follows the separator.
    char name[32];
    if (!section_name(text, name, sizeof name) || strlen(name) < 8 ||
        (name[6] != ' ' && name[6] != '\t'))
        return 0;
    name[6] = 0;
    uint64_t value = 0;
    const char *end = 0;
    if (!same_words(name, "Action") ||
        !read_decimal(trim_spaces(name + 7), '\0', pack_max_actions + 1, &value, &end))
        return 0;
    return (int32_t)value;
}

static int about_header(const char *text)
{
    char name[32];
    return section_name(text, name, sizeof name) && same_words(name, "About");
}

int parse_pack_script(const char *bytes, size_t size, pack_script *script, pack_messages *messages)
{
    // Zeroing first lets every early return leave only null or owned pointers behind.
    memset(script, 0, sizeof *script);
    // Success is judged by the errors added during this call, since messages may already hold
    // errors from other files.
    int32_t errors_before = messages->errors;
    if (size > pack_script_max_bytes) {
        add_pack_error(messages, script_file, 0, "larger than 1 MB");
        return 0;
    }
    // Room for as many actions and sequences as there are lines, up to the limits.
    size_t lines = 1;
    // Each action or sequence needs a line of its own, and n newlines make n + 1 lines. A two-line
    // file gets room 2, and the cap of 1001 covers both limits of 1000.
    for (size_t i = 0; i < size; i++)
        lines += bytes[i] == '\n';
    size_t room = lines < pack_max_actions + 1 ? lines : pack_max_actions + 1;
    script->text = (char *)block_alloc(size + 1);
    for (int c = 0; c < script_column_count; c++)
        script->columns[c] = (const char **)block_alloc_zeroed(room, sizeof(const char *));
    script->sequences = (const char **)block_alloc_zeroed(room, sizeof(const char *));
    script->action_lines = (int32_t *)block_alloc_zeroed(room, sizeof(int32_t));
    script->sequence_lines = (int32_t *)block_alloc_zeroed(room, sizeof(int32_t));
    // One entry per action and column at k * 12 + c, zeroed so a key not given reads 0.
    script->key_lines = (int32_t *)block_alloc_zeroed(room * script_column_count, sizeof(int32_t));
    int allocated = script->text && script->sequences && script->action_lines &&
                    script->sequence_lines && script->key_lines;
    for (int c = 0; c < script_column_count; c++)
        allocated = allocated && script->columns[c];
    if (!allocated) {
        add_pack_error(messages, script_file, 0, "out of memory");
        return 0;
    }
    // The copy gets a terminator so the strchr walk below stops at size.
    memcpy(script->text, bytes, size);
    script->text[size] = 0;

    // A NUL would end the text early for strchr and the string calls. Its line is 1 plus the
    // newlines before it.
    const char *nul = (const char *)memchr(bytes, 0, size);
    if (nul) {
        int32_t at_line = 1;
        for (const char *p = bytes; p < nul; p++)
            at_line += *p == '\n';
        add_pack_error(messages, script_file, at_line, "a NUL byte in the text");
        return 0;
    }

    int32_t actions = 0, sequences = 0;
    int in_about = 0;
    int32_t line_number = 0;
    // One bit per column; the twelve columns fit in 16 bits.
    uint16_t seen = 0;  // the current action's keys given so far, a bit each
    for (char *line = script->text, *next; line; line = next) {
        line_number++;
        // Each line is cut in place. The last line has no newline, so next becomes null and the
        // loop ends there.
        next = strchr(line, '\n');
        if (next)
            *next++ = 0;
        char *text = trim_spaces(line);
        // Blank and comment lines are skipped but still counted in line_number.
        if (!text[0] || text[0] == '#' || text[0] == ';')
            continue;
        if (text[0] == '[') {
            int32_t number = action_header(text);
            // Inside [About] an action header is not taken, and it falls through to the "a section
            // after [About]" error.
            if (number > 0 && !in_about) {
                // Actions must run 1, 2, 3 with no gap or repeat; a wrong number stops the parse
                // at this line, so nothing after it is read.
                if (number != actions + 1) {
                    add_pack_error(messages, script_file, line_number,
                                   "[Action %d] where [Action %d] comes next", (int)number,
                                   (int)actions + 1);
                    break;
                }
                if (actions == pack_max_actions) {
                    add_pack_error(messages, script_file, line_number, "more than 1000 actions");
                    break;
                }
                script->action_lines[actions] = line_number;
                // A new action starts with "" in every column, so a key that is left out reads as
                // empty to the loader and is skipped by the writer.
                for (int c = 0; c < script_column_count; c++)
                    script->columns[c][actions] = "";
                actions++;
                seen = 0;
                continue;
            }
            // A second [About] fails the !in_about test and reaches the error below.
            if (about_header(text) && !in_about) {
                in_about = 1;
                script->about_line = line_number;
                continue;
            }
            add_pack_error(messages, script_file, line_number,
                           in_about ? "a section after [About]" : "not [Action N] or [About]");
            break;
        }
        // Every line in [About] is stored whole as one sequence, after trimming, with no KEY =
        // VALUE split.
        if (in_about) {
            if (sequences == pack_max_sequences) {
                add_pack_error(messages, script_file, line_number, "more than 1000 About sequences");
                break;
            }
            script->sequence_lines[sequences] = line_number;
            script->sequences[sequences++] = text;
            continue;
        }
        // The stray-line, missing-'=' and unknown-key errors continue rather than break, so the
        // remaining lines are still checked and reported.
        if (actions == 0) {
            add_pack_error(messages, script_file, line_number, "a line before the first [Action 1]");
            continue;
        }
        char *equals = strchr(text, '=');
        if (!equals) {
            add_pack_error(messages, script_file, line_number, "not KEY = VALUE");
            continue;
        }
        *equals = 0;
        char *key = trim_spaces(text);
        char *value = trim_spaces(equals + 1);
        int column = -1;
        for (int c = 0; c < script_column_count; c++)
            if (same_words(key, script_column_keys[c]))
                column = c;
        if (column < 0) {
            // %.40s caps the echoed key so the key list still fits in a 200-byte message.
            add_pack_error(messages, script_file, line_number,
                           "unknown key '%.40s' (Images, Next, Dx, Dy, X Bound, Y Bound, Needed Dx, "
                           "Needed Dy, Same Ratio, Dislike, Drag Start, Drag End)",
                           key);
            continue;
        }
        // With a duplicate key the first value stays, and the repeat is reported.
        if (seen & (1u << column)) {
            add_pack_error(messages, script_file, line_number, "%s given twice", script_column_keys[column]);
            continue;
        }
        seen |= (uint16_t)(1u << column);
        // The value points into text, ended at the NUL put where the next newline was.
        script->columns[column][actions - 1] = value;
        script->key_lines[(size_t)(actions - 1) * script_column_count + (size_t)column] = line_number;
    }
    // This error is added only when nothing else has failed, so an empty or comment-only file gets
    // one clear error.
    if (messages->errors == errors_before && actions == 0)
        add_pack_error(messages, script_file, 0, "no actions: it starts with [Action 1]");
    // The tables share the owned arrays, and they are filled even on failure.
    for (int c = 0; c < script_column_count; c++)
        script->tables.columns[c] = script->columns[c];
    script->tables.sequences = script->sequences;
    script->tables.action_count = actions;
    script->tables.sequence_count = sequences;
    return messages->errors == errors_before;
}

// The first number after one of the words, or 0.
static int32_t number_after(const char *message, const char *word)
{
    // Digits are read after the word, skipping spaces, '[' and ':'. For example, "action 3: ..."
    // with the word "ction" gives 3. Reading stops once the value reaches 100000, and no digits
    // give 0.
    const char *at = strstr(message, word);
    if (!at)
        return 0;
    at += strlen(word);
    while (*at == ' ' || *at == '[' || *at == ':')
        at++;
    int32_t value = 0;
    while (*at >= '0' && *at <= '9' && value < 100000)
        value = value * 10 + (*at++ - '0');
    return value;
}

// The column a message is about by its words, for those that say; -1 for the others.
static int32_t column_named_by(const char *message)
{
    static const struct {
        const char *words;
        int32_t column;
    } named[] = {
        {"dislike", column_dislike},     {"x_bound", column_xbound},
        {"y_bound", column_ybound},      {"X bounding", column_xbound},
        {"Y bounding", column_ybound},   {"same ratio", column_same_ratio},
        {"same_ratio", column_same_ratio}, {"Sum of ratio", column_next},
        {"dead lock", column_next},      {"animation action", column_images},
    };
    // The first entry whose words appear in the message decides the column, in table order.
    for (size_t k = 0; k < sizeof named / sizeof named[0]; k++)
        if (strstr(message, named[k].words))
            return named[k].column;
    return -1;
}

int32_t pack_script_line_of(const pack_script *script, const char *message, int32_t failed_column)
{
    // "dialog animation action" also contains "ction", so sequences must be tried first, or their
    // number would be read as an action.
    int32_t sequence = number_after(message, "dialog animation action");
    if (sequence > 0)
        return sequence <= script->tables.sequence_count ? script->sequence_lines[sequence - 1] : 0;
    // "ction" matches both "Action" and "action". For "Action 5 ... dislike", action is 5, the
    // column is dislike, and the line is found at key_lines[4 * 12 + column].
    int32_t action = number_after(message, "ction");
    if (action <= 0 || action > script->tables.action_count)
        return 0;
    int32_t column = column_named_by(message);
    if (column < 0)
        column = failed_column;
    int32_t line = 0;
    if (column >= 0 && column < script_column_count && script->key_lines)
        line = script->key_lines[(size_t)(action - 1) * script_column_count + (size_t)column];
    // When the key was never given its entry is 0, so the [Action k] header line is used instead.
    return line ? line : script->action_lines[action - 1];
}

// Appends to a growing buffer; 0 when out of memory (the buffer is freed).
struct text_out {
    char *data;
    size_t used, room;
};

static int put_text(text_out *out, const char *text)
{
    size_t length = strlen(text);
    // Room grows to twice the old room plus the text. An empty buffer given "abc" gets (0 + 4) * 2
    // = 8 bytes.
    if (out->used + length + 1 > out->room) {
        size_t room = (out->room + length + 1) * 2;
        char *bigger = (char *)block_alloc(room);
        // The old buffer is freed here, so write_pack_script only has to return none.
        if (!bigger) {
            block_free(out->data);
            out->data = 0;
            return 0;
        }
        if (out->used)
            memcpy(bigger, out->data, out->used);
        block_free(out->data);
        out->data = bigger;
        out->room = room;
    }
    // The terminator is copied too, so the data is always a C string; used leaves the terminator
    // out.
    memcpy(out->data + out->used, text, length + 1);
    out->used += length;
    return 1;
}

char *write_pack_script(const script_tables *tables, const char *heading, size_t *size)
{
    text_out out = {0, 0, 0};
    int ok = put_text(&out, heading);
    char line[64];
    for (int32_t a = 0; ok && a < tables->action_count; a++) {
        snprintf(line, sizeof line, "\n[Action %d]\n", (int)a + 1);
        ok = put_text(&out, line);
        for (int c = 0; ok && c < script_column_count; c++) {
            const char *value = tables->columns[c][a];
            // Empty values are left out, matching the parser's "" for keys not given, so a parse
            // followed by a write keeps them absent.
            if (!value[0])
                continue;
            ok = put_text(&out, script_column_keys[c]) && put_text(&out, " = ") &&
                 put_text(&out, value) && put_text(&out, "\n");
        }
    }
    if (ok && tables->sequence_count > 0)
        ok = put_text(&out, "\n[About]\n");
    for (int32_t s = 0; ok && s < tables->sequence_count; s++)
        ok = put_text(&out, tables->sequences[s]) && put_text(&out, "\n");
    // put_text has already freed the buffer on failure.
    if (!ok)
        return 0;
    *size = out.used;
    return out.data;
}
