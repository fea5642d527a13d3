// The Wayland tests' hands and props on a headless compositor: a virtual pointer and
// keyboard (its seat has no devices of its own), a window beneath the pet that counts the
// clicks it gets, and a panel that reserves a zone. One process for a whole run: a virtual
// pointer made anew leaves the clients' pointers deaf on sway. It reads one command a line
// on standard input and answers each with one line on standard output, once the compositor
// has seen it (a round trip):
//
//   move X Y              the pointer to a layout point             -> ok
//   down left|right       a button goes down (up: up; click: both)  -> ok
//   key escape|return|up|down|AD01|AC01   a key pressed and let go (the last two by
//                               their place on the keyboard)       -> ok
//   window [fullscreen]   a window of its own, full screen if asked -> ok
//   clicks                the presses the window got: N X Y (the last one's place)
//   panel HEIGHT          a panel along the top edge reserving HEIGHT -> ok
//   quit
//
// Usage: moony-wayland-input   (with WAYLAND_DISPLAY set; MOONY_INPUT_LAYOUT=fr gives the
//                               keyboard the French layout, US otherwise)
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <wayland-client.h>

#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

// Drives a compositor from stdin commands through a virtual pointer and, when the compositor
// offers one, a virtual keyboard, both on the first seat it binds. The outputs table is filled
// from xdg-output logical positions and sizes; layout_extent turns it into the box that absolute
// pointer motion is scaled against. A listener on the seat's own pointer follows which surface is
// under it and counts the presses that land on the latest window. The window and the panel are
// made on command and repainted with a solid buffer on each configure. Each command is wrapped in
// pairs of round trips, so that output changes are seen before use and the compositor has acted
// before "ok".
enum { most_outputs = 8, button_left = 0x110, button_right = 0x111 };

static wl_display *display;
static wl_compositor *compositor;
static wl_shm *shm;
static wl_seat *seat;
static xdg_wm_base *wm_base;
static zwlr_layer_shell_v1 *layer_shell;
static zwlr_virtual_pointer_manager_v1 *pointer_manager;
// Only this manager is optional: main goes on without it, leaving keyboard null.
static zwp_virtual_keyboard_manager_v1 *keyboard_manager;
static zxdg_output_manager_v1 *output_manager;
static zwlr_virtual_pointer_v1 *pointer;
static zwp_virtual_keyboard_v1 *keyboard;

// One wl_output with its xdg_output and its logical place and size in layout coordinates; these
// stay zero until the xdg_output's events arrive.
struct layout_output {
    wl_output *output;
    zxdg_output_v1 *xdg;
    int32_t x, y, width, height;
};
// Outputs past most_outputs (8) are never bound.
static layout_output outputs[most_outputs];
static int output_total;

// clicks counts presses on the window; click_x and click_y are the surface-local place of the last
// one.
static int clicks;
static double click_x, click_y;

