// The cost floor that scripts/measure-cost-x11 compares the native pet with: the least a
// 42x42 shaped, override-redirect X window ticking like a desktop pet can do, with Xlib and
// XShape only. Every tick it moves a pixel; every 4th tick it takes the other of two
// shapes and pictures, both made on the server once at the start; it raises itself when
// covered. One select() on the connection is the whole event loop.
//
//   x11-floor [MS [TICKS]]    tick every MS ms (default 125: 8 ticks a second); exit after
//                             TICKS ticks (0, the default: never)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <stdio.h>
#include <stdlib.h>
#include <sys/select.h>
#include <time.h>

enum { cell = 42, frames = 2, ticks_per_frame = 4 };

static Display *display;
static Window window;
static GC gc;
static Pixmap pictures[frames];  // the two pictures, drawn once
static Pixmap masks[frames];     // their shapes, one bit a pixel
static int frame;                // the picture and shape shown now
static int x = 100, y = 100, step_x = 1;

// Two blob shapes (a disc with ears, or with a tail), so that a reshape changes many rows.
static int inside(int f, int px, int py)
{
    int dx = px - cell / 2, dy = py - cell / 2 - 2;
    if (dx * dx + dy * dy <= 15 * 15)
        return 1;
    if (f == 0)
        return py < 12 && ((px > 6 && px < 14) || (px > 28 && px < 36));
    return py > 30 && px > 32 && px < 40;
}

static void make_frames(void)
{
    int screen = DefaultScreen(display);
    unsigned depth = (unsigned)DefaultDepth(display, screen);
    GC mask_gc = 0;
    for (int f = 0; f < frames; f++) {
        pictures[f] = XCreatePixmap(display, window, cell, cell, depth);
        masks[f] = XCreatePixmap(display, window, cell, cell, 1);
        if (!mask_gc)
            mask_gc = XCreateGC(display, masks[f], 0, 0);
        XSetForeground(display, mask_gc, 0);
        XFillRectangle(display, masks[f], mask_gc, 0, 0, cell, cell);
        XSetForeground(display, mask_gc, 1);
        XSetForeground(display, gc, f ? 0xe08030 : 0x806040);
        XFillRectangle(display, pictures[f], gc, 0, 0, cell, cell);
        for (int py = 0; py < cell; py++)
            for (int px = 0; px < cell; px++)
                if (inside(f, px, py))
                    XDrawPoint(display, masks[f], mask_gc, px, py);
    }
    XFreeGC(display, mask_gc);
}

static void show_frame(void)
{
    XShapeCombineMask(display, window, ShapeBounding, 0, 0, masks[frame], ShapeSet);
    XCopyArea(display, pictures[frame], window, gc, 0, 0, cell, cell, 0, 0);
}

static void tick(int count)
{
    int width = DisplayWidth(display, DefaultScreen(display));
    if (x + step_x < 0 || x + step_x + cell > width)
        step_x = -step_x;
    x += step_x;
    XMoveWindow(display, window, x, y);
    if (count % ticks_per_frame == 0) {
        frame = (frame + 1) % frames;
        show_frame();
    }
    XFlush(display);
}

static long long now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

int main(int argc, char **argv)
{
    int interval = argc > 1 ? atoi(argv[1]) : 125;
    long tick_limit = argc > 2 ? atol(argv[2]) : 0;
    if (interval <= 0)
        interval = 125;
    display = XOpenDisplay(0);
    if (!display) {
        fprintf(stderr, "x11-floor: cannot open the display\n");
        return 1;
    }
    XSetWindowAttributes attributes;
    attributes.override_redirect = True;
    attributes.event_mask = ExposureMask | VisibilityChangeMask;
    window = XCreateWindow(display, DefaultRootWindow(display), x, y, cell, cell, 0, CopyFromParent,
                           InputOutput, CopyFromParent, CWOverrideRedirect | CWEventMask, &attributes);
    XClassHint hint = {(char *)"x11-floor", (char *)"x11-floor"};
    XSetClassHint(display, window, &hint);
    gc = XCreateGC(display, window, 0, 0);
    make_frames();
    show_frame();
    XMapRaised(display, window);
    XFlush(display);

    int fd = ConnectionNumber(display);
    long long next = now_ms() + interval;
    long ticks = 0;
    while (!tick_limit || ticks < tick_limit) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == Expose && event.xexpose.count == 0)
                XCopyArea(display, pictures[frame], window, gc, 0, 0, cell, cell, 0, 0);
            else if (event.type == VisibilityNotify && event.xvisibility.state != VisibilityUnobscured)
                XRaiseWindow(display, window);
        }
        long long wait = next - now_ms();
        if (wait <= 0) {
            tick((int)++ticks);
            next += interval;
            continue;
        }
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(fd, &readable);
        struct timeval timeout = {(time_t)(wait / 1000), (suseconds_t)(wait % 1000 * 1000)};
        select(fd + 1, &readable, 0, 0, &timeout);
    }
    for (int f = 0; f < frames; f++) {
        XFreePixmap(display, pictures[f]);
        XFreePixmap(display, masks[f]);
    }
    XFreeGC(display, gc);
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    return 0;
}
