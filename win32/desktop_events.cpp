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

// A new world: new surfaces when the scale changed, then the window at its new place and
// size with a fresh backdrop.
static void settle_in_world(HWND window, const pet_world *world)
{
    if (move_into_world(world) && !remake_drawing_surfaces(window))
        return;  // reported, and the pet window is gone
    int size = pet_window_size();
    capture_backdrop_at_pet();  // before the move, so the pet is not in it
    SetWindowPos(window, NULL, pet_screen_x(), pet_screen_y(), size, size,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRgn(window, NULL, FALSE);
}

void on_display_change(HWND window, WPARAM, LPARAM)
{
    read_primary_screen();
    HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTONULL);
    if (!monitor) {
        POINT origin = {0, 0};
        monitor = MonitorFromPoint(origin, MONITOR_DEFAULTTOPRIMARY);
    }
    pet_world world;
    if (read_monitor_world(monitor, &world))
        settle_in_world(window, &world);
}

int follow_pointer_monitor(HWND window)
{
    POINT pointer;
    pet_world world;
    if (!GetCursorPos(&pointer) || !read_world_at_point(pointer.x, pointer.y, &world))
        return 0;
    if (same_world(&world, &pet_state->world))
        return 0;
    settle_in_world(window, &world);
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

static int full_screen_in_front(HWND pet)
{
    HWND front = GetForegroundWindow();
    if (!front || !IsWindowVisible(front) || is_desktop_or_ours(front))
        return 0;
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    RECT place;
    if (!GetMonitorInfoA(MonitorFromWindow(pet, MONITOR_DEFAULTTONEAREST), &info) ||
        !GetWindowRect(front, &place))
        return 0;
    return EqualRect(&place, &info.rcMonitor);
}

void check_full_screen(HWND window)
{
    if (stop_flag || !window)
        return;
    set_pet_covered(full_screen_in_front(window));
}

static void CALLBACK foreground_changed(HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD)
{
    check_full_screen(pet_window);
}

int start_full_screen_watch(HWND window)
{
    if (current_settings.full_screen == 0)
        return 1;
    // Out of context: the call comes through our own message loop, no DLL is injected.
    foreground_hook = SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, NULL,
                                      foreground_changed, 0, 0, WINEVENT_OUTOFCONTEXT);
    // A window can also grow to full screen without the focus changing, and Wine does not
    // report foreground changes of other processes: a slow check catches both, twice a
    // second, a few server calls each, far below the pet's own ticks.
    SetTimer(window, full_screen_timer_id, 500, NULL);
    return 1;
}

void stop_full_screen_watch(void)
{
    if (foreground_hook)
        UnhookWinEvent(foreground_hook);
    foreground_hook = NULL;
}

int pet_hidden_by_full_screen(void) { return pet_covered(); }
