// Reading and writing the fuzzer's text form of a behaviour script. A zero byte inside a
// line simply ends that text early, as it would in the tables.
#include "script_text.h"

#include <stdlib.h>
#include <string.h>

text_script::text_script(const uint8_t *data, size_t size)
{
    std::string input((const char *)data, size);
    size_t start = 0;
    // A last line without a newline still counts; a newline ending the input starts no row because
    // the loop stops once start reaches the size, but an empty line between two newlines becomes a
    // row of empty texts.
    while (start < input.size()) {
        size_t end = input.find('\n', start);
        if (end == std::string::npos)
            end = input.size();
        std::string line = input.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line[0] == '=') {
            sequences_.push_back(line.substr(1));
            continue;
        }
        if (!line.empty() && line[0] == '!') {
            // strtol reads the leading decimal digits and gives 0 when there are none; a later "!"
            // line replaces an earlier one.
            failing_allocation_ = strtol(line.c_str() + 1, 0, 10);
            continue;
        }
        size_t field_start = 0;
        // Example, line "a|b": the first column gets "a" and field_start becomes 2, the second
        // gets "b" and 4, past the length 3, so each later column gets "".
        for (int c = 0; c < script_column_count; c++) {
            size_t bar = c + 1 < script_column_count ? line.find('|', field_start) : std::string::npos;
            if (field_start > line.size()) {
                columns_[c].push_back("");
            } else if (bar == std::string::npos) {
                columns_[c].push_back(line.substr(field_start));
                field_start = line.size() + 1;
            } else {
                columns_[c].push_back(line.substr(field_start, bar - field_start));
                field_start = bar + 1;
            }
        }
    }
    // Pointers are taken only now: the strings no longer move.
    for (int c = 0; c < script_column_count; c++) {
        for (const std::string &text : columns_[c])
            column_texts_[c].push_back(text.c_str());
        tables_.columns[c] = column_texts_[c].data();
    }
    for (const std::string &text : sequences_)
        sequence_texts_.push_back(text.c_str());
    tables_.sequences = sequence_texts_.data();
    // Every row pushes one text into every column, so any column's size is the row count.
    tables_.action_count = (int32_t)columns_[column_images].size();
    tables_.sequence_count = (int32_t)sequences_.size();
}

int write_text_script(FILE *out, const script_tables *script)
{
    for (int32_t i = 0; i < script->action_count; i++) {
        for (int c = 0; c < script_column_count; c++) {
            const char *text = script->columns[c][i];
            // Such a text would read back differently: a newline splits the row, a bar shifts the
            // later columns, and "=" or "!" at the start makes the line a sequence or an
            // allocation number.
            if (strchr(text, '\n') || (c < script_column_count - 1 && strchr(text, '|')) ||
                (c == 0 && (text[0] == '=' || text[0] == '!')))
                return 0;  // a text the form cannot hold
            if (fprintf(out, c ? "|%s" : "%s", text) < 0)
                return 0;
        }
        if (fputc('\n', out) == EOF)
            return 0;
    }
    for (int32_t k = 0; k < script->sequence_count; k++)
        if (strchr(script->sequences[k], '\n') || fprintf(out, "=%s\n", script->sequences[k]) < 0)
            return 0;
    return 1;
}
