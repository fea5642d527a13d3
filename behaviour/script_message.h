// Script errors and warnings at start-up go to the user through one call: a box with no
// owner and the error sign (platform_message).
#pragma once

void script_message(const char *text);
