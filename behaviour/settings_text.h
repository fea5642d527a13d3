// The settings file's text read and written by our own code, by the rules of the Windows
// profile functions: the Linux program's reader and writer, and the Windows program's where
// those functions cannot reach the file (a path longer than they take). The cases that show
// this reader and Windows' own agree are in tests/shared/profile_cases.h.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "behaviour/settings_values.h"

// The number GetPrivateProfileIntW reads for key in section from a file of these bytes:
// fallback when the section or key is missing or the value empty.
int32_t profile_int(const char *bytes, size_t length, const char *section, const char *key,
                    int32_t fallback);

// The text GetPrivateProfileStringW reads for key in section from a file of these bytes, as
// UTF-8 in value: one pair of matching quotes (" or ') around it dropped, cut to size - 1
// bytes at a character's boundary, ended by a NUL. 1 when the key has a value (an empty one
// too); 0 when the section or key is missing or the key has no "=", value left as it was.
int profile_string(const char *bytes, size_t length, const char *section, const char *key,
                   char *value, size_t size);

// How many of the first length bytes of UTF-8 text fit in room bytes without cutting a
// character (a byte that is no UTF-8 counts as a character of its own).
size_t utf8_fitting(const char *text, size_t length, size_t room);

// A text key's value as its line in the file holds it, so that it reads back as it is: cut
// before its first line end, and quoted when it begins or ends with a blank or a quote,
// which the reader would drop. Writes it into line (cut to size); returns its length.
size_t profile_value_to_write(const char *value, char *line, size_t size);
enum { profile_value_line_size = pet_list_size + 2 };

// Every key of the settings table read from a file of these bytes into settings; a key the
// file lacks keeps the value settings holds.
void read_settings_text(const char *bytes, size_t length, Settings *settings);

// The file's bytes with every key of values (the numbers, then the text keys) written into
// its first [Setup] section (the first line of each key replaced, the missing ones added at
// the section's end, or the section added at the end of the file) and every other line
// kept, in the file's own encoding (a text value converted to UTF-16 for a UTF-16 file). New lines end with line_end ("\r\n" or "\n"). *merged comes from block_alloc;
// 0 when there was no memory for it.
int merge_settings_text(const char *bytes, size_t length, const Settings *values,
                        const char *line_end, char **merged, size_t *merged_length);
