// The messages a call causes, compared as a sequence: the window's procedure is wrapped by
// a recorder, which sees sent and dispatched messages alike. A test then states, for
// instance, that a tick which changes nothing paints, moves and reshapes nothing.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct seen_message {
    UINT message;
    WPARAM wparam;
    UINT position_flags;  // WM_WINDOWPOSCHANGED: the WINDOWPOS flags; 0 otherwise
};

// Wraps window's procedure and forgets what was recorded before; one window at a time.
void start_message_sequence(HWND window);
// Puts the window's own procedure back (also when the window is gone).
void stop_message_sequence(void);
// Forgets what was recorded so far, keeping the recorder on.
void clear_message_sequence(void);

const std::vector<seen_message> &message_sequence(void);

// What the window went through, as the pet's ticks cause it: "timer", "paint", "move"
// (a change of position) and "reshape" (a new window region, which reaches the window as a
// frame change in place). Every other message is left out.
std::vector<std::string> window_events(void);

// Every recorded message as "0x000f" or "WM_WINDOWPOSCHANGED flags 0x...", for failure output.
std::string describe_message_sequence(void);
