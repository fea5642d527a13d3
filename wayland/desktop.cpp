// The Wayland connection: the registry's globals, the outputs and their descriptions, the
// work area probe, and the seam's monitor reading.
#include "wayland/desktop.h"

#include <stdio.h>
#include <string.h>

#include "behaviour/engine.h"
#include "behaviour/platform.h"
#include "behaviour/settings_values.h"

// The registry proxy from open_desktop; on_global and bind_seat bind every global through it.
static wl_registry *registry;
static uint32_t seat_global;  // the first seat's registry name, bound by bind_seat
// The seat's version, capped at 5 by on_global, which bind_seat uses when it finally binds.
static uint32_t seat_version;
// Null when the compositor offers no xdg-output; outputs then keep a layout place of 0, 0 and take
// their size from the mode over the scale.
static zxdg_output_manager_v1 *output_manager;
static desktop_output outputs[max_monitors];  // slots in announcement order, gaps closed
// Slots 0 to outputs_used - 1 are filled, ready or not; output_count and output_at skip those not
// ready.
static int outputs_used;
// May be null; each caller checks it first.
static void (*outputs_changed)(void);

// ---- outputs

static void output_described(desktop_output *output)
{
    // Set again on every later done, so the handler runs for each change of a known output, not
    // only for its first description.
    output->ready = 1;
    if (outputs_changed)
        outputs_changed();
}

static void on_geometry(void *, wl_output *, int32_t, int32_t, int32_t, int32_t, int32_t,
                        const char *, const char *, int32_t)
{
    // wlroots reports 0, 0 here: the place in the layout comes from xdg-output.
}

static void on_mode(void *data, wl_output *, uint32_t flags, int32_t width, int32_t height, int32_t)
{
    desktop_output *output = (desktop_output *)data;
    // Only the current mode counts; other modes the compositor lists are ignored.
    if (flags & WL_OUTPUT_MODE_CURRENT) {
        output->mode_width = width;
        output->mode_height = height;
    }
}

static void on_output_done(void *data, wl_output *) { output_described((desktop_output *)data); }

// A factor below 1 counts as 1, so the divisions by the scale in output_screen_rect never divide
// by zero.
static void on_scale(void *data, wl_output *, int32_t factor)
{
    ((desktop_output *)data)->scale = factor >= 1 ? factor : 1;
}

// The last two events, name and description, come from version 4; outputs are bound at version 3
// at most, so they are never sent.
static const wl_output_listener output_listener = {on_geometry, on_mode, on_output_done, on_scale,
                                                   NULL, NULL};

static void on_logical_position(void *data, zxdg_output_v1 *, int32_t x, int32_t y)
{
    desktop_output *output = (desktop_output *)data;
    output->x = x;
    output->y = y;
}

static void on_logical_size(void *data, zxdg_output_v1 *, int32_t width, int32_t height)
{
    desktop_output *output = (desktop_output *)data;
    output->width = width;
    output->height = height;
}

// Before version 3 xdg-output ends a description itself; from 3 on wl_output.done does.
static void on_xdg_done(void *data, zxdg_output_v1 *xdg_output)
{
    // Version 3 is the most asked for, so each change is ended once, by one of the two protocols.
    if (zxdg_output_v1_get_version(xdg_output) < 3)
        output_described((desktop_output *)data);
}

// Ignored, but the listener needs a function for each event.
static void on_xdg_name(void *, zxdg_output_v1 *, const char *) {}
static void on_xdg_description(void *, zxdg_output_v1 *, const char *) {}

static const zxdg_output_v1_listener xdg_output_listener = {
    on_logical_position, on_logical_size, on_xdg_done, on_xdg_name, on_xdg_description};

// Does nothing for an output that already has its xdg_output, so both add_output and the manager's
// late arrival in on_global can call it.
static void describe_output(desktop_output *output)
{
    if (output_manager && !output->xdg_output) {
        output->xdg_output = zxdg_output_manager_v1_get_xdg_output(output_manager, output->output);
        zxdg_output_v1_add_listener(output->xdg_output, &xdg_output_listener, output);
    }
}

