// The cost floor that scripts/measure-cost-wayland compares the Wayland pet with: the least
// a 42x42 layer surface ticking like a desktop pet can do, with libwayland-client only. Every
// tick it moves a unit (its left margin); every 4th tick it takes the other of two pictures
// and input regions, both made once at the start. One poll() on the connection is the
// whole event loop.
//
//   moony-wayland-floor [MS [TICKS]]    tick every MS ms (default 125: 8 ticks a second);
//                                       exit after TICKS ticks (0, the default: never)
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <wayland-client.h>

#include "wlr-layer-shell-unstable-v1-client-protocol.h"

// Draws a 42-pixel blob on an overlay layer surface and slides it sideways one pixel per tick by
// changing its left margin, turning back at 0 and at output_width. make_frames builds both
// pictures and their input regions once, in one shared-memory pool, before the first commit.
// on_configure acknowledges every configure, but shows a frame only on the first one, which also
// sets configured so that main's loop starts ticking. main's loop dispatches and flushes, then
// either ticks once the deadline has passed or polls the display's fd until it does. Every fourth
// tick swaps the picture and the input region before the commit.
enum { cell = 42, frames = 2, ticks_per_frame = 4 };

static wl_compositor *compositor;
static wl_shm *shm;
static zwlr_layer_shell_v1 *layer_shell;
static wl_surface *surface;
static zwlr_layer_surface_v1 *layer;
static wl_buffer *pictures[frames];
static wl_region *regions[frames];
static int frame;
static int configured;
// x and y are the left and top margins from the top-left anchor; step_x is the direction, +1 or
// -1.
static int x = 100, y = 100, step_x = 1;
static int32_t output_width = 1024;  // the configure's, were it to tell; the layout's width

// Two blob shapes (a disc with ears, or with a tail), as the X11 floor's.
static int inside(int f, int px, int py)
{
    // Distances are taken from (21, 23), two pixels below the cell's middle; the disc has radius
    // 15, so (21, 8) is just inside: 0 + 225 <= 225.
    int dx = px - cell / 2, dy = py - cell / 2 - 2;
    if (dx * dx + dy * dy <= 15 * 15)
        return 1;
    // Frame 0 adds two ears in rows 0–11 (columns 7–13 and 29–35); frame 1 adds a tail in rows
    // 31–41, columns 33–39.
    if (f == 0)
        return py < 12 && ((px > 6 && px < 14) || (px > 28 && px < 36));
    return py > 30 && px > 32 && px < 40;
}

static void make_frames(void)
{
    // Both frames share one pool, 4 bytes per ARGB8888 pixel: 2 * 42 * 42 * 4 = 14112 bytes.
    size_t bytes = (size_t)frames * cell * cell * 4;
    int fd = memfd_create("moony-wayland-floor", MFD_CLOEXEC);
    // Without the pool there is nothing to draw, so any failure here ends the program.
    if (fd < 0 || ftruncate(fd, (off_t)bytes) != 0)
        exit(1);
    uint32_t *pixels = (uint32_t *)mmap(NULL, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED)
        exit(1);
    // The compositor maps the same pages through the fd, so pixels written after the pool is made
    // still reach it.
    wl_shm_pool *pool = wl_shm_create_pool(shm, fd, (int32_t)bytes);
    for (int f = 0; f < frames; f++) {
        uint32_t *picture = pixels + (size_t)f * cell * cell;
        regions[f] = wl_compositor_create_region(compositor);
        for (int py = 0; py < cell; py++) {
            // run is the column where the current run of inside pixels began, or -1 when there is
            // none.
            int run = -1;
            // The loop goes one column past the edge (px == cell), writing no pixel there, so that
            // a run reaching the right edge is still closed. A row inside over 7–13 closes at px
            // 14, adding the rectangle (7, py, 7, 1).
            for (int px = 0; px <= cell; px++) {
                int in = px < cell && inside(f, px, py);
                if (px < cell)
                    picture[py * cell + px] = in ? (f ? 0xffe08030 : 0xff806040) : 0;
                if (in && run < 0)
                    run = px;
                if (!in && run >= 0) {
                    // Each run becomes a rectangle one pixel high, so the input region follows the
                    // blob's shape; input outside it goes to whatever lies beneath.
                    wl_region_add(regions[f], run, py, px - run, 1);
                    run = -1;
                }
            }
        }
        // The offset picks the frame's part of the pool, 0 or 7056 bytes; each row is 42 * 4 = 168
        // bytes.
        pictures[f] = wl_shm_pool_create_buffer(pool, f * cell * cell * 4, cell, cell, cell * 4,
                                                 WL_SHM_FORMAT_ARGB8888);
    }
    // The buffers keep their memory after the pool is destroyed and the fd closed.
    wl_shm_pool_destroy(pool);
    close(fd);
}

static void show_frame(void)
{
    // Nothing is committed here; callers commit, so that picture, damage, region and margin all
    // change together.
    wl_surface_attach(surface, pictures[frame], 0, 0);
    wl_surface_damage_buffer(surface, 0, 0, cell, cell);
    wl_surface_set_input_region(surface, regions[frame]);
}

