// Helpers the script loader shares between its parsers: bounded copies into the fixed work
// buffers, comma pieces with the usual tokenising rules, and atoi-style numbers.
#pragma once

#include <stddef.h>
#include <stdint.h>

// Writes a message into the diagnostic text, cut to its diagnostic_size bytes: an item
// echoed back in a message can make it longer than the text holds.
void write_diagnostic(char *diagnostic, const char *format, ...)
    __attribute__((format(printf, 2, 3)));

// Copies text into a buffer of size bytes; 0 (and an empty buffer) when it does not fit.
int copy_text(char *buffer, size_t size, const char *text);

// Pieces are the maximal runs without a comma; empty runs between commas are skipped.
int32_t count_pieces(const char *text);
// Returns the next piece of *cursor, cut off in place, and moves the cursor past it;
// none when no piece is left.
char *next_piece(char **cursor);

// An optional sign and decimal digits up to the first other character, leading white space
// skipped, no digits reading as 0; out-of-range values saturate instead of being undefined.
int32_t read_number(const char *text);

// The value stored in a 16-bit field, wrapped as the field keeps it.
int16_t to_16_bits(int64_t value);
