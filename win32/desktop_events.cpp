// The pet's world on a changing desktop: re-read on display changes, followed across
// monitors while the pet is carried, and hidden behind full-screen programs.
#include "win32/desktop_events.h"

#include <string.h>

#include "win32/pet_events.h"
#include "behaviour/pet_life.h"
#include "behaviour/pet_state.h"
#include "behaviour/placement.h"
#include "behaviour/settings_values.h"
#include "win32/drawing_surfaces.h"
#include "win32/pet_window.h"
#include "win32/desktop.h"
#include "win32/shell.h"

static HWINEVENTHOOK foreground_hook;  // none when the watch is off; unhooked at the end
static void forget_pet_monitor(void);

// A new world: new surfaces when the scale changed (reported, and the pet window gone,
// when they cannot be had), then the window at its new place and size with a fresh backdrop.
int platform_remake_window(void) { return remake_drawing_surfaces(pet_window); }

void platform_place_window(void)
{
    forget_pet_monitor();
    int size = pet_window_size();
    capture_backdrop_at_pet();  // before the move, so the pet is not in it
    SetWindowPos(pet_window, NULL, pet_screen_x(), pet_screen_y(), size, size,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRgn(pet_window, NULL, FALSE);
}

void on_display_change(HWND window, WPARAM, LPARAM)
{
    read_primary_screen();
    forget_pet_monitor();
    HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTONULL);
    if (!monitor) {
        POINT origin = {0, 0};
        monitor = MonitorFromPoint(origin, MONITOR_DEFAULTTOPRIMARY);
    }
    pet_world world;
    if (read_monitor_world(monitor, &world))
        settle_in_world(&world);
}

int follow_pointer_monitor(HWND window)
{
    POINT pointer;
    pet_world world;
    if (!GetCursorPos(&pointer) || !read_world_at_point(pointer.x, pointer.y, &world))
        return 0;
    if (same_world(&world, &pet_state->world))
        return 0;
    settle_in_world(&world);
    return 1;
}

// The desktop and shell windows cover the monitor too, and so can our own boxes: none of
// them is a full-screen program.
static int is_desktop_or_ours(HWND window)
{
    if (window == GetDesktopWindow() || window == GetShellWindow())
        return 1;
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId())
        return 1;
    char name[16];
    if (!GetClassNameA(window, name, sizeof name))
        return 0;
    return strcmp(name, "Progman") == 0 || strcmp(name, "WorkerW") == 0;
}

// What the last look found, so that the next asks only what may have changed: which window
// is in front, and where it is. The pet's monitor is read again only after a display change
// or a move to another monitor.
static int watching;           // Full Screen=1 and the watch started
static HWND last_front;        // the foreground window at the last look
static int front_is_foreign;   // it was visible and none of ours: its rectangle counts
static RECT monitor_rect;      // the whole monitor the pet is on
static int monitor_known;
static int ticks_since_look;

enum { look_interval_ms = 500 };  // a full-screen window is seen within about a second

static void forget_pet_monitor(void) { monitor_known = 0; }  // after a display change or a move

static int full_screen_in_front(HWND pet)
{
    HWND front = GetForegroundWindow();
    if (front != last_front) {
        last_front = front;
        front_is_foreign = front && IsWindowVisible(front) && !is_desktop_or_ours(front);
    }
    if (!front_is_foreign)
        return 0;
    if (!monitor_known) {
        MONITORINFO info = {};
        info.cbSize = sizeof info;
        if (!GetMonitorInfoA(MonitorFromWindow(pet, MONITOR_DEFAULTTONEAREST), &info))
            return 0;
        monitor_rect = info.rcMonitor;
        monitor_known = 1;
    }
    RECT place;
    return GetWindowRect(front, &place) && EqualRect(&place, &monitor_rect);
}

// The pet's own ticks look at the desktop while it shows; a timer of the watch's own runs
// only while the pet is hidden (its ticks pause) or ticks slower than the look interval.
static void keep_watch_timer(HWND window)
{
    if (pet_covered() || !pet_state || pet_state->tick_interval > look_interval_ms)
        SetTimer(window, full_screen_timer_id, look_interval_ms, NULL);
    else
        KillTimer(window, full_screen_timer_id);
}

void check_full_screen(HWND window)
{
    if (stop_flag || !window || !watching)
        return;
    ticks_since_look = 0;
    set_pet_covered(full_screen_in_front(window));
    if (!stop_flag)
        keep_watch_timer(window);
}

void full_screen_tick(HWND window)
{
    if (!watching || !pet_state)
        return;
    int32_t interval = pet_state->tick_interval > 0 ? pet_state->tick_interval : 1;
    int32_t ticks_per_look = look_interval_ms / interval;
    if (++ticks_since_look >= ticks_per_look)
        check_full_screen(window);
}

static void CALLBACK foreground_changed(HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD)
{
    check_full_screen(pet_window);
}

int start_full_screen_watch(HWND window)
{
    if (current_settings.full_screen == 0)
        return 1;
    watching = 1;
    last_front = NULL;
    front_is_foreign = 0;
    forget_pet_monitor();
    // Out of context: the call comes through our own message loop, no DLL is injected.
    // Wine does not report foreground changes of other processes, and a window can grow to
    // full screen without the focus changing: the looks of the ticks catch both.
    foreground_hook = SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, NULL,
                                      foreground_changed, 0, 0, WINEVENT_OUTOFCONTEXT);
    keep_watch_timer(window);
    return 1;
}

void stop_full_screen_watch(void)
{
    if (foreground_hook)
        UnhookWinEvent(foreground_hook);
    foreground_hook = NULL;
    watching = 0;
}

int pet_hidden_by_full_screen(void) { return pet_covered(); }