static void on_configure(void *, zwlr_layer_surface_v1 *target, uint32_t serial, uint32_t, uint32_t)
{
    // Every configure is acknowledged, but a buffer is attached only on the first, as a layer
    // surface may take no buffer before its first configure.
    zwlr_layer_surface_v1_ack_configure(target, serial);
    if (configured)
        return;
    configured = 1;
    show_frame();
    wl_surface_commit(surface);
}

// The compositor closing the layer surface ends the process.
static void on_closed(void *, zwlr_layer_surface_v1 *) { exit(0); }

static const zwlr_layer_surface_v1_listener layer_listener = {on_configure, on_closed};

static void tick(int count)
{
    // The direction flips before a step would leave the output. With width 1024, at x = 982 the
    // next step would give 982 + 1 + 42 = 1025 > 1024, so x goes to 981 instead; the largest x is
    // 1024 - 42 = 982.
    if (x + step_x < 0 || x + step_x + cell > output_width)
        step_x = -step_x;
    x += step_x;
    // The margin order is top, right, bottom, left; with the top-left anchor these put the surface
    // at (x, y).
    zwlr_layer_surface_v1_set_margin(layer, y, 0, 0, x);
    // count starts at 1, so the frames swap at ticks 4, 8, 12 and so on: twice a second at the
    // default 8 ticks a second.
    if (count % ticks_per_frame == 0) {
        frame = (frame + 1) % frames;
        show_frame();
    }
    wl_surface_commit(surface);
}

static void on_global(void *, wl_registry *registry, uint32_t name, const char *interface, uint32_t)
{
    // wl_compositor is bound at version 4, the first with wl_surface.damage_buffer.
    if (strcmp(interface, wl_compositor_interface.name) == 0)
        compositor = (wl_compositor *)wl_registry_bind(registry, name, &wl_compositor_interface, 4);
    else if (strcmp(interface, wl_shm_interface.name) == 0)
        shm = (wl_shm *)wl_registry_bind(registry, name, &wl_shm_interface, 1);
    else if (strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0)
        layer_shell = (zwlr_layer_shell_v1 *)wl_registry_bind(registry, name,
                                                              &zwlr_layer_shell_v1_interface, 1);
}
static void on_global_remove(void *, wl_registry *, uint32_t) {}
static const wl_registry_listener registry_listener = {on_global, on_global_remove};

static long long now_ms(void)
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

int main(int argc, char **argv)
{
    // atoi gives 0 for text that is not a number, which the check below turns into 125.
    int interval = argc > 1 ? atoi(argv[1]) : 125;
    long tick_limit = argc > 2 ? atol(argv[2]) : 0;
    if (interval <= 0)
        interval = 125;
    wl_display *display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "moony-wayland-floor: no Wayland display\n");
        return 1;
    }
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    // A single round trip delivers the registry's globals, so all three binds are done before they
    // are checked.
    wl_display_roundtrip(display);
    if (!compositor || !shm || !layer_shell) {
        fprintf(stderr, "moony-wayland-floor: the compositor has no layer shell\n");
        return 1;
    }
    surface = wl_compositor_create_surface(compositor);
    layer = zwlr_layer_shell_v1_get_layer_surface(layer_shell, surface, NULL,
                                                  ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "floor");
    zwlr_layer_surface_v1_add_listener(layer, &layer_listener, NULL);
    zwlr_layer_surface_v1_set_anchor(layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP |
                                                ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT);
    zwlr_layer_surface_v1_set_size(layer, cell, cell);
    // An exclusive zone of -1 keeps the surface from being moved aside by other surfaces'
    // exclusive zones.
    zwlr_layer_surface_v1_set_exclusive_zone(layer, -1);
    zwlr_layer_surface_v1_set_margin(layer, y, 0, 0, x);
    make_frames();
    // This commit carries no buffer; it asks the compositor for the first configure.
    wl_surface_commit(surface);

    long long next = now_ms() + interval;
    long ticks = 0;
    pollfd watched = {wl_display_get_fd(display), POLLIN, 0};
    while (!tick_limit || ticks < tick_limit) {
        // Events already read are dispatched, and queued requests are flushed before the loop can
        // sleep in poll.
        wl_display_dispatch_pending(display);
        wl_display_flush(display);
        long long wait = next - now_ms();
        // Ticks run back to back until the deadline is caught up: 300 ms late at 125 ms gives
        // three ticks (at -300, -175 and -50) before the next wait of 75 ms. Before the first
        // configure the deadline still advances, but nothing ticks.
        if (wait <= 0) {
            if (configured)
                tick((int)++ticks);
            next += interval;
            continue;
        }
        // poll sleeps until events arrive or the deadline comes; a failed dispatch, such as a lost
        // connection, ends the loop.
        if (poll(&watched, 1, (int)wait) > 0 && wl_display_dispatch(display) < 0)
            break;
    }
    wl_display_disconnect(display);
    return 0;
}
