// Text helpers of the script loader: bounded copies, comma pieces and numbers.
#include "behaviour/loader_text.h"

#include "behaviour/pet_state.h"

#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

void write_diagnostic(char *diagnostic, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    // vsnprintf cuts the message to diagnostic_size - 1 characters and terminates it within the
    // text.
    vsnprintf(diagnostic, diagnostic_size, format, args);
    va_end(args);
}

int copy_text(char *buffer, size_t size, const char *text)
{
    size_t length = strlen(text);
    // Room is kept for the terminator: with size 200, 199 characters fit and 200 fail.
    if (length >= size) {
        buffer[0] = 0;
        return 0;
    }
    memcpy(buffer, text, length + 1);
    return 1;
}

int32_t count_pieces(const char *text)
{
    int32_t count = 0;
    for (const char *c = text; *c; c++)
        if (*c != ',' && (c == text || c[-1] == ','))
            count++;
    return count;
}

char *next_piece(char **cursor)
{
    char *start = *cursor;
    // Leading commas are skipped, so empty runs yield no piece, matching count_pieces.
    while (*start == ',')
        start++;
    if (!*start) {
        *cursor = start;
        return 0;
    }
    char *end = start;
    while (*end && *end != ',')
        end++;
    if (*end)
        *end++ = 0;
    *cursor = end;
    return start;
}

int32_t read_number(const char *text)
{
    // strtol clamps to long's range; the further clamp matters where long is wider than 32 bits.
    long value = strtol(text, 0, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return (int32_t)value;
}

// Keeps the low 16 bits: 65537 gives 1, 40000 gives -25536, and -1 stays -1.
int16_t to_16_bits(int64_t value) { return (int16_t)(uint16_t)(uint64_t)value; }
