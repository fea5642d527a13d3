// The key that hides and shows the cats, as the settings file writes it: modifiers and one
// key joined by '+', "Ctrl+Alt+Shift+M" by default. Read here into a form every backend maps
// onto its own key codes (Windows' virtual keys, X keysyms).
#pragma once

#include <stdint.h>

enum hide_key_modifier {
    hide_key_ctrl = 1,
    hide_key_alt = 2,
    hide_key_shift = 4,
    hide_key_super = 8,  // the Windows key, Super or Mod4 on X
};

enum hide_key_kind {
    hide_key_letter = 1,    // 'A'..'Z' in code
    hide_key_digit = 2,     // '0'..'9' in code
    hide_key_function = 3,  // F1..F24: code 1..24
};

struct hide_key {
    uint32_t modifiers;  // hide_key_modifier bits; at least one
    int kind;            // a hide_key_kind
    int code;
};

// The default, Ctrl+Alt+Shift+M.
hide_key default_hide_key(void);

// Reads text ("Ctrl+Alt+Shift+M", "super + f12"; names in any case, spaces around '+'
// allowed; "Control", "Win" and "Meta" also name modifiers). 1 with *key set; 0 for anything
// else: no modifier (a bare key would be taken from every program's typing), two keys, an
// unknown name, a modifier twice, or more than 63 characters.
int parse_hide_key(const char *text, hide_key *key);

// Writes the key as the settings file keeps it, modifiers in a fixed order: "Ctrl+Alt+Shift+M".
void hide_key_text(const hide_key *key, char *text, int size);