static uint32_t now_ms(void)
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // The value is cut to 32 bits, the width of the protocol's time arguments, and only ever
    // serves as an event timestamp.
    return (uint32_t)(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

// ---- pictures

static wl_buffer *solid_buffer(int32_t width, int32_t height, uint32_t colour)
{
    // 4 bytes per ARGB8888 pixel: a 640x480 window takes 1,228,800 bytes.
    size_t bytes = (size_t)width * (size_t)height * 4;
    int fd = memfd_create("moony-wayland-input", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, (off_t)bytes) != 0)
        return NULL;
    uint32_t *pixels = (uint32_t *)mmap(NULL, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED) {
        close(fd);
        return NULL;
    }
    for (size_t i = 0; i < bytes / 4; i++)
        pixels[i] = colour;
    // The memfd keeps the pixels after this unmap; the compositor reaches them through the fd.
    munmap(pixels, bytes);
    wl_shm_pool *pool = wl_shm_create_pool(shm, fd, (int32_t)bytes);
    wl_buffer *buffer = wl_shm_pool_create_buffer(pool, 0, width, height, width * 4,
                                                  WL_SHM_FORMAT_ARGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    return buffer;
}

// ---- the window beneath

static wl_surface *window_surface;
static xdg_surface *window_xdg;
static xdg_toplevel *window_toplevel;
static int32_t window_width = 640, window_height = 480;

static void on_window_configure(void *, xdg_surface *target, uint32_t serial)
{
    // Each configure gets a fresh buffer at the current size, so going full screen redraws at the
    // new size.
    xdg_surface_ack_configure(target, serial);
    wl_buffer *buffer = solid_buffer(window_width, window_height, 0xffa03030);
    wl_surface_attach(window_surface, buffer, 0, 0);
    wl_surface_damage_buffer(window_surface, 0, 0, window_width, window_height);
    wl_surface_commit(window_surface);
}

static const xdg_surface_listener window_xdg_listener = {on_window_configure};

// Within a configure sequence the toplevel's configure comes before the xdg_surface's, so the size
// kept here is the one on_window_configure draws.
static void on_toplevel_configure(void *, xdg_toplevel *, int32_t width, int32_t height, wl_array *)
{
    // A width or height of 0 leaves the choice to the client, so the previous size stays.
    if (width > 0 && height > 0) {
        window_width = width;
        window_height = height;
    }
}

static void on_toplevel_close(void *, xdg_toplevel *) {}

// wm_base is bound at version 1, so the later events that the NULL slots stand for are never sent.
static const xdg_toplevel_listener toplevel_listener = {on_toplevel_configure, on_toplevel_close,
                                                        NULL, NULL};

// Each call makes a new window and repoints the globals, so only the latest window's presses
// count.
static void make_window(int full_screen)
{
    window_surface = wl_compositor_create_surface(compositor);
    window_xdg = xdg_wm_base_get_xdg_surface(wm_base, window_surface);
    xdg_surface_add_listener(window_xdg, &window_xdg_listener, NULL);
    window_toplevel = xdg_surface_get_toplevel(window_xdg);
    xdg_toplevel_add_listener(window_toplevel, &toplevel_listener, NULL);
    xdg_toplevel_set_title(window_toplevel, "beneath");
    if (full_screen)
        xdg_toplevel_set_fullscreen(window_toplevel, NULL);
    // The commit carries no buffer; drawing waits for the first configure.
    wl_surface_commit(window_surface);
}

// The seat's pointer, for the window's clicks.
static double over_x, over_y;
// over is the surface under the seat's pointer, NULL after it leaves.
static wl_surface *over;

static void on_enter(void *, wl_pointer *, uint32_t, wl_surface *surface, wl_fixed_t x, wl_fixed_t y)
{
    over = surface;
    over_x = wl_fixed_to_double(x);
    over_y = wl_fixed_to_double(y);
}
static void on_leave(void *, wl_pointer *, uint32_t, wl_surface *) { over = NULL; }
static void on_motion(void *, wl_pointer *, uint32_t, wl_fixed_t x, wl_fixed_t y)
{
    over_x = wl_fixed_to_double(x);
    over_y = wl_fixed_to_double(y);
}
static void on_button(void *, wl_pointer *, uint32_t, uint32_t, uint32_t, uint32_t state)
{
    // Only presses count, so a click command adds one; presses on any other surface are ignored.
    if (over && over == window_surface && state == WL_POINTER_BUTTON_STATE_PRESSED) {
        clicks++;
        click_x = over_x;
        click_y = over_y;
    }
}
static void on_axis(void *, wl_pointer *, uint32_t, uint32_t, wl_fixed_t) {}
static void on_frame(void *, wl_pointer *) {}
static void on_axis_source(void *, wl_pointer *, uint32_t) {}
static void on_axis_stop(void *, wl_pointer *, uint32_t, uint32_t) {}
static void on_axis_discrete(void *, wl_pointer *, uint32_t, int32_t) {}

// The seat is bound at version 5, so the event that the NULL slot stands for is never sent.
static const wl_pointer_listener seat_pointer_listener = {
    on_enter, on_leave, on_motion, on_button, on_axis, on_frame, on_axis_source, on_axis_stop,
    on_axis_discrete, NULL};

static wl_pointer *seat_pointer;

static void on_capabilities(void *, wl_seat *, uint32_t capabilities)
{
    // The pointer is fetched once, even if capabilities are announced again.
    if ((capabilities & WL_SEAT_CAPABILITY_POINTER) && !seat_pointer) {
        seat_pointer = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(seat_pointer, &seat_pointer_listener, NULL);
    }
}
static void on_seat_name(void *, wl_seat *, const char *) {}
static const wl_seat_listener seat_listener = {on_capabilities, on_seat_name};

// ---- the panel

static wl_surface *panel_surface;
static zwlr_layer_surface_v1 *panel_layer;

// With the left and right anchors and width 0, the width here is the one the compositor chooses.
static void on_panel_configure(void *, zwlr_layer_surface_v1 *layer, uint32_t serial, uint32_t width,
                               uint32_t height)
{
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    wl_buffer *buffer = solid_buffer((int32_t)width, (int32_t)height, 0xff202020);
    wl_surface_attach(panel_surface, buffer, 0, 0);
    wl_surface_commit(panel_surface);
}
static void on_panel_closed(void *, zwlr_layer_surface_v1 *) {}
static const zwlr_layer_surface_v1_listener panel_listener = {on_panel_configure, on_panel_closed};

static void make_panel(int32_t height)
{
    panel_surface = wl_compositor_create_surface(compositor);
    panel_layer = zwlr_layer_shell_v1_get_layer_surface(layer_shell, panel_surface, NULL,
                                                        ZWLR_LAYER_SHELL_V1_LAYER_TOP, "panel");
    zwlr_layer_surface_v1_add_listener(panel_layer, &panel_listener, NULL);
    zwlr_layer_surface_v1_set_anchor(panel_layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP |
                                                      ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT |
                                                      ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
    // Width 0 asks to span the output between the left and right anchors; an exclusive zone equal
    // to the height reserves that strip along the top.
    zwlr_layer_surface_v1_set_size(panel_layer, 0, (uint32_t)height);
    zwlr_layer_surface_v1_set_exclusive_zone(panel_layer, height);
    wl_surface_commit(panel_surface);
}

// ---- the virtual devices

static void layout_extent(uint32_t *width, uint32_t *height)
{
    // The edges start at 1, so the extent is never zero before any output is described. Outputs
    // 1920x1080 at (0, 0) and 1280x1024 at (1920, 0) give 3200x1080.
    int32_t right = 1, bottom = 1;
    for (int i = 0; i < output_total; i++) {
        if (outputs[i].x + outputs[i].width > right)
            right = outputs[i].x + outputs[i].width;
        if (outputs[i].y + outputs[i].height > bottom)
            bottom = outputs[i].y + outputs[i].height;
    }
    *width = (uint32_t)right;
    *height = (uint32_t)bottom;
}

// The keyboard's layout: US, or French (AZERTY) with MOONY_INPUT_LAYOUT=fr.
static void make_keyboard(void)
{
    const char *layout = getenv("MOONY_INPUT_LAYOUT");
    int french = layout && strcmp(layout, "fr") == 0;
    char keymap[512];
    // The keycodes' aliases and the symbols both follow the chosen layout; the compositor compiles
    // this text.
    int length = snprintf(keymap, sizeof keymap,
                          "xkb_keymap {\n"
                          "  xkb_keycodes { include \"evdev+aliases(%s)\" };\n"
                          "  xkb_types { include \"complete\" };\n"
                          "  xkb_compat { include \"complete\" };\n"
                          "  xkb_symbols { include \"pc+%s+inet(evdev)\" };\n"
                          "};\n",
                          french ? "azerty" : "qwerty", french ? "fr" : "us");
    int fd = memfd_create("moony-wayland-keymap", MFD_CLOEXEC);
    // The size sent includes the ending zero, and a keymap cut short by snprintf (length 512 or
    // more) fails the size check.
    size_t size = (size_t)length + 1;  // with its ending zero
    // On any failure no keyboard is made, and key commands then answer "no virtual keyboard".
    if (length < 0 || size > sizeof keymap || fd < 0 || write(fd, keymap, size) != (ssize_t)size)
        return;
    keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(keyboard_manager, seat);
    zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, (uint32_t)size);
    close(fd);
}

static int key_code(const char *name)
{
    static const struct {
        const char *name;
        int code;  // evdev's
    } keys[] = {{"escape", 1}, {"return", 28}, {"up", 103}, {"down", 108}, {"space", 57},
                {"AD01", 16}, {"AC01", 30}};  // by place: q and a on US keys, a and q on French
    // Unknown names give -1, which sends run to "bad command".
    for (size_t i = 0; i < sizeof keys / sizeof keys[0]; i++)
        if (strcmp(name, keys[i].name) == 0)
            return keys[i].code;
    return -1;
}

static int button_code(const char *name)
{
    return strcmp(name, "left") == 0 ? button_left : strcmp(name, "right") == 0 ? button_right : -1;
}

// ---- the registry

static void on_logical_position(void *data, zxdg_output_v1 *, int32_t x, int32_t y)
{
    // data is the outputs slot that describe registered with the listener.
    layout_output *output = (layout_output *)data;
    output->x = x;
    output->y = y;
}
static void on_logical_size(void *data, zxdg_output_v1 *, int32_t width, int32_t height)
{
    layout_output *output = (layout_output *)data;
    output->width = width;
    output->height = height;
}
static void on_xdg_done(void *, zxdg_output_v1 *) {}
static void on_xdg_name(void *, zxdg_output_v1 *, const char *) {}
static void on_xdg_description(void *, zxdg_output_v1 *, const char *) {}
static const zxdg_output_v1_listener xdg_output_listener = {
    on_logical_position, on_logical_size, on_xdg_done, on_xdg_name, on_xdg_description};

// Outputs made later (swaymsg create_output) count too: the layout's extent is theirs.
static void describe(layout_output *output)
{
    // An output is described only once; one bound before the manager's global arrived is described
    // later by read_layout.
    if (output->xdg || !output_manager)
        return;
    output->xdg = zxdg_output_manager_v1_get_xdg_output(output_manager, output->output);
    zxdg_output_v1_add_listener(output->xdg, &xdg_output_listener, output);
}

static void add_output(wl_output *output)
{
    // The caller makes sure output_total is below most_outputs.
    outputs[output_total].output = output;
    describe(&outputs[output_total++]);
}

static void on_ping(void *, xdg_wm_base *base, uint32_t serial) { xdg_wm_base_pong(base, serial); }
static const xdg_wm_base_listener wm_base_listener = {on_ping};

static void on_global(void *, wl_registry *registry, uint32_t name, const char *interface, uint32_t)
{
    if (strcmp(interface, wl_compositor_interface.name) == 0)
        compositor = (wl_compositor *)wl_registry_bind(registry, name, &wl_compositor_interface, 4);
    else if (strcmp(interface, wl_shm_interface.name) == 0)
        shm = (wl_shm *)wl_registry_bind(registry, name, &wl_shm_interface, 1);
    else if (strcmp(interface, wl_seat_interface.name) == 0 && !seat)
        seat = (wl_seat *)wl_registry_bind(registry, name, &wl_seat_interface, 5);
    else if (strcmp(interface, xdg_wm_base_interface.name) == 0)
        wm_base = (xdg_wm_base *)wl_registry_bind(registry, name, &xdg_wm_base_interface, 1);
    else if (strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0)
        layer_shell = (zwlr_layer_shell_v1 *)wl_registry_bind(registry, name,
                                                              &zwlr_layer_shell_v1_interface, 1);
    else if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        pointer_manager = (zwlr_virtual_pointer_manager_v1 *)wl_registry_bind(
            registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
    else if (strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
        keyboard_manager = (zwp_virtual_keyboard_manager_v1 *)wl_registry_bind(
            registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1);
    else if (strcmp(interface, zxdg_output_manager_v1_interface.name) == 0)
        output_manager = (zxdg_output_manager_v1 *)wl_registry_bind(
            registry, name, &zxdg_output_manager_v1_interface, 2);
    else if (strcmp(interface, wl_output_interface.name) == 0 && output_total < most_outputs)
        add_output((wl_output *)wl_registry_bind(registry, name, &wl_output_interface, 1));
}
// Removed globals are ignored, so a removed output stays in the table and still counts in the
// extent.
static void on_global_remove(void *, wl_registry *, uint32_t) {}
static const wl_registry_listener registry_listener = {on_global, on_global_remove};

static void read_layout(void)
{
    // Outputs bound before the manager get their xdg_output here, and the round trip brings in
    // their positions and sizes.
    for (int i = 0; i < output_total; i++)
        describe(&outputs[i]);
    wl_display_roundtrip(display);
}

// ---- commands

static void answer(const char *text)
{
    // Flushing sends each answer at once, even when stdout is not a terminal and stdio would
    // otherwise buffer it.
    printf("%s\n", text);
    fflush(stdout);
}

static int run(char *line)
{
    char verb[32] = "", word[32] = "";
    double x = 0, y = 0;
    // A blank line leaves verb empty and ends in "bad command".
    sscanf(line, "%31s", verb);
    // Outputs made or changed since the last command, described before the layout is used.
    wl_display_roundtrip(display);
    // The first round trip brings in new output globals, whose binding asks for their xdg_output;
    // the second brings those outputs' logical positions and sizes.
    wl_display_roundtrip(display);
    if (strcmp(verb, "move") == 0 && sscanf(line, "%*s %lf %lf", &x, &y) == 2) {
        uint32_t width, height;
        layout_extent(&width, &height);
        // The point is given as a fraction of the layout's extent, so "move 100 200" on a
        // 3200x1080 layout sends 100/3200 and 200/1080, which is layout point (100, 200).
        zwlr_virtual_pointer_v1_motion_absolute(pointer, now_ms(), (uint32_t)x, (uint32_t)y, width, height);
        zwlr_virtual_pointer_v1_frame(pointer);
    } else if ((strcmp(verb, "down") == 0 || strcmp(verb, "up") == 0 || strcmp(verb, "click") == 0) &&
               sscanf(line, "%*s %31s", word) == 1 && button_code(word) >= 0) {
        int code = button_code(word);
        // down sends only the press, up only the release and click both, each in a frame of its
        // own.
        if (strcmp(verb, "up") != 0) {
            zwlr_virtual_pointer_v1_button(pointer, now_ms(), code, WL_POINTER_BUTTON_STATE_PRESSED);
            zwlr_virtual_pointer_v1_frame(pointer);
        }
        if (strcmp(verb, "down") != 0) {
            zwlr_virtual_pointer_v1_button(pointer, now_ms(), code, WL_POINTER_BUTTON_STATE_RELEASED);
            zwlr_virtual_pointer_v1_frame(pointer);
        }
    } else if (strcmp(verb, "key") == 0 && sscanf(line, "%*s %31s", word) == 1 && key_code(word) >= 0) {
        if (!keyboard) {
            answer("no virtual keyboard");
            return 1;
        }
        // A press and a release, with no modifier state sent.
        zwp_virtual_keyboard_v1_key(keyboard, now_ms(), (uint32_t)key_code(word), WL_KEYBOARD_KEY_STATE_PRESSED);
        zwp_virtual_keyboard_v1_key(keyboard, now_ms(), (uint32_t)key_code(word), WL_KEYBOARD_KEY_STATE_RELEASED);
    } else if (strcmp(verb, "window") == 0) {
        // Any word other than fullscreen gives an ordinary window.
        make_window(sscanf(line, "%*s %31s", word) == 1 && strcmp(word, "fullscreen") == 0);
    } else if (strcmp(verb, "clicks") == 0) {
        // The extra round trip makes sure presses from a click just sent have arrived; this answer
        // stands in for "ok".
        wl_display_roundtrip(display);
        char text[96];
        // The place is cut to whole pixels; before any press it reads 0 0 0.
        snprintf(text, sizeof text, "%d %d %d", clicks, (int)click_x, (int)click_y);
        answer(text);
        return 1;
    } else if (strcmp(verb, "panel") == 0 && sscanf(line, "%*s %lf", &y) == 1) {
        // The height is read as a number and cut to an integer.
        make_panel((int32_t)y);
    } else if (strcmp(verb, "quit") == 0) {
        // quit gets no answer; main disconnects.
        return 0;
    } else {
        answer("bad command");
        return 1;
    }
    wl_display_roundtrip(display);
    // The first round trip gets the compositor to handle the requests and deliver any configures;
    // the second makes sure the commits that those configures' handlers made are handled too.
    wl_display_roundtrip(display);
    answer("ok");
    return 1;
}

int main(void)
{
    display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "moony-wayland-input: no Wayland display\n");
        return 1;
    }
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    wl_display_roundtrip(display);
    if (!compositor || !shm || !seat || !wm_base || !layer_shell || !pointer_manager || !output_manager) {
        fprintf(stderr, "moony-wayland-input: the compositor lacks a protocol this needs\n");
        return 1;
    }
    // Pings are answered with pongs, so the compositor keeps treating the client as responsive.
    xdg_wm_base_add_listener(wm_base, &wm_base_listener, NULL);
    wl_seat_add_listener(seat, &seat_listener, NULL);
    // The layout is read before the pointer is made, so that the first move already has an extent.
    read_layout();
    pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(pointer_manager, seat);
    if (keyboard_manager)
        make_keyboard();
    // This round trip makes sure the virtual devices exist before "ready" is printed.
    wl_display_roundtrip(display);
    answer("ready");
    char line[256];
    // The loop ends at end of input or at quit.
    while (fgets(line, sizeof line, stdin))
        if (!run(line))
            break;
    wl_display_disconnect(display);
    return 0;
}
