// The hide key (hot_key.h): parsed from the settings, mapped to a virtual key and MOD_ flags,
// registered without auto-repeat where the system knows MOD_NOREPEAT (a held key toggles
// once), and reported once when it names nothing or cannot be had.
#include "win32/hot_key.h"

#include <stdio.h>

#include "behaviour/settings_values.h"
#include "win32/message.h"

static HWND key_window;  // none: no key registered

int hot_key_for(const hide_key *key, UINT *virtual_key, UINT *modifiers)
{
    switch (key->kind) {
    case hide_key_letter:
    case hide_key_digit:
        *virtual_key = (UINT)key->code;  // 'A'..'Z' and '0'..'9' are their own virtual keys
        break;
    case hide_key_function:
        if (key->code < 1 || key->code > 24)
            return 0;
        *virtual_key = VK_F1 + (UINT)(key->code - 1);
        break;
    default:
        return 0;
    }
    *modifiers = (key->modifiers & hide_key_ctrl ? MOD_CONTROL : 0) |
                 (key->modifiers & hide_key_alt ? MOD_ALT : 0) |
                 (key->modifiers & hide_key_shift ? MOD_SHIFT : 0) |
                 (key->modifiers & hide_key_super ? MOD_WIN : 0);
    return 1;
}

void start_hot_key(HWND window)
{
    hide_key key;
    char name[64];
    if (!parse_hide_key(current_settings.hide_key, &key)) {
        key = default_hide_key();
        hide_key_text(&key, name, sizeof name);
        char text[256];
        // The value as written, cut short: a long one says no more than its start.
        snprintf(text, sizeof text, "Hide Key=%.64s names no key; %s is used instead.",
                 current_settings.hide_key, name);
        show_message(window, text, MB_ICONWARNING);
    }
    hide_key_text(&key, name, sizeof name);
    UINT virtual_key = 0, modifiers = 0;
    if (!window || !hot_key_for(&key, &virtual_key, &modifiers))
        return;
    BOOL got = RegisterHotKey(window, hide_hot_key_id, modifiers | MOD_NOREPEAT, virtual_key);
    // A system before MOD_NOREPEAT refuses the flag as a bad parameter: the key without it.
    if (!got && GetLastError() != ERROR_HOTKEY_ALREADY_REGISTERED)
        got = RegisterHotKey(window, hide_hot_key_id, modifiers, virtual_key);
    if (!got) {
        char text[256];
        snprintf(text, sizeof text,
                 "The hide key %s could not be had: another program holds it. The cats go on "
                 "without it.",
                 name);
        show_message(window, text, MB_ICONWARNING);
        return;
    }
    key_window = window;
}

void stop_hot_key(void)
{
    if (key_window)
        UnregisterHotKey(key_window, hide_hot_key_id);
    key_window = NULL;
}
