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

// Every key of the settings table read from a file of these bytes into settings; a key the
// file lacks keeps the value settings holds.
void read_settings_text(const char *bytes, size_t length, Settings *settings);

// The file's bytes with every key of values written into its first [Setup] section (the
// first line of each key replaced, the missing ones added at the section's end, or the
// section added at the end of the file) and every other line kept, in the file's own
// encoding. New lines end with line_end ("\r\n" or "\n"). *merged comes from block_alloc;
// 0 when there was no memory for it.
int merge_settings_text(const char *bytes, size_t length, const Settings *values,
                        const char *line_end, char **merged, size_t *merged_length);
