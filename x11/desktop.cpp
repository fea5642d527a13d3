// The pet's world on the X screen: built from the screen's size with the platform-free
// mapping in behaviour/world.h, and given to the engine as its screen and margins.
#include "x11/desktop.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include "behaviour/pet_state.h"
#include "behaviour/settings_values.h"

Display *display;
Window root_window;
pet_world desktop_world;

int open_desktop(void)
{
    fl_open_display();
    display = fl_display;
    if (!display)
        return 0;
    root_window = DefaultRootWindow(display);
    return 1;
}

void start_monitor(screen_rect *monitor, int32_t *scale)
{
    int screen = DefaultScreen(display);
    monitor->left = 0;
    monitor->top = 0;
    monitor->width = DisplayWidth(display, screen);
    monitor->height = DisplayHeight(display, screen);
    *scale = scale_from_dpi(current_settings.scale, base_dpi);
}

void enter_start_world(void)
{
    screen_rect monitor;
    int32_t scale;
    start_monitor(&monitor, &scale);
    screen_margins margins = {current_settings.top_margin, current_settings.left_margin,
                              current_settings.bottom_margin, current_settings.right_margin};
    pet_world world;
    if (!make_world(&monitor, &margins, scale, frame_cell_size, &world))
        return;  // a screen of no size: the engine keeps what it was given
    desktop_world = world;
    screen_width = world.logical_width;
    screen_height = world.logical_height;
    current_settings.top_margin = world.top_margin;
    current_settings.left_margin = world.left_margin;
    current_settings.bottom_margin = world.bottom_margin;
    current_settings.right_margin = world.right_margin;
}

int pet_window_size(void)
{
    return frame_cell_size * (desktop_world.scale > 0 ? desktop_world.scale : 1);
}

int pet_screen_x(void)
{
    return desktop_world.scale > 0 ? world_to_screen_x(&desktop_world, window_x) : window_x;
}

int pet_screen_y(void)
{
    return desktop_world.scale > 0 ? world_to_screen_y(&desktop_world, window_y) : window_y;
}

int32_t logical_pointer(int screen_offset)
{
    int scale = desktop_world.scale > 0 ? desktop_world.scale : 1;
    // Rounded towards minus infinity, as a pointer left of the window is outside its cell.
    return screen_offset >= 0 ? screen_offset / scale : -((-screen_offset + scale - 1) / scale);
}
