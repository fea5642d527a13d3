// The fuzzer's text form of a behaviour script, shared by the harness and the seed writer.
// One line per row. A line that begins with "=" holds an About-box sequence text (the rest
// of the line); one that begins with "!" the number of the allocation to fail (the last
// such line counts); any other line is an action row of up to twelve texts separated by
// "|", in the tables' storage order: missing texts are empty and the twelfth takes the
// rest of the line. A newline ending the input opens no further row.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "behaviour/script_tables.h"

// A table set built from the text form; owns its texts. Must outlive any load of it.
class text_script {
public:
    text_script(const uint8_t *data, size_t size);
    const script_tables *tables() { return &tables_; }
    long failing_allocation() const { return failing_allocation_; }  // 0: none

private:
    std::vector<std::string> columns_[script_column_count];
    std::vector<std::string> sequences_;
    std::vector<const char *> column_texts_[script_column_count];
    std::vector<const char *> sequence_texts_;
    script_tables tables_ = {};
    long failing_allocation_ = 0;
};

// Writes script in the text form; 1 on success.
int write_text_script(FILE *out, const script_tables *script);
