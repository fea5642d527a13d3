// The session's lock and the display's power (session_watch.h). Either one stops the timer;
// the cats go on when the session is unlocked and the display on. A display dimmed still
// shows them.
#include "win32/session_watch.h"

#include <wtsapi32.h>

#include "behaviour/engine.h"
#include "win32/program.h"

// GUID_CONSOLE_DISPLAY_STATE, written out: the headers declare it only for newer targets.
static const GUID console_display_state = {
    0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};

static HWND watch_window;          // none: nothing registered for the session
static HPOWERNOTIFY display_notify;  // none: the display's power is not told
static int session_locked;
static int display_off;

static void set_unseen(void) { set_pets_unseen(&program.group, session_locked || display_off); }

void start_session_watch(HWND window)
{
    session_locked = 0;
    display_off = 0;
    if (!window)
        return;
    if (WTSRegisterSessionNotification(window, NOTIFY_FOR_THIS_SESSION))
        watch_window = window;
    // The system answers at once with the display's state: a start with it off is told.
    display_notify = RegisterPowerSettingNotification(window, &console_display_state,
                                                      DEVICE_NOTIFY_WINDOW_HANDLE);
}

void stop_session_watch(void)
{
    if (watch_window)
        WTSUnRegisterSessionNotification(watch_window);
    watch_window = NULL;
    if (display_notify)
        UnregisterPowerSettingNotification(display_notify);
    display_notify = NULL;
}

static void on_session_change(WPARAM event)
{
    if (event == WTS_SESSION_LOCK)
        session_locked = 1;
    else if (event == WTS_SESSION_UNLOCK)
        session_locked = 0;
    else
        return;
    set_unseen();
}

// The setting's data is one DWORD: 0 off, 1 on, 2 dimmed. Anything shorter is not read.
static void on_power_setting(const POWERBROADCAST_SETTING *setting)
{
    if (!setting || !IsEqualGUID(setting->PowerSetting, console_display_state) ||
        setting->DataLength < sizeof(DWORD))
        return;
    DWORD state;
    CopyMemory(&state, setting->Data, sizeof state);
    display_off = state == 0;
    set_unseen();
}

int session_watch_message(UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_WTSSESSION_CHANGE) {
        on_session_change(wparam);
        return 1;
    }
    if (message == WM_POWERBROADCAST) {
        if (wparam == PBT_POWERSETTINGCHANGE)
            on_power_setting((const POWERBROADCAST_SETTING *)lparam);
        return 1;
    }
    return 0;
}
