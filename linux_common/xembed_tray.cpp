// The XEmbed tray icon (xembed_tray.h): finding the tray by its selection, the dock request,
// drawing the icon at the size the tray gives, and the clicks.
#include "linux_common/xembed_tray.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>

enum { request_dock = 0, xembed_mapped = 1, first_size = 24 };

static Display *display;                // the program's connection
static Window root;
static Atom selection_atom;             // _NET_SYSTEM_TRAY_S<screen>
static Atom manager_atom, opcode_atom, xembed_info_atom, tray_visual_atom;
static const tray_callbacks *callbacks; // while started
static const art_image *const *icons;
static int icon_count;
static Window tray_window;              // the tray's window, which we dock into; or None
static Window icon_window;              // our icon; None while there is no tray
static int icon_depth;                  // 32 with the tray's ARGB visual, else the default
static Visual *icon_visual;
static int icon_width = first_size, icon_height = first_size;

// The tray's ARGB visual, if it names one (_NET_SYSTEM_TRAY_VISUAL), of depth 32.
static Visual *tray_argb_visual(Window tray, int *depth)
{
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *data = 0;
    Visual *found = 0;
    if (XGetWindowProperty(display, tray, tray_visual_atom, 0, 1, False, XA_VISUALID, &type, &format,
                           &count, &after, &data) == Success &&
        data && type == XA_VISUALID && format == 32 && count == 1) {
        XVisualInfo wanted;
        wanted.visualid = (VisualID)((unsigned long *)data)[0];
        wanted.screen = DefaultScreen(display);
        int matches = 0;
        XVisualInfo *info = XGetVisualInfo(display, VisualIDMask | VisualScreenMask, &wanted, &matches);
        if (info && matches > 0 && info->depth == 32 && info->c_class == TrueColor) {
            found = info->visual;
            *depth = 32;
        }
        if (info)
            XFree(info);
    }
    if (data)
        XFree(data);
    return found;
}

static void destroy_icon(void)
{
    if (icon_window)
        XDestroyWindow(display, icon_window);
    icon_window = None;
    tray_window = None;
}

// A new icon window, and the request that the tray take it.
static void dock(Window tray)
{
    destroy_icon();
    tray_window = tray;
    // Its destruction is the tray's end.
    XSelectInput(display, tray, StructureNotifyMask);
    icon_depth = DefaultDepth(display, DefaultScreen(display));
    icon_visual = tray_argb_visual(tray, &icon_depth);
    XSetWindowAttributes attributes;
    unsigned long mask = CWEventMask;
    attributes.event_mask = ExposureMask | StructureNotifyMask | ButtonPressMask;
    if (icon_visual) {
        attributes.colormap = XCreateColormap(display, root, icon_visual, AllocNone);
        attributes.background_pixel = 0;
        attributes.border_pixel = 0;
        mask |= CWColormap | CWBackPixel | CWBorderPixel;
    } else {
        icon_visual = DefaultVisual(display, DefaultScreen(display));
        icon_depth = DefaultDepth(display, DefaultScreen(display));
        // The tray's own background shows around the cat.
        attributes.background_pixmap = ParentRelative;
        mask |= CWBackPixmap;
    }
    icon_width = icon_height = first_size;
    icon_window = XCreateWindow(display, root, 0, 0, icon_width, icon_height, 0, icon_depth, InputOutput,
                                icon_visual, mask, &attributes);
    XStoreName(display, icon_window, "Moony Paws");
    XClassHint class_hint = {(char *)"moony-paws", (char *)"Moony Paws"};
    XSetClassHint(display, icon_window, &class_hint);
    long info[2] = {0, xembed_mapped};  // XEmbed version 0; map me once docked
    XChangeProperty(display, icon_window, xembed_info_atom, xembed_info_atom, 32, PropModeReplace,
                    (unsigned char *)info, 2);
    XEvent request = {};
    request.xclient.type = ClientMessage;
    request.xclient.window = tray;
    request.xclient.message_type = opcode_atom;
    request.xclient.format = 32;
    request.xclient.data.l[0] = CurrentTime;
    request.xclient.data.l[1] = request_dock;
    request.xclient.data.l[2] = (long)icon_window;
    XSendEvent(display, tray, False, NoEventMask, &request);
    XFlush(display);
}

// The icon image to scale to `side`: the smallest at least that big, else the largest.
static const art_image *icon_for(int side)
{
    const art_image *best = 0;
    for (int i = 0; i < icon_count; i++) {
        const art_image *image = icons[i];
        if (!image || !image->pixels || image->width <= 0 || image->height <= 0)
            continue;
        int fits = image->width >= side, best_fits = best && best->width >= side;
        if (!best || (fits && (!best_fits || image->width < best->width)) || (!fits && !best_fits && image->width > best->width))
            best = image;
    }
    return best;
}

// The shift that puts an 8-bit value under `mask` (a TrueColor channel), and its width.
static unsigned long channel(uint32_t value8, unsigned long mask)
{
    if (!mask)
        return 0;
    int shift = 0, bits = 0;
    while (!(mask >> shift & 1))
        shift++;
    while (shift + bits < (int)(8 * sizeof mask) && (mask >> (shift + bits) & 1))
        bits++;
    unsigned long scaled = bits >= 8 ? (unsigned long)value8 << (bits - 8) : value8 >> (8 - bits);
    return scaled << shift & mask;
}

