// Nobody sees the cats while the session is locked or the display is off: both told to the
// first cat's window (WM_WTSSESSION_CHANGE, WM_POWERBROADCAST) and turned into the engine's
// unseen, which pauses the timer.
#pragma once

#include <windows.h>

void start_session_watch(HWND window);
void stop_session_watch(void);

// The session's and the display's messages; 1 when it took the message.
int session_watch_message(UINT message, WPARAM wparam, LPARAM lparam);
