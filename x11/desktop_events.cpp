// The cats' world on a changing X desktop: RandR, _NET_WORKAREA and Xft.dpi changes re-read
// it, carrying a cat to another monitor moves it there, and a full-screen active window
// (_NET_ACTIVE_WINDOW with _NET_WM_STATE_FULLSCREEN) over a cat's monitor hides them all. All
// of it is driven by events on the root window and the active window; nothing is polled.
#include "x11/desktop_events.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>

#include "behaviour/engine.h"
#include "behaviour/platform.h"
#include "behaviour/settings_values.h"
#include "linux_common/event_loop.h"
#include "x11/desktop.h"
#include "x11/pet_window.h"
#include "x11/toolkit.h"
#include "x11/window_floors.h"

static screen_rect monitors[max_monitors];  // as last read; the primary first
static int monitor_count;
static int randr_event_base = -1;
static int reread_pending;       // a re-read is queued on the loop
static Window active_window;     // the watched active window, or None
static long active_old_mask;     // its event mask for us before we watched it
static Atom atom_active_window;
static Atom atom_wm_state;
static Atom atom_fullscreen;
static Atom atom_workarea;
static Atom atom_current_desktop;

// Calls on windows of other programs may find them gone; those errors are expected.
static int ignore_error(Display *, XErrorEvent *) { return 0; }
typedef int (*error_handler)(Display *, XErrorEvent *);
static error_handler begin_foreign_calls(void)
{
    XSync(x11.display, False);
    return XSetErrorHandler(ignore_error);
}
static void end_foreign_calls(error_handler previous)
{
    XSync(x11.display, False);
    XSetErrorHandler(previous);
}

// ---- moving between worlds

// At a new scale the window is made anew at its new size first; without the memory for it
// the program ends, as it would at start-up.
int platform_remake_window(pet_state_record *pet)
{
    if (remake_pet_window(cat_of(pet)))
        return 1;
    x11.quit = 1;
    return 0;
}

void platform_place_window(pet_state_record *pet) { place_pet_window(cat_of(pet)); }

static void enter_monitor(x11_cat *cat, const pet_world *world, const screen_rect *monitor)
{
    cat->monitor = *monitor;
    settle_in_world(cat->pet, world);
}

int follow_pointer_monitor(x11_cat *cat, int root_x, int root_y)
{
    int index = monitor_for_point(monitors, monitor_count, root_x, root_y);
    if (index < 0)
        return 0;
    pet_world world;
    const pet_world *now = pet_world_of(cat->pet);
    if (!read_monitor_world(&monitors[index], &world) || world.scale != now->scale)
        return 0;
    if (same_world(&world, now))
        return 0;
    enter_monitor(cat, &world, &monitors[index]);
    return 1;
}

static void check_full_screen(void);

// A cat stays on the monitor its centre is on; when that monitor is gone, it goes to the
// primary one. Either way it is clamped inside the new limits at the scale the DPI now
// asks for, its action and frame going on.
static void reread_cat_world(x11_cat *cat)
{
    pet_view_record view = pet_view(cat->pet);
    int centre_x = view.x + view.width / 2;
    int centre_y = view.y + view.height / 2;
    int index = 0;
    for (int i = 0; i < monitor_count; i++) {
        const screen_rect *m = &monitors[i];
        if (centre_x >= m->left && centre_x - m->left < m->width && centre_y >= m->top &&
            centre_y - m->top < m->height) {
            index = i;
            break;
        }
    }
    pet_world world;
    if (read_monitor_world(&monitors[index], &world))
        enter_monitor(cat, &world, &monitors[index]);
}

static void reread_world(void *)
{
    reread_pending = 0;
    monitor_count = read_monitors(monitors, max_monitors);
    read_dpi_scale();
    for (int k = 0; k < x11.group.count && !x11.quit; k++)
        reread_cat_world(&x11.cats[k]);
    if (x11.quit)
        return;
    check_full_screen();
}

static void queue_reread(void)
{
    if (reread_pending)
        return;
    reread_pending = 1;
    loop_add_timeout(0.0, reread_world, 0);  // once for a burst of events
}

// ---- full-screen courtesy

static Window read_active_window(void)
{
    Atom type;
    int format;
    unsigned long items = 0, after;
    unsigned char *data = 0;
    Window result = None;
    if (XGetWindowProperty(x11.display, x11.root, atom_active_window, 0, 1, False, XA_WINDOW,
                           &type, &format, &items, &after, &data) == Success &&
        type == XA_WINDOW && format == 32 && items == 1)
        result = (Window)((unsigned long *)data)[0];
    if (data)
        XFree(data);
    return result;
}

