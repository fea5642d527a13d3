// Where script errors and warnings go: the user's box, or a pack check's list while one runs.
#include "behaviour/script_message.h"

#include "behaviour/platform.h"

static void (*message_sink)(const char *text, void *context);  // a pack check's, while it runs
static void *message_context;

void set_script_message_sink(void (*sink)(const char *text, void *context), void *context)
{
    message_sink = sink;
    message_context = context;
}

// Script errors and warnings at start-up, before any window exists.
void script_message(const char *text)
{
    if (message_sink)
        message_sink(text, message_context);
    else
        platform_message(text, message_error);
}
