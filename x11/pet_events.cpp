// The cat windows' events, read by the program itself until FLTK has the display and then
// taken from FLTK's loop before FLTK sees them, and the one tick of all the cats on the
// loop's timeout. Also the engine's platform calls about the pointer: the grab, the drag
// cursor and the carried cat's move.
#include "x11/pet_events.h"

#include <stdlib.h>

#include "behaviour/engine.h"
#include "behaviour/platform.h"
#include "behaviour/settings_values.h"
#include "linux_common/event_loop.h"
#include "x11/desktop.h"
#include "x11/desktop_events.h"
#include "x11/pet_window.h"
#include "x11/pet_tray.h"
#include "x11/plain_menu.h"
#include "x11/program.h"
#include "x11/screen_watch.h"
#include "x11/toolkit.h"

enum { double_click_time = 500, double_click_distance = 4 };

// The one pointer: what it last did, whichever cat it was on.
static Time last_press_time;
static Window last_press_window;
static int last_press_x = -1000;
static int last_press_y = -1000;
static int last_root_x;  // the pointer on the screen at the last press or motion
static int last_root_y;

// The menu: whose it is, a right press on a cat while it was up (at asked_x, _y), and the
// button whose press opened it until that button comes up, where the press was.
static x11_cat *menu_cat;
static x11_cat *asked_cat;
static int asked_x;
static int asked_y;
static int opening_release;
static int opening_x;
static int opening_y;

void platform_quit(void) { x11.quit = 1; }

// ---- the engine's platform calls

void platform_grab_pointer(pet_state_record *pet)
{
    XGrabPointer(x11.display, cat_of(pet)->window, False,
                 ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                 GrabModeAsync, None, None, CurrentTime);
}

void platform_release_pointer(pet_state_record *)
{
    XUngrabPointer(x11.display, CurrentTime);
    XFlush(x11.display);
}

void platform_show_drag_cursor(pet_state_record *pet, int held)
{
    set_pet_cursor(cat_of(pet), held);
}

// The pointer at a root position, in the engine's units: from the root position, as an
// event's window position may predate our last move.
static void drag_to(pet_state_record *pet, int root_x, int root_y)
{
    pet_view_record view = pet_view(pet);
    drag_pet(pet, logical_pointer(pet, root_x - view.x), logical_pointer(pet, root_y - view.y));
}

// Nearest another monitor, the cat becomes that monitor's and is placed inside it there.
void platform_drag_moved(pet_state_record *pet, int32_t old_x, int32_t old_y)
{
    static int again;  // the repeated step below, which stays on the new monitor
    x11_cat *cat = cat_of(pet);
    if (follow_pointer_monitor(cat, last_root_x, last_root_y)) {
        // The cat came in at the new monitor's edge; the same pointer position, taken again
        // in the new world, puts it under the pointer there.
        if (!again) {
            again = 1;
            drag_to(pet, last_root_x, last_root_y);
            again = 0;
        }
        return;
    }
    const pet_world *world = pet_world_of(pet);
    show_carried_move(cat, world_to_screen_x(world, old_x), world_to_screen_y(world, old_y));
}

// ---- the tick

// 1 when the cat's window overlaps another cat's.
static int overlaps_a_cat(const x11_cat *cat)
{
    pet_view_record a = pet_view(cat->pet);
    for (int k = 0; k < x11.group.count; k++) {
        const x11_cat *other = &x11.cats[k];
        if (other == cat)
            continue;
        pet_view_record b = pet_view(other->pet);
        if (a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
            b.y < a.y + a.height)
            return 1;
    }
    return 0;
}

// Back above what covers it; a cat over another waits until they part, so that two cats
// do not take turns on top at every tick.
static void raise_obscured_cats(void)
{
    for (int k = 0; k < x11.group.count; k++) {
        x11_cat *cat = &x11.cats[k];
        if (!cat->obscured || (x11.group.count > 1 && overlaps_a_cat(cat)))
            continue;
        raise_pet_window(cat);
        cat->obscured = 0;
    }
}

static void on_tick(void *)
{
    loop_repeat_timeout(x11.tick_seconds, on_tick, 0);
    if (x11.quit)
        return;
    if (!x11.menu_showing)
        raise_obscured_cats();
    tick_pets(&x11.group);
    screen_watch_tick();
}

int platform_start_timer(int32_t milliseconds)
{
    x11.tick_seconds = milliseconds / 1000.0;
    loop_add_timeout(x11.tick_seconds, on_tick, 0);
    return 1;
}

void platform_stop_timer(void) { loop_remove_timeout(on_tick, 0); }

// ---- the pointer

// The release of the press that opened the menu, where the press was: the menu's corner
// lies under it, and FLTK, which never saw the press, would take a release on its window
// for the end of a drag through the menu and close it at once.
static int opening_release_of(const XButtonEvent *event)
{
    if (!opening_release || (int)event->button != opening_release)
        return 0;
    opening_release = 0;
    return abs(event->x_root - opening_x) <= 3 && abs(event->y_root - opening_y) <= 3;
}

static void menu_closed(int command)
{
    x11.menu_showing = 0;
    for (int k = 0; k < x11.group.count; k++)
        x11.cats[k].obscured = 1;
    x11_cat *cat = menu_cat;
    menu_cat = 0;
    if (cat)
        run_menu_command(cat->pet, command);
}

