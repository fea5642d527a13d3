// Walk On Windows on Windows: the floors are the top edges of the visible top-level windows,
// in z-order, less what a higher window covers (behaviour/floors.h). Minimised, cloaked and
// tool windows, the desktop, the taskbars and our own windows are no floors. WinEvent hooks
// (location change, show and hide, minimise, foreground, destroy), out of context and
// skipping our own process, post one message per burst; the windows are listed once then,
// and the engine told only when the list changed. Wine (8) passes a hook no other process's
// window events but creations, so under Wine the pet's own ticks look every half second, as
// the full-screen watch does.
#include "win32/window_floors.h"

#include <stdint.h>
#include <string.h>

#include "behaviour/engine.h"
#include "behaviour/settings_values.h"
#include "behaviour/window_stack.h"
#include "win32/program.h"

enum {
    max_windows = 256,
    dwm_extended_frame_bounds = 9,
    dwm_cloaked = 14,
    look_interval_ms = 500,  // under Wine: a moved window is followed within half a second
};

typedef HRESULT(WINAPI *dwm_attribute_fn)(HWND, DWORD, void *, DWORD);

// The event ranges hooked: each its own hook, so that no other event is marshalled to us.
static const DWORD hooked_events[][2] = {
    {EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND},
    {EVENT_SYSTEM_MINIMIZESTART, EVENT_SYSTEM_MINIMIZEEND},
    {EVENT_OBJECT_DESTROY, EVENT_OBJECT_HIDE},  // destroy, show, hide
    {EVENT_OBJECT_LOCATIONCHANGE, EVENT_OBJECT_LOCATIONCHANGE},
};
enum { hook_count = sizeof hooked_events / sizeof hooked_events[0] };

static HWINEVENTHOOK hooks[hook_count];  // none while Walk On Windows is off
static HWND floors_owner;                // the first cat's window, told of changes
static int listing_posted;               // a WM_WINDOW_FLOORS_CHANGED is on its way
static dwm_attribute_fn dwm_attribute;   // dwmapi's DwmGetWindowAttribute, or none
static int hooks_blind;                  // under Wine: the hooks miss other processes' changes
static int ticks_since_look;

// Only the windows' own events count: the cursor and carets move all the time, and child
// windows change inside their parents.
static void CALLBACK window_changed(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child,
                                    DWORD, DWORD)
{
    if (object != OBJID_WINDOW || child != CHILDID_SELF || !window)
        return;
    if (IsWindow(window) && GetAncestor(window, GA_ROOT) != window)
        return;
    if (listing_posted || !floors_owner)
        return;
    listing_posted = PostMessageA(floors_owner, WM_WINDOW_FLOORS_CHANGED, 0, 0) != 0;
}

static int is_shell_window(HWND window)
{
    if (window == GetDesktopWindow() || window == GetShellWindow())
        return 1;
    char name[32];
    if (!GetClassNameA(window, name, sizeof name))
        return 0;
    return strcmp(name, "Shell_TrayWnd") == 0 || strcmp(name, "Shell_SecondaryTrayWnd") == 0 ||
           strcmp(name, "Progman") == 0 || strcmp(name, "WorkerW") == 0;
}

static int cloaked(HWND window)
{
    DWORD value = 0;
    return dwm_attribute && dwm_attribute(window, dwm_cloaked, &value, sizeof value) == S_OK &&
           value != 0;
}

// The frame as drawn: without the invisible resize borders Windows 10 puts around it.
static int visible_frame(HWND window, RECT *frame)
{
    if (dwm_attribute &&
        dwm_attribute(window, dwm_extended_frame_bounds, frame, sizeof *frame) == S_OK)
        return 1;
    return GetWindowRect(window, frame);
}

struct window_list {
    window_box boxes[max_windows];
    int count;
};

// What does not change while a window lives (whose it is, its class, being a tool window)
// is asked once: each look keeps the answers for the windows it saw, for the next look.
struct judged_window {
    HWND window;
    int stands;  // 1: may be a floor
};
static judged_window judged[2][max_windows];
static int judged_count[2];
static int judged_now;  // the look in progress writes judged[judged_now]