static void add_output(uint32_t global, uint32_t version)
{
    // Outputs past max_monitors are dropped; their names never match in remove_output, so their
    // removal is ignored.
    if (outputs_used >= max_monitors)
        return;
    desktop_output *output = &outputs[outputs_used++];
    memset(output, 0, sizeof *output);
    output->global = global;
    output->scale = 1;
    // Capped at 3 so that wl_output_release exists on the proxy whenever the compositor offers it.
    output->output = (wl_output *)wl_registry_bind(registry, global, &wl_output_interface,
                                                   version < 3 ? version : 3);
    wl_output_add_listener(output->output, &output_listener, output);
    describe_output(output);
}

static void remove_output(uint32_t global)
{
    for (int i = 0; i < outputs_used; i++) {
        if (outputs[i].global != global)
            continue;
        if (outputs[i].xdg_output)
            zxdg_output_v1_destroy(outputs[i].xdg_output);
        // From version 3 release tells the compositor the object is done; older versions only have
        // the client-side destroy.
        if (wl_output_get_version(outputs[i].output) >= 3)
            wl_output_release(outputs[i].output);
        else
            wl_output_destroy(outputs[i].output);
        // The listeners hold the slots' addresses: the later ones are described again.
        for (int k = i; k + 1 < outputs_used; k++) {
            // For example, removing slot 1 of 3 copies slot 2 into slot 1 and points both of its
            // proxies' user data at slot 1.
            outputs[k] = outputs[k + 1];
            wl_proxy_set_user_data((wl_proxy *)outputs[k].output, &outputs[k]);
            if (outputs[k].xdg_output)
                wl_proxy_set_user_data((wl_proxy *)outputs[k].xdg_output, &outputs[k]);
        }
        outputs_used--;
        // Runs even when the removed output was never ready.
        if (outputs_changed)
            outputs_changed();
        // A global that is not an output, such as a seat, matches no slot and calls no handler.
        return;
    }
}

int output_count(void)
{
    // For slots [ready, not ready, ready] this is 2, and output_at(1) returns the third slot.
    int count = 0;
    for (int i = 0; i < outputs_used; i++)
        count += outputs[i].ready;
    return count;
}

desktop_output *output_at(int index)
{
    for (int i = 0; i < outputs_used; i++)
        if (outputs[i].ready && index-- == 0)
            return &outputs[i];
    return NULL;
}

desktop_output *output_of(wl_output *output)
{
    // Searches all filled slots, ready or not.
    for (int i = 0; i < outputs_used; i++)
        if (outputs[i].output == output)
            return &outputs[i];
    return NULL;
}

// For example, xdg-output 1920x1080 at 1920, 0 with scale 2 gives {3840, 0, 3840, 2160}.
screen_rect output_screen_rect(const desktop_output *output)
{
    int32_t width = output->width, height = output->height;
    if (width <= 0 || height <= 0) {  // no xdg-output: the mode over the scale
        // The division truncates: a mode of 2561 wide at scale 2 gives 1280, then 2560.
        width = output->mode_width / output->scale;
        height = output->mode_height / output->scale;
    }
    screen_rect rect = {output->x * output->scale, output->y * output->scale,
                        width * output->scale, height * output->scale};
    return rect;
}

void set_outputs_changed_handler(void (*handler)(void)) { outputs_changed = handler; }

void report_outputs_changed(void)
{
    if (outputs_changed)
        outputs_changed();
}

desktop_output *cat_output(const wayland_cat *cat)
{
    // Only ready outputs are searched; the fallback is null when none is ready.
    for (int i = 0; i < output_count(); i++)
        if (output_at(i)->global == cat->output_global)
            return output_at(i);
    return output_at(0);
}

uint32_t pet_layer(void)
{
    // The opposite of the setting's name: 0 gives overlay, any other value gives top.
    return current_settings.full_screen == 0 ? ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY
                                             : ZWLR_LAYER_SHELL_V1_LAYER_TOP;
}

// ---- the work area