static void run_menu(x11_cat *cat, int button, int root_x, int root_y)
{
    opening_release = button;
    opening_x = root_x;
    opening_y = root_y;
    x11.menu_showing = 1;
    menu_cat = cat;
    const ui_module *module = toolkit();
    // Without the toolkit the program's own menu, which ends in on_x_event.
    if (!module && open_plain_menu(root_x, root_y, &cat->monitor))
        return;
    int command = menu_continue;
    // A right press on a cat while a menu is up closed it (on_press) and asks for one of
    // that cat's at its own point, opened once the first has returned: FLTK's menus do not
    // nest.
    for (int again = module != 0; again;) {
        asked_cat = 0;
        command = module->popup_menu(root_x, root_y);
        again = asked_cat && command == menu_continue;
        if (again) {
            menu_cat = asked_cat;
            root_x = asked_x;
            root_y = asked_y;
        }
    }
    menu_closed(command);
}

static void on_press(x11_cat *cat, const XButtonEvent *event)
{
    if (pet_view(cat->pet).held)
        return;  // a press while the cat is held changes nothing
    if (x11.menu_showing) {
        // The menu's grab hands the program's own windows their presses: this one is
        // outside the menu and closes it, as any other would; never a second menu inside.
        if (event->button == Button3) {
            asked_cat = cat;
            opening_release = Button3;
            opening_x = asked_x = event->x_root;
            opening_y = asked_y = event->y_root;
        }
        const ui_module *module = plain_menu_open() ? 0 : toolkit();
        if (module)
            module->close_menu();
        return;
    }
    if (event->button == Button3) {
        run_menu(cat, Button3, event->x_root, event->y_root);
        return;
    }
    if (event->button != Button1)
        return;
    int double_click = event->window == last_press_window &&
                       event->time - last_press_time < double_click_time &&
                       abs(event->x_root - last_press_x) <= double_click_distance &&
                       abs(event->y_root - last_press_y) <= double_click_distance;
    if (double_click) {
        last_press_time = 0;
        last_press_x = last_press_y = -1000;
        run_menu(cat, Button1, event->x_root, event->y_root);
        return;
    }
    last_root_x = event->x_root;
    last_root_y = event->y_root;
    last_press_time = event->time;
    last_press_window = event->window;
    last_press_x = event->x_root;
    last_press_y = event->y_root;
    pet_view_record view = pet_view(cat->pet);
    grab_pet(cat->pet, logical_pointer(cat->pet, event->x_root - view.x),
             logical_pointer(cat->pet, event->y_root - view.y));
}

static void on_motion(x11_cat *cat, const XMotionEvent *event)
{
    if (!pet_view(cat->pet).held)
        return;
    // Only the newest position counts; older queued motions are dropped.
    XEvent newer;
    const XMotionEvent *motion = event;
    while (XCheckTypedWindowEvent(x11.display, cat->window, MotionNotify, &newer))
        motion = &newer.xmotion;
    last_root_x = motion->x_root;
    last_root_y = motion->y_root;
    if (motion->state & Button1Mask)
        drag_to(cat->pet, last_root_x, last_root_y);
}

static int on_x_event(void *event_pointer, void *)
{
    XEvent *event = (XEvent *)event_pointer;
    // The tray's XEmbed icon sees every event first.
    if (pet_tray_event(event) || screen_watch_event(event))
        return 1;
    if (desktop_event(event))
        return 1;
    int command = -1;
    if (plain_menu_open() && plain_menu_event(event, &command)) {
        if (command >= 0)
            menu_closed(command);
        return 1;
    }
    if (x11.menu_showing && event->type == ButtonRelease && opening_release_of(&event->xbutton))
        return 1;
    x11_cat *cat = cat_of_window(event->xany.window);
    if (!cat)
        return 0;
    int held = pet_view(cat->pet).held;
    switch (event->type) {
    case ButtonPress:
        on_press(cat, &event->xbutton);
        break;
    case ButtonRelease:
        if (held && event->xbutton.button == Button1) {
            // Where the button came up counts: on Xwayland the last move may not have come
            // as a motion of its own (sway).
            last_root_x = event->xbutton.x_root;
            last_root_y = event->xbutton.y_root;
            drag_to(cat->pet, last_root_x, last_root_y);
            release_pet(cat->pet);  // the drag ends as a release at the last position
        }
        break;
    case MotionNotify:
        on_motion(cat, &event->xmotion);
        break;
    case LeaveNotify:
        // Another grab took the pointer (a menu, say): the release would never come. On
        // Xwayland a compositor that ends the press's hold when the pointer leaves the
        // window (sway) sends nothing more either: the cat is let go where it is.
        if (held && (event->xcrossing.mode == NotifyGrab ||
                     (event->xcrossing.mode == NotifyNormal && display_is_xwayland())))
            release_pet(cat->pet);
        break;
    case VisibilityNotify:
        cat->obscured = event->xvisibility.state != VisibilityUnobscured;
        break;
    default:
        break;
    }
    return 1;
}

void start_pet_events(void)
{
    read_display_until_toolkit(on_x_event);
    platform_start_timer(x11.group.tick_interval);
    start_desktop_watch();
    start_screen_watch();
    start_pet_tray();
}