static int may_be_floor(HWND window)
{
    const judged_window *before = judged[1 - judged_now];
    int stands = -1;
    for (int i = 0; i < judged_count[1 - judged_now] && stands < 0; i++)
        if (before[i].window == window)
            stands = before[i].stands;
    if (stands < 0) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        stands = process != GetCurrentProcessId() &&
                 !(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) &&
                 !is_shell_window(window);
    }
    if (judged_count[judged_now] < max_windows) {
        judged_window *now = &judged[judged_now][judged_count[judged_now]++];
        now->window = window;
        now->stands = stands;
    }
    return stands;
}

// The cheapest questions first: under Wine each is a call to its server, and most top-level
// windows there are hidden ones. A top-level window shows when its own style says so.
static BOOL CALLBACK add_window(HWND window, LPARAM list_pointer)
{
    window_list *list = (window_list *)list_pointer;
    if (list->count == max_windows)
        return FALSE;
    LONG style = GetWindowLongA(window, GWL_STYLE);
    if (!(style & WS_VISIBLE) || (style & WS_MINIMIZE) || !may_be_floor(window) || cloaked(window))
        return TRUE;
    RECT frame;
    if (!visible_frame(window, &frame))
        return TRUE;
    window_box *box = &list->boxes[list->count++];
    box->left = frame.left;
    box->top = frame.top;
    box->width = frame.right - frame.left;
    box->height = frame.bottom - frame.top;
    box->window = (uint64_t)(uintptr_t)window;
    return TRUE;
}

static int same_list(const window_list *a, const window_list *b)
{
    return a->count == b->count && memcmp(a->boxes, b->boxes, a->count * sizeof a->boxes[0]) == 0;
}

// EnumWindows gives the top-level windows from the top of the z-order down.
static void list_windows(void)
{
    static window_list lists[2];  // the last one told and this one
    static int last;
    static floor_segment floors[max_floors];
    window_list *list = &lists[1 - last];
    list->count = 0;
    judged_now = 1 - judged_now;
    judged_count[judged_now] = 0;
    EnumWindows(add_window, (LPARAM)list);
    if (same_list(list, &lists[last]))
        return;
    last = 1 - last;
    int count = floors_from_windows(list->boxes, list->count, floors, max_floors);
    // Every cat walks on the same windows: none of ours is a floor, nor is another cat.
    for (int k = 0; k < program.group.count; k++)
        set_pet_floors(program.group.pets[k], floors, count);
}

void on_window_floors_changed(void)
{
    listing_posted = 0;
    if (floors_owner)
        list_windows();
}

void window_floors_tick(void)
{
    if (!floors_owner || !hooks_blind)
        return;
    int32_t interval = program.group.tick_interval > 0 ? program.group.tick_interval : 1;
    if (++ticks_since_look >= look_interval_ms / interval) {
        ticks_since_look = 0;
        list_windows();
    }
}

void start_window_floors(HWND owner)
{
    if (current_settings.walk_on_windows != 1 || floors_owner)
        return;
    floors_owner = owner;
    HMODULE dwm = LoadLibraryA("dwmapi.dll");
    dwm_attribute = dwm ? (dwm_attribute_fn)(void *)GetProcAddress(dwm, "DwmGetWindowAttribute") : NULL;
    hooks_blind = GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != NULL;
    for (int i = 0; i < hook_count; i++)
        hooks[i] = SetWinEventHook(hooked_events[i][0], hooked_events[i][1], NULL, window_changed, 0, 0,
                                   WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
    list_windows();
}

void stop_window_floors(void)
{
    for (int i = 0; i < hook_count; i++) {
        if (hooks[i])
            UnhookWinEvent(hooks[i]);
        hooks[i] = NULL;
    }
    floors_owner = NULL;
    listing_posted = 0;
}
