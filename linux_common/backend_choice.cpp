// The choice of display server at start and the hand-over between the two programs. The
// Wayland program is installed beside the package's other private files, the X11 one is the
// command users run; in a build folder both lie side by side.
#include "linux_common/backend_choice.h"

#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#ifndef MOONY_INSTALLED_X11
#define MOONY_INSTALLED_X11 "/usr/bin/moony-paws"
#endif
#ifndef MOONY_INSTALLED_WAYLAND
#define MOONY_INSTALLED_WAYLAND "/usr/libexec/moony-paws/moony-paws-wayland"
#endif

enum { max_arguments = 256 };

const char backend_usage[] =
    "--backend x11|wayland\n"
    "           runs the cat on that display server; without it, on Wayland where\n"
    "           WAYLAND_DISPLAY is set and the compositor has a layer shell, otherwise\n"
    "           on X11 (XWayland on GNOME)";

// Every --backend on the line is read, so the last one sets *kind. A missing or unknown value
// prints the usage, with the value cut to 64 characters, and returns 0.
int read_backend_choice(int argc, char **argv, const char *program, int *kind)
{
    *kind = backend_auto;
    for (int i = 1; i < argc; i++) {
        if (!argv[i] || strcmp(argv[i], "--backend") != 0)
            continue;
        // The next argument is taken as the value whatever it is, so a following option is
        // consumed and reported as a wrong value.
        const char *value = i + 1 < argc ? argv[++i] : NULL;
        if (value && strcmp(value, "x11") == 0) {
            *kind = backend_x11;
        } else if (value && strcmp(value, "wayland") == 0) {
            *kind = backend_wayland;
        } else {
            fprintf(stderr, "%s: --backend needs x11 or wayland%s%.64s%s\n\n%s\n", program,
                    value ? ", not '" : "", value ? value : "", value ? "'" : "", backend_usage);
            return 0;
        }
    }
    return 1;
}

// readlink does not end the text with a zero, hence the size - 1 and the terminator at length. The
// folder keeps its trailing slash and is empty on failure or when the path has no slash.
void program_folder(char *folder, size_t size)
{
    folder[0] = 0;
    ssize_t length = readlink("/proc/self/exe", folder, size - 1);
    if (length <= 0)
        return;
    folder[length] = 0;
    char *slash = strrchr(folder, '/');
    if (slash)
        slash[1] = 0;
    else
        folder[0] = 0;
}

// The result lives in a static buffer that each call overwrites. The sibling in the running
// program's folder is preferred, then the installed path, and an empty string means neither is
// executable. Any kind but backend_wayland looks for the X11 program.
const char *backend_program_file(int kind)
{
    static char file[PATH_MAX];
    char folder[PATH_MAX];
    program_folder(folder, sizeof folder);
    const char *sibling = kind == backend_wayland ? "moony-paws-wayland" : "moony-paws-x11";
    int length = snprintf(file, sizeof file, "%s%s", folder, sibling);
    if (folder[0] && length > 0 && (size_t)length < sizeof file && access(file, X_OK) == 0)
        return file;
    const char *installed = kind == backend_wayland ? MOONY_INSTALLED_WAYLAND : MOONY_INSTALLED_X11;
    if (access(installed, X_OK) == 0)
        return installed;
    file[0] = 0;
    return file;
}

// Returns only when the program cannot be started, with errno set (ENOENT when no file was found).
// It passes on at most max_arguments of argv, argv[0] unchanged, plus up to two extra arguments;
// the three spare slots hold those and the closing NULL.
void run_backend_program(int kind, char **argv, const char *const *extra)
{
    const char *file = backend_program_file(kind);
    if (!file[0]) {
        errno = ENOENT;
        return;
    }
    char *arguments[max_arguments + 3];
    int count = 0;
    for (; argv[count] && count < max_arguments; count++)
        arguments[count] = argv[count];
    for (int k = 0; extra && extra[k] && k < 2; k++)
        arguments[count++] = (char *)extra[k];
    arguments[count] = NULL;
    execv(file, arguments);
}

// 1 means carry on as the X11 program. 0 means exit with *exit_code: 2 for a bad --backend, 1 when
// a requested Wayland program cannot start. A successful hand-over never returns.
int choose_x11_backend(int argc, char **argv, const char *program, int *exit_code)
{
    int kind;
    *exit_code = 0;
    if (!read_backend_choice(argc, argv, program, &kind)) {
        *exit_code = 2;
        return 0;
    }
    const char *wayland = getenv("WAYLAND_DISPLAY");
    if (kind == backend_x11 || (kind == backend_auto && (!wayland || !wayland[0])))
        return 1;
    run_backend_program(backend_wayland, argv, NULL);
    // Automatic choice falls back to X11 when the Wayland program is missing or fails to start.
    if (kind == backend_auto)
        return 1;  // a build without the Wayland program: X11 as before
    fprintf(stderr, "%s: --backend wayland: cannot start %s: %s\n", program,
            backend_program_file(backend_wayland)[0] ? backend_program_file(backend_wayland)
                                                     : "the Wayland program",
            strerror(errno));
    *exit_code = 1;
    return 0;
}
