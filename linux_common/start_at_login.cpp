// Starting at login on Linux: the XDG autostart entry written whole into a temporary file
// and renamed over the old one, removed when the user no longer wants it, and read back to
// tell whether it would start this program.
#include "linux_common/start_at_login.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "behaviour/platform.h"

static const char entry_name[] = "moony-paws.desktop";

// The config folder (XDG_CONFIG_HOME when it is an absolute path, else ~/.config), and in
// it the autostart folder and the entry.
static int config_folder(char *folder, size_t size)
{
    const char *base = getenv("XDG_CONFIG_HOME");
    int length;
    if (base && base[0] == '/') {
        length = snprintf(folder, size, "%s", base);
    } else {
        const char *home = getenv("HOME");
        if (!home || home[0] != '/')
            return 0;
        length = snprintf(folder, size, "%s/.config", home);
    }
    return length > 0 && (size_t)length < size;
}

int autostart_entry_path(char *path, size_t size)
{
    char folder[PATH_MAX];
    if (!config_folder(folder, sizeof folder))
        return 0;
    int length = snprintf(path, size, "%s/autostart/%s", folder, entry_name);
    return length > 0 && (size_t)length < size;
}

// Characters that make the Exec rules want the path in double quotes.
static int reserved(char c) { return c && strchr(" \t\n\"'\\><~|&;$*?#()`", c) != 0; }

int autostart_exec_value(const char *program, char *exec, size_t size)
{
    int quoted = 0;
    for (const char *c = program; *c; c++) {
        if ((unsigned char)*c < 0x20 || *c == 0x7f)
            return 0;
        quoted |= reserved(*c);
    }
    size_t n = 0;
    if (quoted) {
        if (size < 1)
            return 0;
        exec[n++] = '"';
    }
    for (const char *c = program; *c; c++) {
        // Inside the quotes " ` $ and \ take a backslash, and the string value doubles
        // every backslash: a \ becomes four of them, the others a doubled one before them.
        char escaped[5];
        if (*c == '%')
            snprintf(escaped, sizeof escaped, "%%%%");
        else if (quoted && *c == '\\')
            snprintf(escaped, sizeof escaped, "\\\\\\\\");
        else if (quoted && strchr("\"`$", *c))
            snprintf(escaped, sizeof escaped, "\\\\%c", *c);
        else
            snprintf(escaped, sizeof escaped, "%c", *c);
        size_t length = strlen(escaped);
        if (n + length + (size_t)quoted + 1 > size)  // the closing quote and the end
            return 0;
        memcpy(exec + n, escaped, length);
        n += length;
    }
    if (n + (size_t)quoted + 1 > size)
        return 0;
    if (quoted)
        exec[n++] = '"';
    exec[n] = 0;
    return 1;
}

// This program's Exec value, from the path the kernel knows it by.
static int own_exec_value(char *exec, size_t size)
{
    char program[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
    if (length <= 0 || (size_t)length >= sizeof program - 1)
        return 0;
    program[length] = 0;
    return autostart_exec_value(program, exec, size);
}

enum { exec_capacity = 3 * PATH_MAX + 3, most_entry_bytes = 1 << 20 };

// A line of the entry is the text up to its LF, read whole however long: a line cut in two
// would turn the end of a long Comment into a key of its own.
int autostart_entry_starts(const char *text, size_t length, const char *exec)
{
    size_t exec_length = strlen(exec);
    int in_main_group = 0, ours = 0, hidden = 0;
    for (size_t at = 0; at < length;) {
        const char *line = text + at;
        const char *end = (const char *)memchr(line, '\n', length - at);
        size_t size = end ? (size_t)(end - line) : length - at;
        at += size + (end ? 1 : 0);
        while (size > 0 && line[size - 1] == '\r')
            size--;
        static const char main_group[] = "[Desktop Entry]", exec_key[] = "Exec=",
                          hidden_line[] = "Hidden=true";
        if (size > 0 && line[0] == '[')
            in_main_group = size == sizeof main_group - 1 && memcmp(line, main_group, size) == 0;
        else if (in_main_group && size >= 5 && memcmp(line, exec_key, 5) == 0)
            ours = size - 5 == exec_length && memcmp(line + 5, exec, exec_length) == 0;
        else if (in_main_group && size == sizeof hidden_line - 1 && memcmp(line, hidden_line, size) == 0)
            hidden = 1;
    }
    return ours && !hidden;
}

// The whole file into a block of its own; none when it is missing or larger than any entry.
static char *read_entry(const char *path, size_t *length)
{
    FILE *entry = fopen(path, "rb");
    if (!entry)
        return 0;
    char *text = (char *)malloc(most_entry_bytes);
    size_t got = text ? fread(text, 1, most_entry_bytes, entry) : 0;
    int whole = text && !ferror(entry) && got < most_entry_bytes;
    fclose(entry);
    if (!whole) {
        free(text);
        return 0;
    }
    *length = got;
    return text;
}

int platform_starts_at_login(void)
{
    static char exec[exec_capacity];
    char path[PATH_MAX];
    if (!own_exec_value(exec, sizeof exec) || !autostart_entry_path(path, sizeof path))
        return 0;
    size_t length = 0;
    char *text = read_entry(path, &length);
    if (!text)
        return 0;
    int starts = autostart_entry_starts(text, length, exec);
    free(text);
    return starts;
}

// The folders on the way: the config folder and autostart, private as the XDG rules ask.
static int make_folders(const char *path)
{
    char folder[PATH_MAX];
    snprintf(folder, sizeof folder, "%s", path);
    char *slash = strrchr(folder, '/');  // the autostart folder's end
    if (!slash)
        return 0;
    *slash = 0;
    char *parent = strrchr(folder, '/');
    if (parent && parent != folder) {
        *parent = 0;
        mkdir(folder, 0700);
        *parent = '/';
    }
    return mkdir(folder, 0700) == 0 || errno == EEXIST;
}

static int write_entry(void)
{
    static char exec[exec_capacity];
    char path[PATH_MAX], temporary[PATH_MAX + 8];
    if (!own_exec_value(exec, sizeof exec) || !autostart_entry_path(path, sizeof path) ||
        !make_folders(path))
        return 0;
    int length = snprintf(temporary, sizeof temporary, "%s.new", path);
    if (length <= 0 || (size_t)length >= sizeof temporary)
        return 0;
    int descriptor = open(temporary, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    FILE *out = descriptor >= 0 ? fdopen(descriptor, "w") : 0;
    if (!out) {
        if (descriptor >= 0)
            close(descriptor);
        unlink(temporary);
        return 0;
    }
    int ok = fprintf(out,
                     "[Desktop Entry]\n"
                     "Type=Application\n"
                     "Name=Moony Paws\n"
                     "Comment=A cat that lives on your desktop\n"
                     "Exec=%s\n"
                     "Icon=moony-paws\n"
                     "Terminal=false\n",
                     exec) > 0;
    ok = fflush(out) == 0 && ok;
    ok = fsync(fileno(out)) == 0 && ok;
    ok = fclose(out) == 0 && ok;
    if (!ok || rename(temporary, path) != 0) {
        unlink(temporary);
        return 0;
    }
    return 1;
}

// Gone already counts as removed.
static int remove_entry(void)
{
    char path[PATH_MAX];
    if (!autostart_entry_path(path, sizeof path))
        return 0;
    return unlink(path) == 0 || errno == ENOENT;
}

int platform_start_at_login(int on) { return on ? write_entry() : remove_entry(); }
