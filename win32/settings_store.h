// The settings file "mpaws.ini" beside the executable, read once at start-up and written
// when the Option dialog accepts a change. Its path is wide, so a folder of any name works,
// and of any length Windows allows: the profile functions serve the paths they take (shorter
// than MAX_PATH), our own code (behaviour/settings_text, by the same rules) the longer ones.
#pragma once

#include <wchar.h>

// The longest path Windows takes, in characters with the terminator.
enum { settings_path_size = 32768 };

// The settings file's full path; empty when it cannot be kept beside the executable, and
// then the run goes on with the defaults and no save writes anything anywhere.
extern wchar_t settings_path[settings_path_size];

void build_settings_path(void);
// The path for an executable's full file name as GetModuleFileNameW gave it, with its length
// (0: the name could not be had; settings_path_size: it was cut short). build_settings_path
// passes the real name; tests pass their own.
void settings_path_from_module(const wchar_t *module_name, unsigned length);
// The settings file with start-up's rules against the primary screen (primary_screen_width);
// start-up itself reads it through start_pet_life. Without a place for the file, one box
// says so and the defaults apply.
void read_settings(void);
// Writes every key of saved_settings into a copy of the file, then puts the copy in the
// file's place in one step: 1 when that happened, 0 with the old file left as it was.
int write_settings(void);

// After a failed write_settings: what keeps the file from being saved, as far as can be
// told. The folder (it cannot be written, or is gone) unless the file is there and either
// read-only or held by another program without sharing.
enum { settings_blocked_by_folder, settings_file_read_only, settings_file_in_use };
int settings_file_blocked(void);

// The box that says the settings cannot be kept beside the program.
extern const char settings_nowhere_text[];

// The text key's value in the file at path as GetPrivateProfileStringW gives it, in UTF-8
// cut to size - 1 bytes at a character's boundary: 1 with value set; 0 when the key has
// none (missing, or no "="), value left as it was. The same rules as profile_string's.
int profile_text_from_file(const wchar_t *path, const wchar_t *section, const char *key,
                           char *value, int size);

// Tests set this to make the n-th step of write_settings fail as if the platform had
// refused it (as it refuses a file another program holds): through the profile functions,
// 1 the copy, then one step per key in the tables' order (the numbers, then the text keys),
// then the replace; through our own code (a long path), 1 reading the file, 2 writing the
// copy, 3 the replace. 0 (the program's value) fails nothing.
extern int settings_write_failing_step;
