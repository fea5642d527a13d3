// Pumping messages with a deadline.
#include "support/pump.h"

#include "win32/program.h"

// Works like the program's loop. WM_QUIT is dropped, so a destroyed window's quit ends nothing. A
// message taken by route_dialog_message is not dispatched again.
static void handle_waiting_messages(void)
{
    MSG message;
    while (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT || route_dialog_message(&message))
            continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

int pump_until(const std::function<bool()> &condition, DWORD milliseconds)
{
    DWORD start = GetTickCount();
    for (;;) {
        handle_waiting_messages();
        // The condition is checked after one pass of handling, so a condition that already holds
        // returns 1 even with 0 milliseconds.
        if (condition && condition())
            return 1;
        // Unsigned subtraction keeps this difference right when the tick count wraps.
        DWORD waited = GetTickCount() - start;
        if (waited >= milliseconds)
            return 0;
        DWORD left = milliseconds - waited;
        // Waiting at most 10 ms means the condition is checked again at least that often, even
        // when no input comes.
        MsgWaitForMultipleObjects(0, NULL, FALSE, left < 10 ? left : 10, QS_ALLINPUT);
    }
}
