// Starting with the user's session on Linux: an XDG autostart entry,
// $XDG_CONFIG_HOME/autostart/moony-paws.desktop (default ~/.config/autostart), whose Exec
// is this program's own path. The seam's platform_starts_at_login and
// platform_start_at_login are defined with it.
#pragma once

#include <stddef.h>

// The entry's path into path; 0 when neither XDG_CONFIG_HOME nor HOME names a folder or
// the path does not fit.
int autostart_entry_path(char *path, size_t size);

// The Exec value that runs program with no arguments, quoted and escaped as desktop entries
// want it (a literal % doubled, a path with reserved characters in double quotes, the
// quoting's backslashes doubled again for the string value); 0 for a path that holds a
// control character or does not fit.
int autostart_exec_value(const char *program, char *exec, size_t size);

// 1 when an entry of these bytes starts the program whose Exec value is exec: its main
// group's Exec is exactly that, and it is not hidden (the XDG way to turn an autostart entry
// off). Lines end at LF (a CR before it dropped), however long.
int autostart_entry_starts(const char *text, size_t length, const char *exec);