struct area_probe {
    uint32_t width;
    uint32_t height;
    // 0 until the compositor answers.
    int answered;  // 1 configured, -1 closed
};

static void on_probe_configure(void *data, zwlr_layer_surface_v1 *surface, uint32_t serial,
                               uint32_t width, uint32_t height)
{
    area_probe *probe = (area_probe *)data;
    probe->width = width;
    probe->height = height;
    probe->answered = 1;
    // Every configure has to be acknowledged, even though this surface is never drawn.
    zwlr_layer_surface_v1_ack_configure(surface, serial);
}

static void on_probe_closed(void *data, zwlr_layer_surface_v1 *) { ((area_probe *)data)->answered = -1; }

static const zwlr_layer_surface_v1_listener probe_listener = {on_probe_configure, on_probe_closed};

// A surface anchored to all four edges, sized by the compositor and keeping off reserved
// zones, is told the size of the work area; it never gets a buffer, so it never shows.
screen_rect output_work_area(desktop_output *output)
{
    screen_rect whole = output_screen_rect(output);
    if (!wayland.layer_shell)
        return whole;
    // The listener points at this stack probe; the layer surface is destroyed before the function
    // returns, so nothing uses that pointer after it.
    area_probe probe = {0, 0, 0};
    wl_surface *surface = wl_compositor_create_surface(wayland.compositor);
    zwlr_layer_surface_v1 *layer = zwlr_layer_shell_v1_get_layer_surface(
        wayland.layer_shell, surface, output->output, pet_layer(), "moony-paws-work-area");
    zwlr_layer_surface_v1_add_listener(layer, &probe_listener, &probe);
    zwlr_layer_surface_v1_set_anchor(layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP |
                                                ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                                ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT |
                                                ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
    // A size of 0 with opposite edges anchored lets the compositor choose the size, filling the
    // space between those edges.
    zwlr_layer_surface_v1_set_size(layer, 0, 0);
    // Zone 0 keeps the surface off others' reserved zones without reserving one of its own.
    zwlr_layer_surface_v1_set_exclusive_zone(layer, 0);
    // The first commit, with no buffer, is what asks the compositor for a configure.
    wl_surface_commit(surface);
    // At most four roundtrips; an unanswered probe or a broken connection falls back to the whole
    // output.
    for (int tries = 0; !probe.answered && tries < 4; tries++)
        if (wl_display_roundtrip(wayland.display) < 0)
            break;
    zwlr_layer_surface_v1_destroy(layer);
    wl_surface_destroy(surface);
    if (probe.answered != 1 || probe.width == 0 || probe.height == 0)
        return whole;
    // For example, a probe of 1920x1050 at scale 2 gives 3840x2100 at the output's left and top,
    // clipped to the output's size.
    screen_rect area = {whole.left, whole.top, (int32_t)probe.width * output->scale,
                        (int32_t)probe.height * output->scale};
    if (area.width > whole.width)
        area.width = whole.width;
    if (area.height > whole.height)
        area.height = whole.height;
    return area;
}

screen_rect primary_monitor(void)
{
    screen_rect none = {0, 0, 0, 0};
    desktop_output *first = output_at(0);
    return first ? output_screen_rect(first) : none;
}

// ---- the seam

int platform_read_monitors(screen_rect *monitors, int max_count, int work_area)
{
    int count = 0;
    // Stops at max_count or at the first index with no ready output, whichever comes first.
    for (desktop_output *output; count < max_count && (output = output_at(count)); count++)
        monitors[count] = work_area ? output_work_area(output) : output_screen_rect(output);
    return count;
}

// A scale of 2 is a DPI of 192: the Scale rule then makes the sprite pixels 2 by 2.
int32_t platform_monitor_dpi(int index)
{
    desktop_output *output = output_at(index);
    // The DPI is base_dpi times the output's scale; an index with no ready output gets base_dpi.
    return output ? base_dpi * output->scale : base_dpi;
}

// ---- the registry

static void on_ping(void *, xdg_wm_base *base, uint32_t serial) { xdg_wm_base_pong(base, serial); }

static const xdg_wm_base_listener wm_base_listener = {on_ping};

static uint32_t at_most(uint32_t offered, uint32_t wanted) { return offered < wanted ? offered : wanted; }

static void on_global(void *, wl_registry *, uint32_t global, const char *interface, uint32_t version)
{
    // Each version is capped at the most the program uses.
    if (strcmp(interface, wl_compositor_interface.name) == 0) {
        wayland.compositor = (wl_compositor *)wl_registry_bind(registry, global, &wl_compositor_interface,
                                                       at_most(version, 4));
    } else if (strcmp(interface, wl_shm_interface.name) == 0) {
        wayland.shm = (wl_shm *)wl_registry_bind(registry, global, &wl_shm_interface, 1);
    } else if (strcmp(interface, wl_seat_interface.name) == 0 && !seat_global) {
        seat_global = global;
        seat_version = at_most(version, 5);
    } else if (strcmp(interface, wl_output_interface.name) == 0) {
        // Outputs are bound at once, so their first descriptions arrive in open_desktop's second
        // roundtrip.
        add_output(global, version);
    } else if (strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0) {
        wayland.layer_shell = (zwlr_layer_shell_v1 *)wl_registry_bind(
            registry, global, &zwlr_layer_shell_v1_interface, at_most(version, 2));
    } else if (strcmp(interface, xdg_wm_base_interface.name) == 0) {
        wayland.wm_base = (xdg_wm_base *)wl_registry_bind(registry, global, &xdg_wm_base_interface, 1);
        xdg_wm_base_add_listener(wayland.wm_base, &wm_base_listener, NULL);
    } else if (strcmp(interface, zxdg_output_manager_v1_interface.name) == 0) {
        output_manager = (zxdg_output_manager_v1 *)wl_registry_bind(
            registry, global, &zxdg_output_manager_v1_interface, at_most(version, 3));
        // Outputs announced before the manager get their xdg_output now.
        for (int i = 0; i < outputs_used; i++)
            describe_output(&outputs[i]);
    } else if (strcmp(interface, ext_idle_notifier_v1_interface.name) == 0) {
        wayland.idle_notifier = (ext_idle_notifier_v1 *)wl_registry_bind(
            registry, global, &ext_idle_notifier_v1_interface, 1);
    } else if (strcmp(interface, org_kde_kwin_idle_interface.name) == 0) {
        wayland.kde_idle = (org_kde_kwin_idle *)wl_registry_bind(registry, global,
                                                                 &org_kde_kwin_idle_interface, 1);
    } else if (strcmp(interface, zwp_relative_pointer_manager_v1_interface.name) == 0) {
        wayland.relative_pointers = (zwp_relative_pointer_manager_v1 *)wl_registry_bind(
            registry, global, &zwp_relative_pointer_manager_v1_interface, 1);
    }
}

// Every removed global comes here; remove_output ignores names that are not among the outputs.
static void on_global_remove(void *, wl_registry *, uint32_t global) { remove_output(global); }

static const wl_registry_listener registry_listener = {on_global, on_global_remove};

// Bound only once its listener is there: the seat tells its devices right after the bind.
wl_seat *bind_seat(const wl_seat_listener *listener)
{
    // A repeated call returns the seat already bound; with no seat announced it returns null.
    if (wayland.seat || !seat_global)
        return wayland.seat;
    wayland.seat = (wl_seat *)wl_registry_bind(registry, seat_global, &wl_seat_interface, seat_version);
    wl_seat_add_listener(wayland.seat, listener, NULL);
    return wayland.seat;
}

int open_desktop(void)
{
    wayland.display = wl_display_connect(NULL);
    if (!wayland.display)
        return 0;
    registry = wl_display_get_registry(wayland.display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    // The globals, then the outputs' descriptions they asked for.
    wl_display_roundtrip(wayland.display);
    wl_display_roundtrip(wayland.display);
    return 1;
}

void close_desktop(void)
{
    if (!wayland.display)
        return;
    wl_display_disconnect(wayland.display);
    // Cleared so that a second call returns early.
    wayland.display = NULL;
}
