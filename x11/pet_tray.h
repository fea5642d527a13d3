// The cats within reach: the tray icon (linux_common/tray.h, its XEmbed fallback) with its
// menu, and the hide key grabbed on the root; both hide and show every cat at once.
#pragma once

#include <X11/Xlib.h>

// The hide key grabbed on the root, before the cats' windows show: whoever sees a cat can
// use the key at once.
void start_hide_key(void);
// After the cats' windows exist: the tray icon when Tray Icon is on.
void start_pet_tray(void);
// An X event, first of all: 1 when it was the icon's, the hide key's or the tray menu's.
int pet_tray_event(XEvent *event);
// The icon and the key let go (the program's end).
void stop_pet_tray(void);

// Hides every cat, or shows them again: the tray's click and the hide key.
void toggle_pets_hidden(void);
