// The lines a pack check reports, formatted once into fixed room.
#include "behaviour/pack_messages.h"

#include <stdarg.h>
#include <stdio.h>

// Only the three counts are reset; the old line texts stay in the arrays but lie past count, so
// first_pack_error and other readers never reach them.
void clear_pack_messages(pack_messages *messages)
{
    messages->count = 0;
    messages->errors = 0;
    messages->warnings = 0;
}

static void add_line(pack_messages *messages, const char *kind, const char *file, int32_t line,
                     const char *format, va_list arguments)
{
    // Once 64 lines are kept, later ones are dropped here, after the caller has already counted
    // them in errors or warnings.
    if (messages->count >= pack_message_count)
        return;
    // The two callers only pass "error" or "warning", so the first letter alone sets the flag.
    messages->is_error[messages->count] = kind[0] == 'e';
    char *text = messages->lines[messages->count++];
    int used = line > 0 ? snprintf(text, pack_message_size, "%s:%d: %s: ", file, (int)line, kind)
                        : snprintf(text, pack_message_size, "%s: %s: ", file, kind);
    // When the prefix alone reaches the 200 bytes, snprintf has already cut and ended it, and the
    // reason is left out.
    if (used < 0 || used >= pack_message_size)
        return;
    vsnprintf(text + used, (size_t)(pack_message_size - used), format, arguments);
}

void add_pack_error(pack_messages *messages, const char *file, int32_t line, const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    messages->errors++;
    add_line(messages, "error", file, line, format, arguments);
    va_end(arguments);
}

void add_pack_warning(pack_messages *messages, const char *file, int32_t line, const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    messages->warnings++;
    add_line(messages, "warning", file, line, format, arguments);
    va_end(arguments);
}

const char *first_pack_error(const pack_messages *messages)
{
    for (int32_t i = 0; i < messages->count; i++)
        if (messages->is_error[i])
            return messages->lines[i];
    return 0;
}
