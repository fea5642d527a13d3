// Walk On Windows on X: the floors are the top edges of the frames of the window manager's
// clients (_NET_CLIENT_LIST_STACKING, each client grown by its _NET_FRAME_EXTENTS), or,
// without a window manager, of the root's mapped children. The list is read again once per
// burst of changes: the root's stacking list changing (PropertyNotify), and a frame
// configured, mapped, unmapped or destroyed. With a manager the frames (the clients' children
// of the root) are watched one by one (StructureNotify), so that the cats' own moves and
// those of menus, tooltips or another pet, which SubstructureNotify on the root would bring
// on every step, never wake it; without one, SubstructureNotify on the root tells of its
// children, override-redirect ones passed over. The cats' own windows and the desktop,
// panels, menus and other windows that are no place to stand are left out.
#include "x11/window_floors.h"

#include <X11/Xatom.h>

#include "behaviour/engine.h"
#include "behaviour/settings_values.h"
#include "linux_common/event_loop.h"
#include "x11/desktop.h"
#include "x11/pet_window.h"
#include "x11/toolkit.h"
#include "x11/window_properties.h"

enum { max_windows = 256 };

// A managed client and the root's child that frames it, whose changes we listen to.
struct watched_frame {
    Window client;
    Window frame;
};

static int watching;        // Walk On Windows is on and the root is watched
static int relist_pending;  // a listing is queued on the loop
static watched_frame frames[max_windows];
static int frame_count;
static Atom atom_stacking;
static Atom atom_frame_extents;
static Atom atom_wm_state;
static Atom atom_hidden;
static Atom atom_window_type;
static Atom atom_type_normal;
static Atom atom_type_dialog;

// Windows of other programs may be gone by the time they are asked about.
static int ignore_error(Display *, XErrorEvent *) { return 0; }

// A 32-bit property of the given type, at most max_items; 0 when absent. XFree the result.
static long *read_property(Window window, Atom property, Atom type, long max_items,
                           unsigned long *items)
{
    Atom actual;
    int format;
    unsigned long after;
    unsigned char *data = 0;
    *items = 0;
    if (XGetWindowProperty(x11.display, window, property, 0, max_items, False, type, &actual,
                           &format, items, &after, &data) != Success)
        return 0;
    if (data && (actual != type || format != 32)) {
        XFree(data);
        data = 0;
    }
    if (!data)
        *items = 0;
    return (long *)data;
}

static int own_window(Window window) { return cat_of_window(window) || toolkit_window(window); }

// Normal windows and dialogs are floors; the desktop, docks and panels, toolbars, menus,
// splash screens, tooltips and notifications are not. A window without a type is normal.
static int window_type_stands(Window window)
{
    unsigned long count;
    long *types = read_property(window, atom_window_type, XA_ATOM, 16, &count);
    if (!types)
        return 1;
    int stands = count == 0 || atom_list_has(types, count, atom_type_normal) ||
                 atom_list_has(types, count, atom_type_dialog);
    XFree(types);
    return stands;
}

static int minimised(Window window)
{
    unsigned long count;
    long *states = read_property(window, atom_wm_state, XA_ATOM, 32, &count);
    int hidden = states && atom_list_has(states, count, atom_hidden);
    if (states)
        XFree(states);
    return hidden;
}

// The frame around a managed client, from the client's place and the manager's extents.
static int managed_box(Window client, window_box *box)
{
    if (own_window(client) || !window_type_stands(client) || minimised(client))
        return 0;
    XWindowAttributes attributes;
    Window child;
    int x, y;
    if (!XGetWindowAttributes(x11.display, client, &attributes) ||
        attributes.map_state != IsViewable ||
        !XTranslateCoordinates(x11.display, client, x11.root, 0, 0, &x, &y, &child))
        return 0;
    unsigned long count;
    long *values = read_property(client, atom_frame_extents, XA_CARDINAL, 4, &count);
    int32_t extents[4] = {0, 0, 0, 0};  // left, right, top, bottom
    if (values) {
        frame_extents_from(values, count, extents);
        XFree(values);
    }
    box->left = x - extents[0];
    box->top = y - extents[2];
    box->width = attributes.width + extents[0] + extents[1];
    box->height = attributes.height + extents[2] + extents[3];
    box->window = client;
    return 1;
}

// The root's child that holds window (window itself without a reparenting manager).
static Window frame_of(Window window)
{
    for (int depth = 0; depth < 8; depth++) {
        Window root, parent, *children = 0;
        unsigned int count;
        if (!XQueryTree(x11.display, window, &root, &parent, &children, &count))
            return None;
        if (children)
            XFree(children);
        if (parent == x11.root || parent == None)
            return window;
        window = parent;
    }
    return None;
}

static int find_frame(Window frame)
{
    for (int i = 0; i < frame_count; i++)
        if (frames[i].frame == frame)
            return i;
    return -1;
}

// Every client's frame is listened to, the hidden ones too: a restored window maps its frame.
// Frames already known are not asked for again; those of clients gone are forgotten.
static void watch_frames(const uint64_t *clients, int count)
{
    static watched_frame kept[max_windows];
    int n = 0;
    for (int i = 0; i < count && n < max_windows; i++) {
        Window frame = None;
        for (int k = 0; k < frame_count && frame == None; k++)
            if (frames[k].client == clients[i])
                frame = frames[k].frame;
        if (frame == None) {
            frame = frame_of(clients[i]);
            if (frame == None || own_window(frame))
                continue;
            XWindowAttributes attributes;
            if (XGetWindowAttributes(x11.display, frame, &attributes))
                XSelectInput(x11.display, frame, attributes.your_event_mask | StructureNotifyMask);
        }
        kept[n].client = clients[i];
        kept[n].frame = frame;
        n++;
    }
    for (int i = 0; i < n; i++)
        frames[i] = kept[i];
    frame_count = n;
}