// Follows _NET_ACTIVE_WINDOW: its state and geometry changes come to us.
static void watch_active_window(void)
{
    Window now = read_active_window();
    if (now == x11.root || toolkit_window(now))
        now = None;  // the desktop and our own windows are never full-screen programs
    if (now == active_window)
        return;
    error_handler previous = begin_foreign_calls();
    if (active_window)
        XSelectInput(x11.display, active_window, active_old_mask);
    active_window = None;
    XWindowAttributes attributes;
    if (now && XGetWindowAttributes(x11.display, now, &attributes)) {
        active_old_mask = attributes.your_event_mask;
        XSelectInput(x11.display, now, active_old_mask | PropertyChangeMask | StructureNotifyMask);
        active_window = now;
    }
    end_foreign_calls(previous);
}

static int active_is_full_screen(void)
{
    if (!active_window)
        return 0;
    int full = 0;
    error_handler previous = begin_foreign_calls();
    Atom type;
    int format;
    unsigned long items = 0, after;
    unsigned char *data = 0;
    if (XGetWindowProperty(x11.display, active_window, atom_wm_state, 0, 64, False, XA_ATOM, &type,
                           &format, &items, &after, &data) == Success &&
        type == XA_ATOM && format == 32) {
        for (unsigned long i = 0; i < items; i++)
            if (((Atom *)data)[i] == atom_fullscreen)
                full = 1;
    }
    if (data)
        XFree(data);
    XWindowAttributes attributes;
    Window child;
    int x = 0, y = 0;
    if (full && (!XGetWindowAttributes(x11.display, active_window, &attributes) ||
                 attributes.map_state != IsViewable ||
                 !XTranslateCoordinates(x11.display, active_window, x11.root, 0, 0, &x, &y,
                                        &child)))
        full = 0;
    end_foreign_calls(previous);
    if (!full)
        return 0;
    // It must cover the whole monitor a cat is on.
    for (int k = 0; k < x11.group.count; k++) {
        const screen_rect *m = &x11.cats[k].monitor;
        if (x <= m->left && y <= m->top &&
            (int64_t)x + attributes.width >= (int64_t)m->left + m->width &&
            (int64_t)y + attributes.height >= (int64_t)m->top + m->height)
            return 1;
    }
    return 0;
}

static void check_full_screen(void)
{
    if (current_settings.full_screen == 0)
        return;
    set_pets_covered(&x11.group, active_is_full_screen());
}

// ---- events

int desktop_event(XEvent *event)
{
    if (window_floors_event(event))
        return 1;
    if (randr_event_base >= 0 && (event->type == randr_event_base + RRScreenChangeNotify ||
                                  event->type == randr_event_base + RRNotify)) {
        XRRUpdateConfiguration(event);
        queue_reread();
        return 0;  // FLTK follows the screen's size too
    }
    Window window = event->xany.window;
    if (window == x11.root && event->type == PropertyNotify) {
        Atom changed = event->xproperty.atom;
        if (changed == atom_active_window && current_settings.full_screen != 0) {
            watch_active_window();
            check_full_screen();
        } else if ((changed == atom_workarea || changed == atom_current_desktop) &&
                   current_settings.work_area == 1) {
            queue_reread();
        } else if (changed == XA_RESOURCE_MANAGER) {
            queue_reread();  // Xft.dpi may have changed
        }
        return 0;  // FLTK may want the root's changes too
    }
    if (window == active_window && active_window) {
        switch (event->type) {
        case PropertyNotify:
            if (event->xproperty.atom == atom_wm_state)
                check_full_screen();
            break;
        case ConfigureNotify:
        case MapNotify:
        case UnmapNotify:
            check_full_screen();
            break;
        case DestroyNotify:
            active_window = None;
            check_full_screen();
            break;
        default:
            break;
        }
        return 0;
    }
    return 0;
}

void start_desktop_watch(void)
{
    monitor_count = read_monitors(monitors, max_monitors);
    atom_active_window = XInternAtom(x11.display, "_NET_ACTIVE_WINDOW", False);
    atom_wm_state = XInternAtom(x11.display, "_NET_WM_STATE", False);
    atom_fullscreen = XInternAtom(x11.display, "_NET_WM_STATE_FULLSCREEN", False);
    atom_workarea = XInternAtom(x11.display, "_NET_WORKAREA", False);
    atom_current_desktop = XInternAtom(x11.display, "_NET_CURRENT_DESKTOP", False);
    // Added to whatever FLTK selected on the root on this connection.
    XWindowAttributes attributes;
    long mask =
        XGetWindowAttributes(x11.display, x11.root, &attributes) ? attributes.your_event_mask : 0;
    XSelectInput(x11.display, x11.root, mask | PropertyChangeMask);
    int error_base;
    if (XRRQueryExtension(x11.display, &randr_event_base, &error_base))
        XRRSelectInput(x11.display, x11.root,
                       RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
    else
        randr_event_base = -1;
    if (current_settings.full_screen != 0) {
        watch_active_window();
        check_full_screen();
    }
    start_window_floors();
}
