// The seat's pointer and keyboard, the program's loop and the one tick of all the cats, and
// the engine's pointer calls. A press on a cat holds the pointer for it until the release (the
// compositor's implicit grab), so the drag needs no grab of its own. Where the pointer is
// while the pet is carried follows whichever moves the compositor sends, relative ones or
// wl_pointer.motion, group by group (wayland/held_pointer.h), and the surface moves with
// every group.
//
// The loop is linux_common/event_loop's: the program's own until the first box or dialog,
// FLTK's from then on.
#include "wayland/pet_events.h"

#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include "behaviour/engine.h"
#include "behaviour/platform.h"
#include "linux_common/event_loop.h"
#include "wayland/desktop.h"
#include "wayland/desktop_events.h"
#include "wayland/held_pointer.h"
#include "wayland/menu.h"
#include "wayland/pet_window.h"
#include "wayland/program.h"

enum {
    double_click_time = 500,
    double_click_distance = 4,
    button_left = 0x110,  // evdev's BTN_LEFT and BTN_RIGHT
    button_right = 0x111,
};

static wl_pointer *pointer;
static wl_keyboard *keyboard;
static zwp_relative_pointer_v1 *relative;
static int pointer_frames;           // the seat groups the pointer's events by wl_pointer.frame
static wl_surface *pointer_surface;  // the surface the pointer is over, or none
static uint32_t enter_serial;
static double local_x, local_y;      // the pointer in that surface's units
static held_pointer held;            // while carried: the pointer in its world's screen pixels
static wayland_cat *held_cat;        // the cat the last left press grabbed, while held
static uint32_t last_press_time;
static double last_press_x = -1000, last_press_y = -1000;

void platform_quit(void) { wayland.quit = 1; }

// ---- the engine's pointer calls

void platform_grab_pointer(pet_state_record *) {}  // the press's implicit grab holds it already

void platform_release_pointer(pet_state_record *pet) { drop_carrier(cat_of(pet)); }

void platform_show_drag_cursor(pet_state_record *pet, int held)
{
    if (pointer && cat_of_surface(pointer_surface) == cat_of(pet))
        set_pet_cursor(pointer, enter_serial, held);
}

// The held pointer as the cat's pointer, in the engine's units.
static void drag_to_held(wayland_cat *cat)
{
    pet_view_record view = pet_view(cat->pet);
    drag_pet(cat->pet, logical_pointer(cat->pet, (int32_t)held.x - view.x),
             logical_pointer(cat->pet, (int32_t)held.y - view.y));
}

// Over another output, the cat becomes that output's and is placed under the pointer.
void platform_drag_moved(pet_state_record *pet, int32_t old_x, int32_t old_y)
{
    static int again;  // the repeated step below, which stays on the new output
    wayland_cat *cat = cat_of(pet);
    int32_t scale = cat_output_scale(cat);
    if (follow_pointer_output(cat, held.x / scale, held.y / scale)) {
        if (!again) {
            again = 1;
            drag_to_held(cat);
            again = 0;
        }
        return;
    }
    const pet_world *world = pet_world_of(pet);
    pet_view_record view = pet_view(pet);
    if (view.x != world_to_screen_x(world, old_x) || view.y != world_to_screen_y(world, old_y))
        show_carried_move(cat);
}

// ---- the loop and the tick

static void on_tick(void *)
{
    loop_repeat_timeout(wayland.tick_ms / 1000.0, on_tick, NULL);
    if (!wayland.quit)
        tick_pets(&wayland.group);
}

int platform_start_timer(int32_t milliseconds)
{
    wayland.tick_ms = milliseconds;
    loop_add_timeout(milliseconds / 1000.0, on_tick, NULL);
    return 1;
}

void platform_stop_timer(void) { loop_remove_timeout(on_tick, NULL); }

// The loop's poll said the connection has input: read at once (wl_display_dispatch would
// poll the socket once more), then handled. Events already queued are handled first; the
// socket, still readable, is read on the next turn.
static void read_connection(int fd, void *)
{
    wl_display *display = wayland.display;
    int failed = wl_display_prepare_read(display) != 0
                     ? wl_display_dispatch_pending(display) < 0
                     : wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0;
    if (failed) {
        loop_remove_fd(fd);
        wayland.quit = 1;  // the compositor is gone
    }
}

// Before the loop waits: events already read are handled, and requests made are sent.
static void before_wait(void *)
{
    wl_display_dispatch_pending(wayland.display);
    wl_display_flush(wayland.display);
}

