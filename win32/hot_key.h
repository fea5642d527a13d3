// The hide key as a system-wide hot key on the first cat's window: the Hide Key setting read
// (a nonsense one gives the default and a box), registered, and given back at the end.
#pragma once

#include <windows.h>

#include "behaviour/hide_key.h"

enum { hide_hot_key_id = 1 };

// The virtual key and MOD_ flags of key; 0 when it has no virtual key.
int hot_key_for(const hide_key *key, UINT *virtual_key, UINT *modifiers);

// Registers the Hide Key on window. A value naming no key: the default, after one box
// naming the value; a key another program holds: one box, and the program runs on without.
void start_hot_key(HWND window);
void stop_hot_key(void);