// The manager's clients, the highest first; -1 when there is no manager's list.
static int list_managed(window_box *boxes, int max_count)
{
    unsigned long count;
    long *values = read_property(x11.root, atom_stacking, XA_WINDOW, 4096, &count);
    if (!values)
        return -1;
    static uint64_t stack[max_windows];
    int listed = stack_highest_first(values, count, stack, max_windows);
    XFree(values);
    watch_frames(stack, listed);
    int n = 0;
    for (int i = 0; i < listed && n < max_count; i++)
        n += managed_box((Window)stack[i], &boxes[n]);
    return n;
}

// Without a manager: the root's mapped children, the highest first. Override-redirect
// windows (menus, tooltips, other pets) are passing things, not windows to stand on.
static int list_children(window_box *boxes, int max_count)
{
    Window root, parent, *children = 0;
    unsigned int count = 0;
    if (!XQueryTree(x11.display, x11.root, &root, &parent, &children, &count))
        return 0;
    int n = 0;
    for (unsigned int i = count; i > 0 && n < max_count; i--) {
        Window window = children[i - 1];
        XWindowAttributes a;
        if (own_window(window) || !XGetWindowAttributes(x11.display, window, &a) ||
            a.map_state != IsViewable || a.override_redirect || a.c_class != InputOutput)
            continue;
        boxes[n].left = a.x;
        boxes[n].top = a.y;
        boxes[n].width = a.width + 2 * a.border_width;
        boxes[n].height = a.height + 2 * a.border_width;
        boxes[n].window = window;
        n++;
    }
    if (children)
        XFree(children);
    return n;
}

static void list_windows(void *)
{
    relist_pending = 0;
    static window_box boxes[max_windows];
    static floor_segment floors[max_floors];
    XSync(x11.display, False);
    XErrorHandler previous = XSetErrorHandler(ignore_error);
    int count = list_managed(boxes, max_windows);
    if (count < 0)
        count = list_children(boxes, max_windows);
    XSync(x11.display, False);
    XSetErrorHandler(previous);
    int floor_count = floors_from_windows(boxes, count, floors, max_floors);
    for (int k = 0; k < x11.group.count; k++)  // every cat stands on the same floors
        set_pet_floors(x11.group.pets[k], floors, floor_count);
}

static void queue_listing(void)
{
    if (relist_pending)
        return;
    relist_pending = 1;
    loop_add_timeout(0.0, list_windows, 0);  // once for a burst of events
}

int window_floors_event(XEvent *event)
{
    if (!watching)
        return 0;
    if (event->type == PropertyNotify) {
        if (event->xproperty.window == x11.root && event->xproperty.atom == atom_stacking)
            queue_listing();
        return 0;
    }
    // A watched frame's own changes; without a reparenting manager the frame is the client,
    // which the full-screen watch may be following too, so the event goes on.
    if (event->xany.window != x11.root) {
        if ((event->type == ConfigureNotify || event->type == MapNotify ||
             event->type == UnmapNotify || event->type == DestroyNotify) &&
            find_frame(event->xany.window) >= 0)
            queue_listing();
        return 0;
    }
    // What SubstructureNotify on the root brings, without a manager, is reported on the root.
    // Override-redirect windows (menus, tooltips, other pets, ours) are never floors and
    // move often: their moves and maps change nothing here. Frames are no such windows.
    Window subject;
    switch (event->type) {
    case ConfigureNotify:
        if (event->xconfigure.override_redirect)
            return 1;
        subject = event->xconfigure.window;
        break;
    case MapNotify:
        if (event->xmap.override_redirect)
            return 1;
        subject = event->xmap.window;
        break;
    case UnmapNotify:
        subject = event->xunmap.window;
        break;
    case DestroyNotify:
        subject = event->xdestroywindow.window;
        break;
    case CreateNotify:
    case ReparentNotify:
    case GravityNotify:
    case CirculateNotify:
        return 1;  // nothing a floor depends on until the window shows or moves
    default:
        return 0;
    }
    if (subject != x11.root && !own_window(subject))
        queue_listing();
    return 1;
}

void start_window_floors(void)
{
    if (current_settings.walk_on_windows != 1 || watching)
        return;
    atom_stacking = XInternAtom(x11.display, "_NET_CLIENT_LIST_STACKING", False);
    atom_frame_extents = XInternAtom(x11.display, "_NET_FRAME_EXTENTS", False);
    atom_wm_state = XInternAtom(x11.display, "_NET_WM_STATE", False);
    atom_hidden = XInternAtom(x11.display, "_NET_WM_STATE_HIDDEN", False);
    atom_window_type = XInternAtom(x11.display, "_NET_WM_WINDOW_TYPE", False);
    atom_type_normal = XInternAtom(x11.display, "_NET_WM_WINDOW_TYPE_NORMAL", False);
    atom_type_dialog = XInternAtom(x11.display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    // Without a manager's list the root's children are the windows, and only the root
    // tells of them.
    unsigned long items;
    long *stack = read_property(x11.root, atom_stacking, XA_WINDOW, 1, &items);
    XWindowAttributes attributes;
    long mask =
        XGetWindowAttributes(x11.display, x11.root, &attributes) ? attributes.your_event_mask : 0;
    XSelectInput(x11.display, x11.root,
                 mask | PropertyChangeMask | (stack ? 0 : SubstructureNotifyMask));
    if (stack)
        XFree(stack);
    watching = 1;
    list_windows(0);
}
