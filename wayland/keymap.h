// The keys that type letters, read from the seat's keymap: an XKB keymap in its text form,
// as a Wayland compositor sends it, read only as far as the menu's underlined letters need,
// so that they work on any layout without a keymap library.
#pragma once

#include <stddef.h>
#include <stdint.h>

// For each of the `count` lowercase letters, the evdev code of the first key that types it
// on its first level in the first group, into codes; 0 for a letter no key types. 1 when
// the text has the keycodes and symbols sections, else 0 and every code 0.
int keymap_letter_keys(const char *text, size_t length, const char *letters, int count,
                       uint32_t *codes);