void run_pet_loop(void)
{
    loop_add_fd(wl_display_get_fd(wayland.display), read_connection, NULL);
    loop_add_check(before_wait, NULL);
    while (!wayland.quit)
        loop_wait();
}

// ---- carrying

// The held pointer kept on the layout: the compositor's pointer stops at its edges, the
// relative moves do not.
static void keep_on_layout(wayland_cat *cat)
{
    int32_t scale = cat_output_scale(cat);
    desktop_output *output = output_at_point(held.x / scale, held.y / scale);
    if (!output)
        return;
    screen_rect rect = output_screen_rect(output);
    double left = (double)rect.left / output->scale * scale;
    double top = (double)rect.top / output->scale * scale;
    double right = left + (double)rect.width / output->scale * scale - 1;
    double bottom = top + (double)rect.height / output->scale * scale - 1;
    held.x = held.x < left ? left : held.x > right ? right : held.x;
    held.y = held.y < top ? top : held.y > bottom ? bottom : held.y;
}

// The held cat, or none when no cat is held now.
static wayland_cat *carried(void)
{
    return held_cat && held_cat->pet && pet_view(held_cat->pet).held ? held_cat : NULL;
}

// The end of a group of moves: wl_pointer.frame, or each move where the seat is older.
static void drag_at_frame(wayland_cat *cat)
{
    if (!held_frame(&held))
        return;
    keep_on_layout(cat);
    drag_to_held(cat);
}

static void on_relative_motion(void *, zwp_relative_pointer_v1 *, uint32_t, uint32_t,
                               wl_fixed_t dx, wl_fixed_t dy, wl_fixed_t, wl_fixed_t)
{
    wayland_cat *cat = carried();
    if (!cat)
        return;
    int32_t scale = cat_output_scale(cat);
    held_relative(&held, wl_fixed_to_double(dx) * scale, wl_fixed_to_double(dy) * scale);
    if (!pointer_frames)
        drag_at_frame(cat);
}

static const zwp_relative_pointer_v1_listener relative_listener = {on_relative_motion};

// ---- the pointer

static void on_enter(void *, wl_pointer *, uint32_t serial, wl_surface *surface, wl_fixed_t x,
                     wl_fixed_t y)
{
    pointer_surface = surface;
    enter_serial = serial;
    local_x = wl_fixed_to_double(x);
    local_y = wl_fixed_to_double(y);
    wayland_cat *cat = cat_of_surface(surface);
    if (is_menu_surface(surface))
        menu_pointer_enter(pointer, serial, local_x, local_y);
    else if (cat)
        set_pet_cursor(pointer, serial, pet_view(cat->pet).held);
}

static void on_leave(void *, wl_pointer *, uint32_t, wl_surface *surface)
{
    if (is_menu_surface(surface))
        menu_pointer_leave();
    pointer_surface = NULL;
}

static void on_motion(void *, wl_pointer *, uint32_t, wl_fixed_t x, wl_fixed_t y)
{
    local_x = wl_fixed_to_double(x);
    local_y = wl_fixed_to_double(y);
    if (is_menu_surface(pointer_surface)) {
        menu_pointer_motion(local_x, local_y);
        return;
    }
    wayland_cat *cat = carried();
    if (!cat || cat_of_surface(pointer_surface) != cat)
        return;
    // The protocol's meaning: units from where the surface is now.
    int32_t scale = cat_output_scale(cat);
    pet_view_record view = pet_view(cat->pet);
    held_motion(&held, view.x + local_x * scale, view.y + local_y * scale);
    if (!pointer_frames)
        drag_at_frame(cat);
}

static void on_press(wayland_cat *cat, uint32_t serial, uint32_t time, uint32_t button)
{
    if (menu_open()) {
        close_pet_menu();  // the compositor's popup grab lets our own surfaces have clicks
        return;
    }
    if (carried())
        return;  // a press while a cat is held changes nothing
    if (button == button_right) {
        open_pet_menu(cat, serial, local_x, local_y);
        return;
    }
    if (button != button_left)
        return;
    int32_t scale = cat_output_scale(cat);
    double x = local_x * scale, y = local_y * scale;
    int double_click = time - last_press_time < double_click_time &&
                       abs((int)(x - last_press_x)) <= double_click_distance &&
                       abs((int)(y - last_press_y)) <= double_click_distance;
    if (double_click) {
        last_press_time = 0;
        last_press_x = last_press_y = -1000;
        open_pet_menu(cat, serial, local_x, local_y);
        return;
    }
    last_press_time = time;
    last_press_x = x;
    last_press_y = y;
    pet_view_record view = pet_view(cat->pet);
    held_start(&held, view.x + x, view.y + y);
    held_cat = cat;
    grab_pet(cat->pet, logical_pointer(cat->pet, (int32_t)x), logical_pointer(cat->pet, (int32_t)y));
}

