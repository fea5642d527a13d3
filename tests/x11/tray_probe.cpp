// The tray on its own for tests/x11/tray_test.py: started with callbacks that print what
// reaches them, on the programs' own loop, steered by lines on standard input. It prints:
//   activate | command N | context X Y      a callback was called
//   kind N                                  tray_kind_now() changed (0 none, 1 item, 2 XEmbed)
//   window ID                               the XEmbed icon's window changed (0: none)
//   stopped                                 after "stop"
// and reads: "hidden 0|1", "notify TEXT", "stop", "quit".
//   tray_probe [--x11] [--notify-only]
// --x11 opens $DISPLAY and gives the tray the XEmbed fallback; --notify-only starts no tray.
// The test icons are 16 and 32 pixels square: transparent in a 2-pixel border, inside
// 0xFF000000 | size << 16 | x << 8 | y.
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "linux_common/event_loop.h"
#include "linux_common/notify.h"
#include "linux_common/tray.h"
#include "linux_common/xembed_tray.h"

static Display *display;
static int running = 1;

static void on_activate(void *)
{
    printf("activate\n");
    fflush(stdout);
}

static void on_command(int command, void *)
{
    printf("command %d\n", command);
    fflush(stdout);
}

static void on_context_menu(int x, int y, void *)
{
    printf("context %d %d\n", x, y);
    fflush(stdout);
}

static void read_x(int, void *)
{
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        xembed_tray_event(&event);
    }
}

// One command line from the test.
static void read_input(int fd, void *)
{
    static char line[512];
    static size_t used;
    ssize_t got = read(fd, line + used, sizeof line - 1 - used);
    if (got <= 0) {
        running = 0;
        return;
    }
    used += (size_t)got;
    char *end;
    while ((end = (char *)memchr(line, '\n', used))) {
        *end = 0;
        if (!strncmp(line, "hidden ", 7))
            tray_set_hidden(atoi(line + 7));
        else if (!strncmp(line, "notify ", 7))
            notify_desktop(line + 7);
        else if (!strcmp(line, "stop")) {
            tray_stop();
            printf("stopped\n");
            fflush(stdout);
        } else if (!strcmp(line, "quit"))
            running = 0;
        size_t rest = used - (size_t)(end + 1 - line);
        memmove(line, end + 1, rest);
        used = rest;
    }
    if (used == sizeof line - 1)
        used = 0;
}

static uint32_t small_icon[16 * 16], large_icon[32 * 32];

static void draw_test_icon(uint32_t *pixels, int size)
{
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            int inside = x >= 2 && y >= 2 && x < size - 2 && y < size - 2;
            pixels[y * size + x] = inside ? 0xff000000u | (uint32_t)size << 16 | (uint32_t)x << 8 | (uint32_t)y : 0;
        }
}

int main(int argc, char **argv)
{
    int use_x11 = 0, notify_only = 0;
    for (int i = 1; i < argc; i++) {
        use_x11 |= !strcmp(argv[i], "--x11");
        notify_only |= !strcmp(argv[i], "--notify-only");
    }
    const tray_fallback *fallback = 0;
    if (use_x11) {
        display = XOpenDisplay(0);
        if (!display) {
            fprintf(stderr, "tray_probe: no X display\n");
            return 1;
        }
        fallback = xembed_tray(display);
        loop_add_fd(ConnectionNumber(display), read_x, 0);
    }
    draw_test_icon(small_icon, 16);
    draw_test_icon(large_icon, 32);
    static const art_image images[2] = {{16, 16, small_icon, 0, 0, 0}, {32, 32, large_icon, 0, 0, 0}};
    static const art_image *const icons[2] = {&images[0], &images[1]};
    static const tray_callbacks callbacks = {on_activate, on_command, on_context_menu, 0};
    loop_add_fd(0, read_input, 0);
    if (!notify_only) {
        int started = tray_start(&callbacks, icons, 2, fallback);
        printf("started %d\n", started);
        fflush(stdout);
    }
    int kind = -1;
    unsigned long window = 1;
    while (running) {
        if (display)
            read_x(0, 0);  // what Xlib read during our own calls
        if (tray_kind_now() != kind) {
            kind = tray_kind_now();
            printf("kind %d\n", kind);
            fflush(stdout);
        }
        if (display && xembed_tray_window() != window) {
            window = xembed_tray_window();
            printf("window %lu\n", window);
            fflush(stdout);
        }
        loop_wait();
    }
    tray_stop();
    if (display)
        XCloseDisplay(display);
    return 0;
}
