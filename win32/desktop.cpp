// The pet's world on the desktop: the monitor it lives on read through the Win32 monitor
// calls, handed to the platform-free mapping in behaviour/world.h, and given to the engine
// as its screen size and margins.
#include "win32/desktop.h"

#include "behaviour/pet_state.h"
#include "behaviour/settings_values.h"

pet_world desktop_world;       // set at start-up, replaced on display changes and moves
screen_margins user_margins;  // from the settings at start-up; never changed by a world
int32_t primary_screen_width;   // screen pixels, as the last start-up or display change left them
int32_t primary_screen_height;

void read_primary_screen(void)
{
    primary_screen_width = GetSystemMetrics(SM_CXSCREEN);
    primary_screen_height = GetSystemMetrics(SM_CYSCREEN);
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

int read_monitor_world(HMONITOR monitor, pet_world *world)
{
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    if (!monitor || !GetMonitorInfoA(monitor, &info))
        return 0;
    const RECT *area = current_settings.work_area == 1 ? &info.rcWork : &info.rcMonitor;
    screen_rect rect = {area->left, area->top, area->right - area->left, area->bottom - area->top};
    int32_t scale = scale_from_dpi(current_settings.scale, monitor_dpi(monitor));
    return make_world(&rect, &user_margins, scale, frame_cell_size, world);
}

void enter_world(const pet_world *world)
{
    desktop_world = *world;
    give_engine_world(world);
}

// Without a monitor to read (no monitor calls, or a monitor of no size) the world is the
// screen size read before, at scale 1, which is the pet's world as it always was.
void enter_start_world(void)
{
    user_margins.top = current_settings.top_margin;
    user_margins.left = current_settings.left_margin;
    user_margins.bottom = current_settings.bottom_margin;
    user_margins.right = current_settings.right_margin;
    POINT origin = {0, 0};
    pet_world world;
    if (!read_monitor_world(MonitorFromPoint(origin, MONITOR_DEFAULTTOPRIMARY), &world)) {
        screen_rect screen = {0, 0, screen_width, screen_height};
        if (!make_world(&screen, &user_margins, 1, frame_cell_size, &world))
            return;  // a screen of no size: the engine keeps what it was given
    }
    enter_world(&world);
}

int pet_window_size(void)
{
    int scale = desktop_world.scale > 0 ? desktop_world.scale : 1;
    return frame_cell_size * scale;
}

int pet_screen_x(void)
{
    return desktop_world.scale > 0 ? world_to_screen_x(&desktop_world, window_x) : window_x;
}

int pet_screen_y(void)
{
    return desktop_world.scale > 0 ? world_to_screen_y(&desktop_world, window_y) : window_y;
}

int move_into_world(const pet_world *world)
{
    int32_t screen_x = pet_screen_x();
    int32_t screen_y = pet_screen_y();
    int scale_changed = world->scale != desktop_world.scale;
    enter_world(world);
    place_pet_in_world(world, screen_x, screen_y);
    return scale_changed;
}

int read_world_at_point(int x, int y, pet_world *world)
{
    POINT point = {x, y};
    return read_monitor_world(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), world);
}

