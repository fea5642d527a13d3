// The message-sequence recorder: a wrapper procedure in front of the window's own.
#include "support/message_sequence.h"

#include <stdio.h>

// State shared by all the functions below, which is why only one window can be recorded at a time.
static HWND recorded_window;
static WNDPROC own_procedure;
static std::vector<seen_message> sequence;

static LRESULT CALLBACK recording_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    UINT flags = 0;
    // Flags are taken only from WM_WINDOWPOSCHANGED with a non-null WINDOWPOS; every other message
    // records 0.
    if (message == WM_WINDOWPOSCHANGED && lparam)
        flags = ((const WINDOWPOS *)lparam)->flags;
    sequence.push_back(seen_message{message, wparam, flags});
    // Every message is passed on to the saved procedure, so the window behaves as it would without
    // the recorder.
    return CallWindowProcA(own_procedure, window, message, wparam, lparam);
}

void start_message_sequence(HWND window)
{
    // Unwrapping any earlier window first keeps a second start from saving the recorder itself as
    // the "own" procedure.
    stop_message_sequence();
    sequence.clear();
    recorded_window = window;
    own_procedure = (WNDPROC)SetWindowLongPtrA(window, GWLP_WNDPROC, (LONG_PTR)recording_procedure);
}

void stop_message_sequence(void)
{
    // When the window is already destroyed, the procedure is not restored; only the saved state is
    // cleared.
    if (recorded_window && own_procedure && IsWindow(recorded_window))
        SetWindowLongPtrA(recorded_window, GWLP_WNDPROC, (LONG_PTR)own_procedure);
    recorded_window = NULL;
    own_procedure = NULL;
}

void clear_message_sequence(void) { sequence.clear(); }

const std::vector<seen_message> &message_sequence(void) { return sequence; }

std::vector<std::string> window_events(void)
{
    std::vector<std::string> events;
    for (const seen_message &seen : sequence) {
        // The tests are checked in order. A position change without SWP_NOMOVE counts as "move"
        // even when SWP_FRAMECHANGED is also set. For example, flags
        // SWP_NOMOVE|SWP_NOSIZE|SWP_FRAMECHANGED give "reshape".
        if (seen.message == WM_TIMER)
            events.push_back("timer");
        else if (seen.message == WM_PAINT)
            events.push_back("paint");
        else if (seen.message == WM_WINDOWPOSCHANGED && !(seen.position_flags & SWP_NOMOVE))
            events.push_back("move");
        else if (seen.message == WM_WINDOWPOSCHANGED && (seen.position_flags & SWP_FRAMECHANGED))
            events.push_back("reshape");
    }
    return events;
}

std::string describe_message_sequence(void)
{
    std::string all;
    for (const seen_message &seen : sequence) {
        char line[80];
        // Messages other than WM_WINDOWPOSCHANGED are shown only by their number, as four hex
        // digits.
        if (seen.message == WM_WINDOWPOSCHANGED)
            snprintf(line, sizeof line, "WM_WINDOWPOSCHANGED flags 0x%x\n", seen.position_flags);
        else
            snprintf(line, sizeof line, "0x%04x\n", seen.message);
        all += line;
    }
    return all.empty() ? "(no messages)" : all;
}
