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
// The settings file with start-up's rules against the primary screen (primary_screen_width);
// start-up itself reads it through start_pet_life.
void read_settings(void);
// Writes every key of saved_settings into a copy of the file, then puts the copy in the
// file's place in one step: 1 when that happened, 0 with the old file left as it was.
int write_settings(void);

// Tests set this to make the n-th step of write_settings fail as if the platform had
// refused it: 1 the copy, then one step per key in the table's order, then the replace.
// 0 (the program's value) fails nothing.
extern int settings_write_failing_step;
