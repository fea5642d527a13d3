// What checking a pet pack found: every error and warning as one line "FILE:LINE: reason"
// ("FILE: reason" where no line applies), in the order found, kept in fixed room.
#pragma once

#include <stdint.h>

enum {
    pack_message_size = 200,   // one line with its terminator; longer ones are cut
    pack_message_count = 64,   // lines kept; later ones are counted, not kept
};

struct pack_messages {
    char lines[pack_message_count][pack_message_size];
    uint8_t is_error[pack_message_count];
    int32_t count;     // lines kept
    int32_t errors;    // errors found, kept or not
    int32_t warnings;  // warnings found, kept or not
};

void clear_pack_messages(pack_messages *messages);

// Adds "FILE:LINE: error: reason" (line 0: "FILE: error: reason"), or "warning:".
void add_pack_error(pack_messages *messages, const char *file, int32_t line, const char *format, ...)
    __attribute__((format(printf, 4, 5)));
void add_pack_warning(pack_messages *messages, const char *file, int32_t line, const char *format, ...)
    __attribute__((format(printf, 4, 5)));

// The first error's line; none when there is no error.
const char *first_pack_error(const pack_messages *messages);
