// The cats' world on the desktop: the monitors read through the Win32 monitor calls and
// handed to the platform-free mapping in behaviour/world.h, and the seam's monitor reading.
#include "win32/desktop.h"

#include "behaviour/engine.h"
#include "behaviour/platform.h"
#include "behaviour/settings_values.h"
#include "win32/program.h"

void read_primary_screen(void)
{
    program.primary_width = GetSystemMetrics(SM_CXSCREEN);
    program.primary_height = GetSystemMetrics(SM_CYSCREEN);
}

// GetDpiForMonitor lives in shcore.dll, which older systems lack, and the build targets
// them: it is looked up once at run time.
typedef HRESULT(WINAPI *dpi_for_monitor_function)(HMONITOR, int, UINT *, UINT *);
static dpi_for_monitor_function dpi_for_monitor;
static int dpi_lookup_done;

int monitor_dpi(HMONITOR monitor)
{
    if (!dpi_lookup_done) {
        dpi_lookup_done = 1;
        HMODULE shcore = LoadLibraryA("shcore.dll");  // kept for the run
        if (shcore)
            dpi_for_monitor =
                (dpi_for_monitor_function)(void *)GetProcAddress(shcore, "GetDpiForMonitor");
    }
    UINT dpi_x = 0;
    UINT dpi_y = 0;
    if (dpi_for_monitor && monitor && dpi_for_monitor(monitor, 0, &dpi_x, &dpi_y) == S_OK &&
        dpi_x > 0)
        return (int)dpi_x;
    HDC screen = GetDC(NULL);
    int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (screen)
        ReleaseDC(NULL, screen);
    return dpi > 0 ? dpi : base_dpi;
}

// GetDpiForWindow came with Windows 10 (1607): looked up once, as GetDpiForMonitor is.
typedef UINT(WINAPI *dpi_for_window_function)(HWND);
static dpi_for_window_function dpi_for_window;
static int window_dpi_lookup_done;

int window_dpi(HWND window)
{
    if (!window_dpi_lookup_done) {
        window_dpi_lookup_done = 1;
        HMODULE user32 = GetModuleHandleA("user32.dll");
        if (user32)
            dpi_for_window =
                (dpi_for_window_function)(void *)GetProcAddress(user32, "GetDpiForWindow");
    }
    UINT dpi = dpi_for_window ? dpi_for_window(window) : 0;
    if (dpi > 0)
        return (int)dpi;
    HDC window_dc = GetDC(window);
    int screen_dpi = window_dc ? GetDeviceCaps(window_dc, LOGPIXELSX) : 0;
    if (window_dc)
        ReleaseDC(window, window_dc);
    return screen_dpi > 0 ? screen_dpi : base_dpi;
}

int read_monitor_world(HMONITOR monitor, pet_world *world)
{
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    if (!monitor || !GetMonitorInfoA(monitor, &info))
        return 0;
    const RECT *area = current_settings.work_area == 1 ? &info.rcWork : &info.rcMonitor;
    screen_rect rect = {area->left, area->top, area->right - area->left, area->bottom - area->top};
    return world_for_monitor(&rect, monitor_dpi(monitor), world);
}

int read_world_at_point(int x, int y, pet_world *world)
{
    POINT point = {x, y};
    return read_monitor_world(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), world);
}


// The seam's monitors: the primary first, then the others in the order Windows lists them.
struct monitor_list {
    screen_rect *rects;
    HMONITOR *handles;
    int count;
    int max_count;
    int work_area;
};

static HMONITOR listed_monitors[max_monitors];  // as the last platform_read_monitors left them

static void add_monitor(monitor_list *list, HMONITOR monitor)
{
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    if (list->count >= list->max_count || !GetMonitorInfoA(monitor, &info))
        return;
    const RECT *area = list->work_area ? &info.rcWork : &info.rcMonitor;
    screen_rect rect = {area->left, area->top, area->right - area->left, area->bottom - area->top};
    list->handles[list->count] = monitor;
    list->rects[list->count++] = rect;
}

static BOOL CALLBACK add_other_monitor(HMONITOR monitor, HDC, LPRECT, LPARAM data)
{
    monitor_list *list = (monitor_list *)data;
    if (list->count == 0 || monitor != list->handles[0])
        add_monitor(list, monitor);
    return TRUE;
}

int platform_read_monitors(screen_rect *monitors, int max_count, int work_area)
{
    if (max_count > max_monitors)
        max_count = max_monitors;
    monitor_list list = {monitors, listed_monitors, 0, max_count, work_area};
    POINT origin = {0, 0};
    add_monitor(&list, MonitorFromPoint(origin, MONITOR_DEFAULTTOPRIMARY));
    EnumDisplayMonitors(NULL, NULL, add_other_monitor, (LPARAM)&list);
    if (list.count == 0 && max_count > 0 && program.primary_width > 0 && program.primary_height > 0) {
        // No monitor calls: the screen as GetSystemMetrics tells it.
        screen_rect screen = {0, 0, program.primary_width, program.primary_height};
        monitors[0] = screen;
        listed_monitors[0] = NULL;
        list.count = 1;
    }
    return list.count;
}

int32_t platform_monitor_dpi(int index)
{
    if (index < 0 || index >= max_monitors)
        return base_dpi;
    return monitor_dpi(listed_monitors[index]);
}
