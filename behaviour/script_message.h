// Script errors and warnings at start-up go to the user through one call: a box with no
// owner and the error sign (platform_message), or, while a pack is being checked, to the
// check's list instead.
#pragma once

void script_message(const char *text);

// Sends script messages to sink until it is set to none again.
void set_script_message_sink(void (*sink)(const char *text, void *context), void *context);
