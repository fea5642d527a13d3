// The settings file "mpaws.ini" beside the executable, read once at start-up and written
// when the Option dialog accepts a change.
#pragma once

enum { settings_path_size = 260 };

extern char settings_path[settings_path_size];

void build_settings_path(void);
void read_settings(void);
int write_settings(void);  // 1 when every key was stored
