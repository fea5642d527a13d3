// mpaws.ini on X11: its place under the XDG config folder, read and merged by the Windows
// profile rules (behaviour/settings_text), checked with the shared rules of
// behaviour/settings_values, and saved through a temporary file beside it (beside a
// symbolic link's target) renamed over it, or not at all.
#include "linux_common/settings_store.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "behaviour/allocation.h"
#include "behaviour/engine.h"
#include "behaviour/platform.h"
#include "behaviour/settings_text.h"

static char path[PATH_MAX + 16];
static char folder[PATH_MAX];

// Worked out afresh on each call, from the environment as it is then. XDG_CONFIG_HOME
// counts only as an absolute path: a relative one is to be ignored.
const char *settings_file_path(void)
{
    path[0] = 0;
    folder[0] = 0;
    const char *base = getenv("XDG_CONFIG_HOME");
    int length;
    if (base && base[0] == '/') {
        length = snprintf(folder, sizeof folder, "%s/moony-paws", base);
    } else {
        const char *home = getenv("HOME");
        if (!home || home[0] != '/')
            return path;
        length = snprintf(folder, sizeof folder, "%s/.config/moony-paws", home);
    }
    if (length <= 0 || (size_t)length + sizeof "/mpaws.ini" > sizeof folder) {
        folder[0] = 0;
        return path;
    }
    snprintf(path, sizeof path, "%s/mpaws.ini", folder);
    return path;
}

// ---- reading

// The whole file at name, or an empty text when there is none; 0 when it cannot be read.
// The text comes from block_alloc.
static int read_whole_file(const char *name, char **text, size_t *length)
{
    *text = 0;
    *length = 0;
    int descriptor = open(name, O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return errno == ENOENT;
    size_t capacity = 0;
    int ok = 1;
    for (;;) {
        if (*length == capacity) {
            size_t bigger = capacity ? capacity * 2 : 4096;
            char *grown = (char *)block_alloc(bigger);
            if (!grown) {
                ok = 0;
                break;
            }
            if (*text)
                memcpy(grown, *text, *length);
            block_free(*text);
            *text = grown;
            capacity = bigger;
        }
        ssize_t got = read(descriptor, *text + *length, capacity - *length);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        *length += (size_t)got;
    }
    close(descriptor);
    if (!ok) {
        block_free(*text);
        *text = 0;
        *length = 0;
    }
    return ok;
}

int platform_load_settings(Settings *settings)
{
    char *text;
    size_t length;
    // A missing file, or one that cannot be read, leaves the defaults.
    if (!settings_file_path()[0] || !read_whole_file(path, &text, &length) || !text)
        return 0;
    read_settings_text(text, length, settings);
    block_free(text);
    return 1;
}

void read_settings(void)
{
    screen_rect primary = primary_monitor();
    read_start_settings(primary.width, primary.height);
}

int margins_fit_screen(int32_t top, int32_t left, int32_t bottom, int32_t right)
{
    screen_rect primary = primary_monitor();
    return margins_fit(primary.width, primary.height, top, left, bottom, right);
}

int platform_save_settings(const Settings *settings) { return save_settings(settings); }

// ---- writing

// The file a save writes: path itself, or the file its chain of symbolic links ends at (a
// link kept in a dotfiles folder stays a link). 0 for a loop or a name too long.
static int link_target(char *target, size_t size)
{
    if ((size_t)snprintf(target, size, "%s", path) >= size)
        return 0;
    for (int hops = 0; hops < 40; hops++) {
        char link[PATH_MAX];
        ssize_t length = readlink(target, link, sizeof link - 1);
        if (length < 0)
            return errno == EINVAL || errno == ENOENT;  // not a link, or nothing there yet
        link[length] = 0;
        if (link[0] == '/') {
            if ((size_t)snprintf(target, size, "%s", link) >= size)
                return 0;
            continue;
        }
        // A relative link is relative to the folder the link is in.
        char *slash = strrchr(target, '/');
        size_t kept = slash ? (size_t)(slash - target) + 1 : 0;
        if (kept + (size_t)length >= size)
            return 0;
        memcpy(target + kept, link, (size_t)length + 1);
    }
    return 0;
}

static int write_all(int descriptor, const char *bytes, size_t length)
{
    while (length > 0) {
        ssize_t written = write(descriptor, bytes, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return 0;
        bytes += written;
        length -= (size_t)written;
    }
    return 1;
}

// The merged text into a new file named temporary with the old file's permissions (mode, or
// 0644 less the umask for a first file), on the disk: 1, or 0 with nothing left there.
static int write_temporary(const char *temporary, const char *text, size_t length,
                           const struct stat *old)
{
    // A temporary file left by a save that was cut short is no base for this one.
    unlink(temporary);
    int descriptor = open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return 0;
    int ok = (!old || fchmod(descriptor, old->st_mode & 07777) == 0) &&
             write_all(descriptor, text, length) && fsync(descriptor) == 0;
    ok = close(descriptor) == 0 && ok;
    if (!ok)
        unlink(temporary);
    return ok;
}

// The folder the file was renamed in, on the disk too: a crash after the save keeps it.
static void sync_folder_of(const char *file)
{
    char name[PATH_MAX];
    snprintf(name, sizeof name, "%s", file);
    char *slash = strrchr(name, '/');
    if (!slash)
        return;
    slash[slash == name ? 1 : 0] = 0;
    int descriptor = open(name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        fsync(descriptor);
        close(descriptor);
    }
}

int save_settings(const Settings *values)
{
    if (!settings_file_path()[0])
        return 0;
    // The folder may be missing on a first save: its parent first (~/.config), then ours.
    char parent[PATH_MAX];
    snprintf(parent, sizeof parent, "%s", folder);
    char *slash = strrchr(parent, '/');
    if (slash && slash != parent) {
        *slash = 0;
        mkdir(parent, 0700);
    }
    if (mkdir(folder, 0755) != 0 && errno != EEXIST)
        return 0;

    char target[PATH_MAX];
    char temporary[PATH_MAX];
    if (!link_target(target, sizeof target) ||
        (size_t)snprintf(temporary, sizeof temporary, "%s.new", target) >= sizeof temporary)
        return 0;
    char *old_text;
    size_t old_length;
    if (!read_whole_file(target, &old_text, &old_length))
        return 0;
    struct stat old;
    int had_file = old_text != 0 && stat(target, &old) == 0;
    char *text;
    size_t length;
    int ok = merge_settings_text(old_text ? old_text : "", old_length, values, "\n", &text, &length);
    block_free(old_text);
    if (!ok)
        return 0;
    ok = write_temporary(temporary, text, length, had_file ? &old : 0);
    block_free(text);
    // Only a temporary file written whole takes the old one's place.
    if (!ok)
        return 0;
    if (rename(temporary, target) != 0) {
        unlink(temporary);
        return 0;
    }
    sync_folder_of(target);
    saved_settings = *values;
    return 1;
}
