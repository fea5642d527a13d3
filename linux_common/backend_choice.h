// Which display server the one Linux program runs on: the Wayland program where the desktop
// is Wayland and its compositor has a layer shell, the X11 program otherwise (XWayland on
// GNOME), or the one `--backend x11|wayland` names. The two backends are two executables of
// one package; the X11 one is the entry and starts the other in its place (execv).
#pragma once

#include <stddef.h>

enum backend_kind { backend_auto = 0, backend_x11 = 1, backend_wayland = 2 };

// For the usage: the option and what it does, lines of text without a trailing newline.
extern const char backend_usage[];

// The --backend the arguments ask for (the last one counts); backend_auto without one. 0
// for a value other than x11 or wayland, or none, with the refusal on standard error.
int read_backend_choice(int argc, char **argv, const char *program, int *kind);

// Starts the other backend's program in this process's place with the same arguments,
// plus `extra` (two words, or none) at the end; returns only when it cannot be started
// (with errno set). Looked for beside this program first (the build folder), then where
// the package installs it.
void run_backend_program(int kind, char **argv, const char *const *extra);

// The file the other backend's program would be started from; empty when there is none.
const char *backend_program_file(int kind);

// In the X11 program, before its display opens: 1 to go on with X11. With the Wayland
// program chosen (asked for, or WAYLAND_DISPLAY set) it starts that one instead and does
// not return, unless it cannot: then X11 goes on, or, when asked for by --backend wayland,
// 0 with the reason on standard error. 0 also for a bad --backend. *exit_code is the
// program's when it returns 0.
int choose_x11_backend(int argc, char **argv, const char *program, int *exit_code);

// The folder this program runs from, with its trailing slash; empty when unknown.
void program_folder(char *folder, size_t size);
