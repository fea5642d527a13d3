// The one way the Win32 tests wait: this thread's messages handled as the program's loop
// handles them, until a condition holds or a deadline passes. Never a bare sleep.
#pragma once

#include <windows.h>

#include <functional>

// Handles every waiting message (each offered to the open dialogs first, quit messages
// dropped), checks condition, and waits for more input, until condition holds (1) or
// milliseconds have passed (0). Without a condition it pumps for the whole time.
int pump_until(const std::function<bool()> &condition, DWORD milliseconds);

// Pumps for the given time: for what a test cannot ask about, such as "nothing more comes".
inline void pump_for(DWORD milliseconds) { pump_until(nullptr, milliseconds); }