static void on_button(void *, wl_pointer *, uint32_t serial, uint32_t time, uint32_t button,
                      uint32_t state)
{
    if (is_menu_surface(pointer_surface)) {
        menu_pointer_button(button, state == WL_POINTER_BUTTON_STATE_PRESSED);
        return;
    }
    wayland_cat *cat = cat_of_surface(pointer_surface);
    if (!cat)
        return;
    if (carried())
        drag_at_frame(carried());  // the moves before the button in its group come first
    if (state == WL_POINTER_BUTTON_STATE_PRESSED)
        on_press(cat, serial, time, button);
    else if (button == button_left && carried() == cat)
        release_pet(cat->pet);
}

static void on_axis(void *, wl_pointer *, uint32_t, uint32_t, wl_fixed_t) {}
static void on_frame(void *, wl_pointer *)
{
    if (carried())
        drag_at_frame(carried());
}
static void on_axis_source(void *, wl_pointer *, uint32_t) {}
static void on_axis_stop(void *, wl_pointer *, uint32_t, uint32_t) {}
static void on_axis_discrete(void *, wl_pointer *, uint32_t, int32_t) {}

static const wl_pointer_listener pointer_listener = {on_enter, on_leave, on_motion, on_button,
                                                     on_axis, on_frame, on_axis_source,
                                                     on_axis_stop, on_axis_discrete, NULL};

// ---- the keyboard: only the menu's keys, by their evdev codes (its letters by the keymap)

static void on_keymap(void *, wl_keyboard *, uint32_t format, int32_t fd, uint32_t size)
{
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
        void *text = mmap(NULL, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (text != MAP_FAILED) {
            menu_read_keymap((const char *)text, size);
            munmap(text, size);
        }
    }
    close(fd);
}
static void on_key_enter(void *, wl_keyboard *, uint32_t, wl_surface *, wl_array *) {}
static void on_key_leave(void *, wl_keyboard *, uint32_t, wl_surface *) {}

static void on_key(void *, wl_keyboard *, uint32_t, uint32_t, uint32_t key, uint32_t state)
{
    if (menu_open() && state == WL_KEYBOARD_KEY_STATE_PRESSED)
        menu_key(key);
}

static void on_modifiers(void *, wl_keyboard *, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}
static void on_repeat_info(void *, wl_keyboard *, int32_t, int32_t) {}

static const wl_keyboard_listener keyboard_listener = {on_keymap, on_key_enter, on_key_leave,
                                                       on_key, on_modifiers, on_repeat_info};

// ---- the seat

static void on_capabilities(void *, wl_seat *, uint32_t capabilities)
{
    int has_pointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
    int has_keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    if (has_pointer && !pointer) {
        pointer = wl_seat_get_pointer(wayland.seat);
        wl_pointer_add_listener(pointer, &pointer_listener, NULL);
        pointer_frames = wl_pointer_get_version(pointer) >= WL_POINTER_FRAME_SINCE_VERSION;
        if (wayland.relative_pointers) {
            relative = zwp_relative_pointer_manager_v1_get_relative_pointer(wayland.relative_pointers, pointer);
            zwp_relative_pointer_v1_add_listener(relative, &relative_listener, NULL);
        }
    } else if (!has_pointer && pointer) {
        if (relative)
            zwp_relative_pointer_v1_destroy(relative);
        relative = NULL;
        wl_pointer_release(pointer);
        pointer = NULL;
        pointer_surface = NULL;
    }
    if (has_keyboard && !keyboard) {
        keyboard = wl_seat_get_keyboard(wayland.seat);
        wl_keyboard_add_listener(keyboard, &keyboard_listener, NULL);
    } else if (!has_keyboard && keyboard) {
        wl_keyboard_release(keyboard);
        keyboard = NULL;
    }
}

static void on_seat_name(void *, wl_seat *, const char *) {}

static const wl_seat_listener seat_listener = {on_capabilities, on_seat_name};

void start_pet_events(void)
{
    bind_seat(&seat_listener);
    platform_start_timer(wayland.group.tick_interval);
    start_desktop_watch();
}
