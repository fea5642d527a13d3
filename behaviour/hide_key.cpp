// Hide Key's text to modifiers and a key, and back.
#include "behaviour/hide_key.h"

#include <stdio.h>
#include <string.h>

#include "behaviour/text.h"

// Names are compared after the text is upper-cased. Several names set the same bit, so
// "Ctrl+Control" counts as a modifier given twice and is rejected.
static const struct {
    const char *name;
    uint32_t bit;
} modifier_names[] = {
    {"CTRL", hide_key_ctrl},   {"CONTROL", hide_key_ctrl}, {"ALT", hide_key_alt},
    {"SHIFT", hide_key_shift}, {"SUPER", hide_key_super},  {"WIN", hide_key_super},
    {"META", hide_key_super},
};

hide_key default_hide_key(void)
{
    hide_key key = {hide_key_ctrl | hide_key_alt | hide_key_shift, hide_key_letter, 'M'};
    return key;
}

// One name, upper-cased and trimmed, as a key. 1 when it is one.
static int read_key_name(const char *name, hide_key *key)
{
    size_t length = strlen(name);
    if (length == 1 && name[0] >= 'A' && name[0] <= 'Z') {
        key->kind = hide_key_letter;
        key->code = name[0];
        return 1;
    }
    if (length == 1 && name[0] >= '0' && name[0] <= '9') {
        key->kind = hide_key_digit;
        key->code = name[0];
        return 1;
    }
    // Function keys are "F" plus one or two digits with no leading zero, so "F0" and "F01" fail.
    // The number must be 1..24: "F25" reads as 25 and fails.
    if ((length == 2 || length == 3) && name[0] == 'F' && is_all_digits(name + 1) && name[1] != '0') {
        int number = name[1] - '0';
        if (length == 3)
            number = number * 10 + (name[2] - '0');
        if (number >= 1 && number <= 24) {
            key->kind = hide_key_function;
            key->code = number;
            return 1;
        }
    }
    return 0;
}

int parse_hide_key(const char *text, hide_key *key)
{
    char copy[64];
    // Text of 64 characters or more is rejected, since the copy must hold it with its terminator.
    // The copy is then cut apart in place.
    if (!text || strlen(text) >= sizeof copy)
        return 0;
    memcpy(copy, text, strlen(text) + 1);
    to_upper(copy);
    hide_key found = {0, 0, 0};
    int keys = 0;
    char *cursor = copy;
    for (;;) {
        // Each piece ends at the next '+', which is overwritten with a terminator. An empty piece,
        // as in "Ctrl++M", matches no modifier and no key, so the text fails.
        char *plus = strchr(cursor, '+');
        if (plus)
            *plus = 0;
        char *name = trim_spaces(cursor);
        int matched = 0;
        for (const auto &modifier : modifier_names) {
            if (strcmp(name, modifier.name) != 0)
                continue;
            if (found.modifiers & modifier.bit)
                return 0;
            found.modifiers |= modifier.bit;
            matched = 1;
        }
        if (!matched) {
            // Any piece that is not a modifier must be the only key.
            if (keys || !read_key_name(name, &found))
                return 0;
            keys = 1;
        }
        if (!plus)
            break;
        cursor = plus + 1;
    }
    // Both a key and at least one modifier are required.
    if (!keys || found.modifiers == 0)
        return 0;
    *key = found;
    return 1;
}

void hide_key_text(const hide_key *key, char *text, int size)
{
    char name[8];
    if (key->kind == hide_key_function)
        snprintf(name, sizeof name, "F%d", key->code);
    else
        snprintf(name, sizeof name, "%c", (char)key->code);
    // Modifiers are always written in the order Ctrl, Alt, Shift, Super, so "shift+ctrl+m" is
    // written back as "Ctrl+Shift+M".
    snprintf(text, (size_t)size, "%s%s%s%s%s", key->modifiers & hide_key_ctrl ? "Ctrl+" : "",
             key->modifiers & hide_key_alt ? "Alt+" : "", key->modifiers & hide_key_shift ? "Shift+" : "",
             key->modifiers & hide_key_super ? "Super+" : "", name);
}