// The icon scaled (nearest pixel) into the middle of the window: with the ARGB visual as
// premultiplied pixels, else its opaque pixels over the tray's background.
static void draw_icon(void)
{
    int side = icon_width < icon_height ? icon_width : icon_height;
    const art_image *image = icon_for(side);
    if (!icon_window || !image || side <= 0 || side > 512)
        return;
    int left = (icon_width - side) / 2, top = (icon_height - side) / 2;
    XImage *picture = XCreateImage(display, icon_visual, icon_depth, ZPixmap, 0, 0, side, side, 32, 0);
    if (!picture)
        return;
    picture->data = (char *)calloc((size_t)picture->bytes_per_line, side);
    int mask_stride = (side + 7) / 8;
    char *mask_bits = (char *)calloc((size_t)mask_stride, side);
    if (!picture->data || !mask_bits) {
        free(mask_bits);
        XDestroyImage(picture);
        return;
    }
    unsigned long alpha_mask = 0xffffffffUL & ~(icon_visual->red_mask | icon_visual->green_mask | icon_visual->blue_mask);
    for (int y = 0; y < side; y++)
        for (int x = 0; x < side; x++) {
            uint32_t pixel = image->pixels[(size_t)(y * image->height / side) * image->width + x * image->width / side];
            uint32_t a = pixel >> 24, r = pixel >> 16 & 0xff, g = pixel >> 8 & 0xff, b = pixel & 0xff;
            if (icon_depth == 32) {
                r = r * a / 255, g = g * a / 255, b = b * a / 255;
                XPutPixel(picture, x, y, channel(a, alpha_mask) | channel(r, icon_visual->red_mask) |
                                             channel(g, icon_visual->green_mask) | channel(b, icon_visual->blue_mask));
            } else {
                XPutPixel(picture, x, y, channel(r, icon_visual->red_mask) | channel(g, icon_visual->green_mask) |
                                             channel(b, icon_visual->blue_mask));
                if (a >= 128)
                    mask_bits[y * mask_stride + x / 8] |= (char)(1 << (x % 8));
            }
        }
    GC gc = XCreateGC(display, icon_window, 0, 0);
    Pixmap mask = None;
    XClearWindow(display, icon_window);
    if (icon_depth != 32) {
        mask = XCreateBitmapFromData(display, icon_window, mask_bits, side, side);
        XSetClipMask(display, gc, mask);
        XSetClipOrigin(display, gc, left, top);
    }
    XPutImage(display, icon_window, gc, picture, 0, 0, left, top, side, side);
    if (mask)
        XFreePixmap(display, mask);
    XFreeGC(display, gc);
    free(mask_bits);
    XDestroyImage(picture);  // frees picture->data too
    XFlush(display);
}

static int xembed_start(const tray_callbacks *given_callbacks, const art_image *const *given_icons, int count)
{
    if (!display)
        return 0;
    callbacks = given_callbacks;
    icons = given_icons;
    icon_count = count;
    // The root's MANAGER messages come with StructureNotifyMask; kept beside the mask the
    // program selected there.
    XWindowAttributes seen;
    long mask = XGetWindowAttributes(display, root, &seen) ? seen.your_event_mask : 0;
    XSelectInput(display, root, mask | StructureNotifyMask);
    XGrabServer(display);  // the owner cannot go between the look-up and our interest in it
    Window tray = XGetSelectionOwner(display, selection_atom);
    if (tray)
        dock(tray);
    XUngrabServer(display);
    XFlush(display);
    return 1;
}

static void xembed_stop(void)
{
    if (!display || !callbacks)
        return;
    destroy_icon();
    callbacks = 0;
    XFlush(display);
}

static const tray_fallback xembed_table = {xembed_start, xembed_stop};

const tray_fallback *xembed_tray(Display *given)
{
    if (!given)
        return 0;
    display = given;
    root = DefaultRootWindow(display);
    char name[40];
    snprintf(name, sizeof name, "_NET_SYSTEM_TRAY_S%d", DefaultScreen(display));
    selection_atom = XInternAtom(display, name, False);
    manager_atom = XInternAtom(display, "MANAGER", False);
    opcode_atom = XInternAtom(display, "_NET_SYSTEM_TRAY_OPCODE", False);
    xembed_info_atom = XInternAtom(display, "_XEMBED_INFO", False);
    tray_visual_atom = XInternAtom(display, "_NET_SYSTEM_TRAY_VISUAL", False);
    return &xembed_table;
}

int xembed_tray_event(XEvent *event)
{
    if (!display || !callbacks)
        return 0;
    if (event->type == ClientMessage && event->xclient.window == root &&
        event->xclient.message_type == manager_atom && (Atom)event->xclient.data.l[1] == selection_atom) {
        // A tray came (or a new one took over): dock into it.
        dock((Window)event->xclient.data.l[2]);
        return 1;
    }
    if (event->type == DestroyNotify && tray_window && event->xdestroywindow.window == tray_window) {
        // Without the tray our window would be left on the root, bare: gone until the next.
        destroy_icon();
        XFlush(display);
        return 1;
    }
    if (!icon_window || event->xany.window != icon_window)
        return 0;
    switch (event->type) {
    case ConfigureNotify:
        if (event->xconfigure.width != icon_width || event->xconfigure.height != icon_height) {
            icon_width = event->xconfigure.width;
            icon_height = event->xconfigure.height;
            draw_icon();
        }
        break;
    case Expose:
        if (event->xexpose.count == 0)
            draw_icon();
        break;
    case ButtonPress:
        if (event->xbutton.button == Button1 && callbacks->activate)
            callbacks->activate(callbacks->data);
        else if (event->xbutton.button == Button3 && callbacks->context_menu)
            callbacks->context_menu(event->xbutton.x_root, event->xbutton.y_root, callbacks->data);
        break;
    case DestroyNotify:
        icon_window = None;
        break;
    }
    return 1;
}

Window xembed_tray_window(void)
{
    return icon_window;
}
