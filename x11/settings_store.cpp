// mpaws.ini on X11: read with inih, checked with the shared rules of
// behaviour/settings_values, and saved through a temporary file renamed over the old one.
#include "x11/settings_store.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ini.h>

#include "behaviour/pet_life.h"
#include "behaviour/pet_state.h"
#include "behaviour/platform.h"
#include "x11/desktop.h"
#include "x11/ui.h"

static const char section_name[] = "Setup";
static char path[PATH_MAX + 16];
static char folder[PATH_MAX];

const char *settings_file_path(void)
{
    if (path[0])
        return path;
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

// A value as the Windows profile reader takes it: an optional sign and the leading digits,
// 0 when there are none, held at the ends of the int32 range.
static int32_t profile_int(const char *text)
{
    const char *p = text;
    int negative = 0;
    if (*p == '-' || *p == '+')
        negative = *p++ == '-';
    int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; p++) {
        if (value <= (int64_t)INT32_MAX + 1)
            value = value * 10 + (*p - '0');
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return (int32_t)value;
}

struct read_state {
    Settings *settings;
    int seen[16];  // the first of repeated keys counts
};

static int on_ini_value(void *user, const char *section, const char *name, const char *value)
{
    read_state *state = (read_state *)user;
    if (strcasecmp(section, section_name) != 0)
        return 1;
    for (int k = 0; k < settings_key_count; k++) {
        if (strcasecmp(name, settings_keys[k].name) != 0 || state->seen[k])
            continue;
        state->seen[k] = 1;
        if (value[0])  // an empty value counts as missing
            state->settings->*settings_keys[k].field = profile_int(value);
    }
    return 1;  // lines it cannot read are skipped, as on Windows
}

int platform_load_settings(Settings *settings)
{
    read_state state;
    memset(&state, 0, sizeof state);
    state.settings = settings;
    // A missing file leaves the defaults.
    return settings_file_path()[0] && ini_parse(path, on_ini_value, &state) >= 0;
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

// The whole file, or an empty text when there is none; 0 when it cannot be read.
static int read_whole_file(char **text, size_t *length)
{
    *text = 0;
    *length = 0;
    FILE *file = fopen(path, "rb");
    if (!file)
        return errno == ENOENT;
    size_t capacity = 0;
    char chunk[4096];
    size_t got;
    int ok = 1;
    while ((got = fread(chunk, 1, sizeof chunk, file)) > 0) {
        if (*length + got > capacity) {
            size_t bigger = (capacity + got) * 2;
            char *grown = (char *)realloc(*text, bigger);
            if (!grown) {
                ok = 0;
                break;
            }
            *text = grown;
            capacity = bigger;
        }
        memcpy(*text + *length, chunk, got);
        *length += got;
    }
    if (ferror(file))
        ok = 0;
    fclose(file);
    if (!ok) {
        free(*text);
        *text = 0;
    }
    return ok;
}

static void trim(const char **start, const char **end)
{
    while (*start < *end && (**start == ' ' || **start == '\t'))
        (*start)++;
    while (*end > *start && ((*end)[-1] == ' ' || (*end)[-1] == '\t' || (*end)[-1] == '\r'))
        (*end)--;
}

// The section a "[name]" line opens, trimmed; 0 for any other line.
static int section_of(const char *line, const char *end, const char **name, size_t *name_length)
{
    trim(&line, &end);
    if (line >= end || *line != '[')
        return 0;
    const char *close = (const char *)memchr(line, ']', (size_t)(end - line));
    if (!close)
        return 0;
    const char *start = line + 1;
    const char *stop = close;
    trim(&start, &stop);
    *name = start;
    *name_length = (size_t)(stop - start);
    return 1;
}

// The settings key a "name=value" line sets, or -1.
static int key_of(const char *line, const char *end)
{
    const char *equals = (const char *)memchr(line, '=', (size_t)(end - line));
    if (!equals)
        return -1;
    const char *start = line;
    const char *stop = equals;
    trim(&start, &stop);
    for (int k = 0; k < settings_key_count; k++)
        if (strlen(settings_keys[k].name) == (size_t)(stop - start) &&
            strncasecmp(start, settings_keys[k].name, (size_t)(stop - start)) == 0)
            return k;
    return -1;
}

static int write_key(FILE *out, int k, const Settings *values)
{
    return fprintf(out, "%s=%d\n", settings_keys[k].name, (int)(values->*settings_keys[k].field)) > 0;
}

// The old text with each key's first line in [Setup] replaced, the missing keys added at the
// end of that section, or a new section at the end when there is none.
static int write_merged(FILE *out, const char *text, size_t length, const Settings *values)
{
    int written[16] = {0};
    int in_setup = 0;
    int had_setup = 0;
    int ok = 1;
    const char *p = text;
    const char *stop = text + length;
    while (p < stop && ok) {
        const char *end = (const char *)memchr(p, '\n', (size_t)(stop - p));
        const char *next = end ? end + 1 : stop;
        if (!end)
            end = stop;
        const char *name;
        size_t name_length;
        if (section_of(p, end, &name, &name_length)) {
            if (in_setup)
                for (int k = 0; k < settings_key_count && ok; k++)
                    if (!written[k])
                        ok = write_key(out, k, values), written[k] = 1;
            in_setup = name_length == strlen(section_name) &&
                       strncasecmp(name, section_name, name_length) == 0;
            had_setup |= in_setup;
        } else if (in_setup) {
            int k = key_of(p, end);
            if (k >= 0 && !written[k]) {
                ok = write_key(out, k, values);
                written[k] = 1;
                p = next;
                continue;
            }
        }
        ok = ok && fwrite(p, 1, (size_t)(end - p), out) == (size_t)(end - p) && fputc('\n', out) != EOF;
        p = next;
    }
    if (!ok)
        return 0;
    if (!had_setup)
        ok = fprintf(out, "[%s]\n", section_name) > 0;
    for (int k = 0; k < settings_key_count && ok; k++)
        if (!written[k])
            ok = write_key(out, k, values);
    return ok;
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

    char temporary[PATH_MAX];
    int length = snprintf(temporary, sizeof temporary, "%s.new", path);
    if (length <= 0 || (size_t)length >= sizeof temporary)
        return 0;
    char *text;
    size_t text_length;
    if (!read_whole_file(&text, &text_length))
        return 0;
    int descriptor = open(temporary, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    FILE *out = descriptor >= 0 ? fdopen(descriptor, "w") : 0;
    if (!out) {
        if (descriptor >= 0)
            close(descriptor);
        free(text);
        unlink(temporary);
        return 0;
    }
    int ok = write_merged(out, text ? text : "", text_length, values);
    free(text);
    ok = fflush(out) == 0 && ok;
    ok = fsync(fileno(out)) == 0 && ok;
    ok = fclose(out) == 0 && ok;
    if (!ok || rename(temporary, path) != 0) {
        unlink(temporary);
        return 0;
    }
    saved_settings = *values;
    return 1;
}
