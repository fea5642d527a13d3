// The cats' world on a changing desktop: re-read on display changes, followed across
// monitors while a cat is carried, and hidden behind full-screen programs.
#include "win32/desktop_events.h"

#include <string.h>

#include "behaviour/engine.h"
#include "behaviour/platform.h"
#include "behaviour/settings_values.h"
#include "win32/desktop.h"
#include "win32/drawing_surfaces.h"
#include "win32/pet_picture.h"
#include "win32/program.h"

static HWINEVENTHOOK foreground_hook;  // none when the watch is off; unhooked at the end

// After a display change or a move to another monitor the cat's monitor is read again.
static void forget_cat_monitor(cat_record *cat) { cat->monitor_known = 0; }

// A new world: new surfaces when the scale changed (reported, and the cat windows gone,
// when they cannot be had), then the window at its new place and size with a fresh backdrop.
int platform_remake_window(pet_state_record *pet)
{
    cat_record *cat = cat_of(pet);
    return cat ? remake_cat_surfaces(cat) : 0;
}

void platform_place_window(pet_state_record *pet)
{
    cat_record *cat = cat_of(pet);
    if (!cat)
        return;
    forget_cat_monitor(cat);
    pet_view_record view = pet_view(pet);
    capture_backdrop_at_pet(cat);  // before the move, so the cat is not in it
    SetWindowPos(cat->window, NULL, view.x, view.y, view.width, view.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRgn(cat->window, NULL, FALSE);
}

void on_display_change(cat_record *cat)
{
    read_primary_screen();
    forget_cat_monitor(cat);
    HMONITOR monitor = MonitorFromWindow(cat->window, MONITOR_DEFAULTTONULL);
    if (!monitor) {
        POINT origin = {0, 0};
        monitor = MonitorFromPoint(origin, MONITOR_DEFAULTTOPRIMARY);
    }
    pet_world world;
    if (read_monitor_world(monitor, &world))
        settle_in_world(cat->pet, &world);
}

int follow_pointer_monitor(cat_record *cat)
{
    POINT pointer;
    pet_world world;
    if (!GetCursorPos(&pointer) || !read_world_at_point(pointer.x, pointer.y, &world))
        return 0;
    if (same_world(&world, pet_world_of(cat->pet)))
        return 0;
    settle_in_world(cat->pet, &world);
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
// is in front, and where it is. Each cat's monitor is read again only after a display change
// or a move to another monitor.
static int watching;          // Full Screen=1 and the watch started
static HWND last_front;       // the foreground window at the last look
static int front_is_foreign;  // it was visible and none of ours: its rectangle counts
static int ticks_since_look;

enum { look_interval_ms = 500 };  // a full-screen window is seen within about a second

static int covers_monitor_of(cat_record *cat, const RECT *place)
{
    if (!cat->monitor_known) {
        MONITORINFO info = {};
        info.cbSize = sizeof info;
        if (!GetMonitorInfoA(MonitorFromWindow(cat->window, MONITOR_DEFAULTTONEAREST), &info))
            return 0;
        cat->monitor_rect = info.rcMonitor;
        cat->monitor_known = 1;
    }
    return EqualRect(place, &cat->monitor_rect);
}

static int full_screen_in_front(void)
{
    HWND front = GetForegroundWindow();
    if (front != last_front) {
        last_front = front;
        front_is_foreign = front && IsWindowVisible(front) && !is_desktop_or_ours(front);
    }
    RECT place;
    if (!front_is_foreign || !GetWindowRect(front, &place))
        return 0;
    for (int k = 0; k < program.group.count; k++)
        if (program.cats[k].window && covers_monitor_of(&program.cats[k], &place))
            return 1;
    return 0;
}

// The pets' own ticks look at the desktop while they show; a timer of the watch's own runs
// only while they are hidden (the ticks pause) or tick slower than the look interval.
static void keep_watch_timer(void)
{
    HWND window = owner_window();
    if (program.group.covered || program.group.tick_interval > look_interval_ms)
        SetTimer(window, full_screen_timer_id, look_interval_ms, NULL);
    else
        KillTimer(window, full_screen_timer_id);
}

void check_full_screen(void)
{
    if (program.stop_flag || !owner_window() || !watching)
        return;
    ticks_since_look = 0;
    set_pets_covered(&program.group, full_screen_in_front());
    if (!program.stop_flag)
        keep_watch_timer();
}

void full_screen_tick(void)
{
    if (!watching)
        return;
    int32_t interval = program.group.tick_interval > 0 ? program.group.tick_interval : 1;
    int32_t ticks_per_look = look_interval_ms / interval;
    if (++ticks_since_look >= ticks_per_look)
        check_full_screen();
}

static void CALLBACK foreground_changed(HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD)
{
    check_full_screen();
}

int start_full_screen_watch(void)
{
    if (current_settings.full_screen == 0)
        return 1;
    watching = 1;
    last_front = NULL;
    front_is_foreign = 0;
    for (int k = 0; k < max_cats; k++)
        forget_cat_monitor(&program.cats[k]);
    // Out of context: the call comes through our own message loop, no DLL is injected.
    // Wine does not report foreground changes of other processes, and a window can grow to
    // full screen without the focus changing: the looks of the ticks catch both.
    foreground_hook = SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, NULL,
                                      foreground_changed, 0, 0, WINEVENT_OUTOFCONTEXT);
    keep_watch_timer();
    return 1;
}

void stop_full_screen_watch(void)
{
    if (foreground_hook)
        UnhookWinEvent(foreground_hook);
    foreground_hook = NULL;
    watching = 0;
}
