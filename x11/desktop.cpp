// The pet's world on the X screen: the monitors read from Xinerama or RandR, their work
// areas, the DPI from Xft.dpi, handed to the platform-free mapping in behaviour/world.h; and
// the seam's monitor reading.
#include "x11/desktop.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <X11/Xatom.h>
#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>

#include "behaviour/engine.h"
#include "behaviour/platform.h"
#include "behaviour/settings_values.h"
#include "linux_common/xft_dpi.h"
#include "x11/window_properties.h"

static int32_t current_dpi;  // Xft.dpi as last read: one for every monitor on X

// An error from a request that failed (on a window already gone, say) is reported and the
// program goes on, as FLTK's handler does once the toolkit is open; Xlib's own would exit.
static int report_x_error(Display *failed_on, XErrorEvent *error)
{
    char text[128];
    XGetErrorText(failed_on, error->error_code, text, (int)sizeof text);
    fprintf(stderr, "moony-paws: X error: %s (request %d.%d)\n", text, error->request_code,
            error->minor_code);
    return 0;
}

int open_desktop(void)
{
    x11.display = XOpenDisplay(0);
    if (!x11.display)
        return 0;
    XSetErrorHandler(report_x_error);
    x11.root = DefaultRootWindow(x11.display);
    return 1;
}

static int xinerama_monitors(screen_rect *monitors, int max_count)
{
    int event_base, error_base;
    if (!XineramaQueryExtension(x11.display, &event_base, &error_base) ||
        !XineramaIsActive(x11.display))
        return 0;
    int count = 0;
    XineramaScreenInfo *screens = XineramaQueryScreens(x11.display, &count);
    if (!screens)
        return 0;
    int used = 0;
    for (int i = 0; i < count && used < max_count; i++) {
        if (screens[i].width <= 0 || screens[i].height <= 0)
            continue;
        screen_rect rect = {screens[i].x_org, screens[i].y_org, screens[i].width, screens[i].height};
        monitors[used++] = rect;
    }
    XFree(screens);
    return used;
}

static int randr_monitors(screen_rect *monitors, int max_count)
{
    int event_base, error_base, major = 0, minor = 0;
    if (!XRRQueryExtension(x11.display, &event_base, &error_base) ||
        !XRRQueryVersion(x11.display, &major, &minor) || major * 100 + minor < 105)
        return 0;
    int count = 0;
    XRRMonitorInfo *list = XRRGetMonitors(x11.display, x11.root, True, &count);
    if (!list)
        return 0;
    int used = 0;
    for (int pass = 0; pass < 2; pass++) {  // the primary first
        for (int i = 0; i < count && used < max_count; i++) {
            if ((pass == 0) != (list[i].primary != 0) || list[i].width <= 0 || list[i].height <= 0)
                continue;
            screen_rect rect = {list[i].x, list[i].y, list[i].width, list[i].height};
            monitors[used++] = rect;
        }
    }
    XRRFreeMonitors(list);
    return used;
}

static int ask_xwayland(void)
{
    int event_base, error_base;
    if (!XRRQueryExtension(x11.display, &event_base, &error_base))
        return 0;
    XRRScreenResources *resources = XRRGetScreenResourcesCurrent(x11.display, x11.root);
    if (!resources)
        return 0;
    int found = 0;
    for (int i = 0; i < resources->noutput && !found; i++) {
        XRROutputInfo *output = XRRGetOutputInfo(x11.display, resources, resources->outputs[i]);
        if (output && output->name && strncmp(output->name, "XWAYLAND", 8) == 0)
            found = 1;
        if (output)
            XRRFreeOutputInfo(output);
    }
    XRRFreeScreenResources(resources);
    return found;
}

// Asked once: the server does not change under a running program, and the question costs
// round trips.
int display_is_xwayland(void)
{
    static int answer = -1;
    if (answer < 0)
        answer = ask_xwayland();
    return answer;
}

int read_monitors(screen_rect *monitors, int max_count)
{
    if (max_count <= 0)
        return 0;
    int count = xinerama_monitors(monitors, max_count);
    if (count <= 0)
        count = randr_monitors(monitors, max_count);
    if (count <= 0) {
        int screen = DefaultScreen(x11.display);
        screen_rect whole = {0, 0, DisplayWidth(x11.display, screen),
                             DisplayHeight(x11.display, screen)};
        monitors[0] = whole;
        count = 1;
    }
    return count;
}

// The root's 32-bit property of the given type, or none (another format would be read as
// longs past its end).
static long *root_property(const char *name, Atom type, unsigned long *items)
{
    Atom property = XInternAtom(x11.display, name, True);
    *items = 0;
    if (property == None)
        return 0;
    Atom actual;
    int format;
    unsigned long after;
    unsigned char *data = 0;
    if (XGetWindowProperty(x11.display, x11.root, property, 0, 1 << 16, False, type, &actual,
                           &format, items, &after, &data) != Success || actual != type ||
        format != 32) {
        if (data)
            XFree(data);
        *items = 0;
        return 0;
    }
    return (long *)data;
}

int32_t desktop_dpi(void) { return xft_dpi(x11.display, x11.root); }

// The work area of the current desktop inside the monitor (x11/window_properties.h).
static screen_rect work_area_of(const screen_rect *monitor)
{
    unsigned long items = 0;
    unsigned long desktop = 0;
    long *current = root_property("_NET_CURRENT_DESKTOP", XA_CARDINAL, &items);
    if (current) {
        desktop = current_desktop_of(current, items);
        XFree(current);
    }
    long *areas = root_property("_NET_WORKAREA", XA_CARDINAL, &items);
    if (!areas)
        return *monitor;
    screen_rect result = work_area_from(areas, items, desktop, monitor);
    XFree(areas);
    return result;
}

static screen_rect world_rect(const screen_rect *monitor)
{
    return current_settings.work_area == 1 ? work_area_of(monitor) : *monitor;
}

screen_rect primary_monitor(void)
{
    screen_rect monitors[max_monitors];
    read_monitors(monitors, max_monitors);
    return monitors[0];
}

int platform_read_monitors(screen_rect *monitors, int max_count, int work_area)
{
    int count = read_monitors(monitors, max_count);
    for (int i = 0; work_area && i < count; i++)
        monitors[i] = work_area_of(&monitors[i]);
    read_dpi_scale();
    return count;
}

int32_t platform_monitor_dpi(int) { return current_dpi; }

void read_dpi_scale(void) { current_dpi = desktop_dpi(); }

int read_monitor_world(const screen_rect *monitor, pet_world *world)
{
    screen_rect area = world_rect(monitor);
    return world_for_monitor(&area, current_dpi, world);
}

// The connection itself goes with the process: FLTK may hold it by now.
void close_desktop(void)
{
    if (x11.display)
        XFlush(x11.display);
}
