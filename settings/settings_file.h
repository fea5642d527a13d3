// The settings file "mpaws.ini" beside the executable, read once at start-up and written
// when the Option dialog accepts a change.
#pragma once

enum { settings_path_size = 260 };

extern char settings_path[settings_path_size];

void build_settings_path(void);
// The path for an executable's full file name as GetModuleFileNameA gave it, with its length
// (0: the name could not be had, so the current folder is used). build_settings_path passes
// the real name; tests pass their own.
void settings_path_from_module(const char *module_name, unsigned length);
void read_settings(void);
int write_settings(void);  // 1 when every key was stored
