// Reading the letters' keys from an XKB keymap's text (keymap.h). The two sections it uses:
//   xkb_keycodes: "<AC01> = 38;" and "alias <LatA> = <AC01>;"
//   xkb_symbols:  "key <AC01> { [ a, A ] };" or "key <AC01> { type= "...",
//                  symbols[Group1]= [ a, A ] };"
// XKB keycodes are the evdev codes plus 8.
#include "wayland/keymap.h"

#include <stdlib.h>
#include <string.h>

enum { name_size = 16, xkb_evdev_offset = 8 };

struct key_name {
    char name[name_size];
    long code;          // the keycode; -1 for an alias
    char target[name_size];  // an alias's key
};

struct text_span {
    const char *at;
    const char *end;
};

static int is_word(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

static const char *skip_spaces(const char *at, const char *end)
{
    while (at < end && (*at == ' ' || *at == '\t' || *at == '\n' || *at == '\r'))
        at++;
    return at;
}

// The section that starts with `keyword` as a word: from there to the next section's start
// (or the end). 0 when there is none.
static int find_section(const char *text, const char *end, const char *keyword, text_span *span)
{
    size_t length = strlen(keyword);
    for (const char *at = text; at + length <= end; at++) {
        if (memcmp(at, keyword, length) != 0 || (at > text && is_word(at[-1])) ||
            (at + length < end && is_word(at[length])))
            continue;
        span->at = at + length;
        span->end = end;
        static const char *const sections[] = {"xkb_keycodes", "xkb_types", "xkb_compat",
                                               "xkb_compatibility", "xkb_symbols", "xkb_geometry"};
        for (const char *next = span->at; next < end; next++)
            for (size_t s = 0; s < sizeof sections / sizeof sections[0]; s++) {
                size_t n = strlen(sections[s]);
                if (next + n <= end && memcmp(next, sections[s], n) == 0 && !is_word(next[-1])) {
                    span->end = next;
                    return 1;
                }
            }
        return 1;
    }
    return 0;
}

// A "<NAME>" at `at` into name; the position after it, or 0.
static const char *read_name(const char *at, const char *end, char *name)
{
    if (at >= end || *at != '<')
        return 0;
    const char *close = (const char *)memchr(at + 1, '>', (size_t)(end - at - 1));
    if (!close || close - at - 1 >= name_size)
        return 0;
    memcpy(name, at + 1, (size_t)(close - at - 1));
    name[close - at - 1] = 0;
    return close + 1;
}

// A keycode "N;" at `at`, its digits read no further than end; the position after the
// number, or 0 when the text ends first (a number cut short is no keycode) or it is too large.
static const char *read_keycode(const char *at, const char *end, long *code)
{
    long value = 0;
    const char *c = at;
    for (; c < end && *c >= '0' && *c <= '9'; c++) {
        value = value * 10 + (*c - '0');
        if (value > 0xffff)
            return 0;  // XKB's keycodes are far smaller
    }
    if (c == at)
        return 0;
    const char *after = skip_spaces(c, end);
    if (after >= end || *after != ';')
        return 0;
    *code = value;
    return c;
}

// Every "<NAME> = N;" and "<NAME> = <OTHER>" of the keycodes section, up to `most`.
static int read_keycodes(text_span span, key_name *names, int most)
{
    int count = 0;
    for (const char *at = span.at; at < span.end && count < most; at++) {
        if (*at != '<')
            continue;
        key_name entry;
        const char *after = read_name(at, span.end, entry.name);
        if (!after)
            continue;
        after = skip_spaces(after, span.end);
        if (after >= span.end || *after != '=')
            continue;
        after = skip_spaces(after + 1, span.end);
        if (after < span.end && *after == '<') {
            if (!read_name(after, span.end, entry.target))
                continue;
            entry.code = -1;
        } else if (read_keycode(after, span.end, &entry.code)) {
            entry.target[0] = 0;
        } else {
            continue;
        }
        names[count++] = entry;
        at = after;
    }
    return count;
}

static long keycode_of(const key_name *names, int count, const char *name)
{
    for (int hops = 0; hops < 4; hops++) {  // an alias of an alias, at most a few deep
        int i = 0;
        while (i < count && strcmp(names[i].name, name) != 0)
            i++;
        if (i == count)
            return -1;
        if (names[i].code >= 0)
            return names[i].code;
        name = names[i].target;
    }
    return -1;
}

// The first symbol of a key's first group: the block after "key <NAME>", up to its "};".
static int first_symbol(const char *at, const char *end, char *symbol, size_t size)
{
    const char *open = (const char *)memchr(at, '{', (size_t)(end - at));
    if (!open)
        return 0;
    for (const char *c = open + 1; c < end && *c != '}'; c++) {
        if (*c != '[')
            continue;
        c = skip_spaces(c + 1, end);
        size_t n = 0;
        while (c < end && is_word(*c) && n + 1 < size)
            symbol[n++] = *c++;
        symbol[n] = 0;
        // "symbols[Group1]= [ ... ]": the group's name, then its list.
        if (strncmp(symbol, "Group", 5) == 0) {
            if (strcmp(symbol, "Group1") != 0)
                return 0;  // this key names another group first
            continue;
        }
        return n > 0;
    }
    return 0;
}

int keymap_letter_keys(const char *text, size_t length, const char *letters, int count,
                       uint32_t *codes)
{
    for (int i = 0; i < count; i++)
        codes[i] = 0;
    if (!text)
        return 0;
    const char *end = text + length;
    text_span keycodes, symbols;
    if (!find_section(text, end, "xkb_keycodes", &keycodes) ||
        !find_section(text, end, "xkb_symbols", &symbols))
        return 0;
    enum { most_names = 2048 };
    key_name *names = (key_name *)malloc(most_names * sizeof(key_name));
    if (!names)
        return 0;
    int name_count = read_keycodes(keycodes, names, most_names);
    for (const char *at = symbols.at; at + 4 < symbols.end; at++) {
        if (memcmp(at, "key", 3) != 0 || is_word(at[3]) || (at > symbols.at && is_word(at[-1])))
            continue;
        char name[name_size], symbol[8];
        const char *after = read_name(skip_spaces(at + 3, symbols.end), symbols.end, name);
        if (!after || !first_symbol(after, symbols.end, symbol, sizeof symbol) || symbol[1])
            continue;
        long keycode = keycode_of(names, name_count, name);
        for (int i = 0; i < count; i++)
            if (symbol[0] == letters[i] && !codes[i] && keycode > xkb_evdev_offset)
                codes[i] = (uint32_t)(keycode - xkb_evdev_offset);
        at = after;
    }
    free(names);
    return 1;
}
