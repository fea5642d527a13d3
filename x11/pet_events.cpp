// The pet window's events, read by the program itself until FLTK has the display and then
// taken from FLTK's loop before FLTK sees them, and the tick on the loop's timeout. Also the
// engine's platform calls: the pointer grab, the drag cursor, the move and script messages.
#include "x11/pet_events.h"

#include <stdlib.h>

#include "behaviour/drag.h"
#include "behaviour/pet_life.h"
#include "behaviour/pet_state.h"
#include "behaviour/placement.h"
#include "behaviour/platform.h"
#include "behaviour/settings_values.h"
#include "x11/desktop.h"
#include "x11/desktop_events.h"
#include "linux_common/event_loop.h"
#include "x11/pet_window.h"
#include "x11/plain_menu.h"
#include "x11/toolkit.h"

enum { double_click_time = 500, double_click_distance = 4 };

static int quit;
static int obscured;       // something lies over the pet: raise it at the next tick
static int menu_showing;   // the menu lies over the pet on purpose
static int menu_asked;     // a right press on the pet while the menu was up, at asked_x, _y
static int asked_x;
static int asked_y;
static int opening_release;  // the button whose press opened the menu, until it comes up
static int opening_x;        // and where that press was
static int opening_y;
static int32_t last_pointer_x;  // the drag's last pointer, in the engine's units
static int32_t last_pointer_y;
static Time last_press_time;
static int last_press_x = -1000;
static int last_press_y = -1000;
static double tick_seconds;
static int last_root_x;      // the pointer on the screen at the last press or motion
static int last_root_y;

int exit_requested(void) { return quit; }

void request_exit(void) { quit = 1; }

void platform_quit(void) { quit = 1; }

// ---- the engine's platform calls

void platform_grab_pointer(void)
{
    XGrabPointer(display, pet_window, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                 GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
}

void platform_release_pointer(void)
{
    XUngrabPointer(display, CurrentTime);
    XFlush(display);
}

void platform_show_drag_cursor(int held) { set_pet_cursor(held); }

// Nearest another monitor, the pet becomes that monitor's and is placed inside it there.
void platform_drag_moved(int32_t old_x, int32_t old_y)
{
    static int again;  // the repeated step below, which stays on the new monitor
    if (follow_pointer_monitor(last_root_x, last_root_y)) {
        // The pet came in at the new monitor's edge; the same pointer position, taken again
        // in the new world, puts it under the pointer there.
        if (!again) {
            again = 1;
            last_pointer_x = logical_pointer(last_root_x - pet_screen_x());
            last_pointer_y = logical_pointer(last_root_y - pet_screen_y());
            drag_pet(last_pointer_x, last_pointer_y);
            again = 0;
        }
        return;
    }
    pet_step_change change = {old_x, old_y, 0, pet_state->x != old_x || pet_state->y != old_y};
    show_step(&change);
}

// ---- the tick

static void on_tick(void *)
{
    loop_repeat_timeout(tick_seconds, on_tick, 0);
    if (quit)
        return;
    if (obscured && !menu_showing) {
        raise_pet_window();
        obscured = 0;
    }
    pet_timer_tick();
}

int platform_start_timer(int32_t milliseconds)
{
    tick_seconds = milliseconds / 1000.0;
    loop_add_timeout(tick_seconds, on_tick, 0);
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
    menu_showing = 0;
    obscured = 1;
    run_menu_command(command);
}

static void run_menu(int button, int root_x, int root_y)
{
    opening_release = button;
    opening_x = root_x;
    opening_y = root_y;
    menu_showing = 1;
    const ui_module *module = toolkit();
    // Without the toolkit the program's own menu, which ends in on_x_event.
    if (!module && open_plain_menu(root_x, root_y))
        return;
    int command = menu_continue;
    // A right press on the pet while a menu is up closed it (on_press) and asks for one at
    // its own point, opened once the first has returned: FLTK's menus do not nest.
    for (int again = module != 0; again;) {
        menu_asked = 0;
        command = module->popup_menu(root_x, root_y);
        again = menu_asked && command == menu_continue;
        root_x = asked_x;
        root_y = asked_y;
    }
    menu_closed(command);
}

// The drag ends as a release at the last position: the button came up, or the grab was
// lost to another one.
static void end_drag(void) { release_pet(); }

static void on_press(const XButtonEvent *event)
{
    if (pet_state->dragging)
        return;  // a press while the pet is held changes nothing
    if (menu_showing) {
        // The menu's grab hands the program's own windows their presses: this one is
        // outside the menu and closes it, as any other would; never a second menu inside.
        if (event->button == Button3) {
            menu_asked = 1;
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
        run_menu(Button3, event->x_root, event->y_root);
        return;
    }
    if (event->button != Button1)
        return;
    int double_click = event->time - last_press_time < double_click_time &&
                       abs(event->x_root - last_press_x) <= double_click_distance &&
                       abs(event->y_root - last_press_y) <= double_click_distance;
    if (double_click) {
        last_press_time = 0;
        last_press_x = last_press_y = -1000;
        run_menu(Button1, event->x_root, event->y_root);
        return;
    }
    last_root_x = event->x_root;
    last_root_y = event->y_root;
    last_press_time = event->time;
    last_press_x = event->x_root;
    last_press_y = event->y_root;
    last_pointer_x = logical_pointer(event->x_root - pet_screen_x());
    last_pointer_y = logical_pointer(event->y_root - pet_screen_y());
    grab_pet(last_pointer_x, last_pointer_y);
}

// The pointer at a root position, in the engine's units: from the root position, as an
// event's window position may predate our last move.
static void take_pointer(int root_x, int root_y)
{
    last_pointer_x = logical_pointer(root_x - pet_screen_x());
    last_pointer_y = logical_pointer(root_y - pet_screen_y());
    last_root_x = root_x;
    last_root_y = root_y;
}

static void on_motion(const XMotionEvent *event)
{
    if (!pet_state->dragging)
        return;
    // Only the newest position counts; older queued motions are dropped.
    XEvent newer;
    const XMotionEvent *motion = event;
    while (XCheckTypedWindowEvent(display, pet_window, MotionNotify, &newer))
        motion = &newer.xmotion;
    take_pointer(motion->x_root, motion->y_root);
    if (motion->state & Button1Mask)
        drag_pet(last_pointer_x, last_pointer_y);
}

static int on_x_event(void *event_pointer, void *)
{
    XEvent *event = (XEvent *)event_pointer;
    if (desktop_event(event))
        return 1;
    int command = -1;
    if (plain_menu_open() && plain_menu_event(event, &command)) {
        if (command >= 0)
            menu_closed(command);
        return 1;
    }
    if (menu_showing && event->type == ButtonRelease && opening_release_of(&event->xbutton))
        return 1;
    if (!pet_window || event->xany.window != pet_window)
        return 0;
    switch (event->type) {
    case ButtonPress:
        on_press(&event->xbutton);
        break;
    case ButtonRelease:
        if (pet_state->dragging && event->xbutton.button == Button1) {
            // Where the button came up counts: on Xwayland the last move may not have come
            // as a motion of its own (sway).
            take_pointer(event->xbutton.x_root, event->xbutton.y_root);
            drag_pet(last_pointer_x, last_pointer_y);
            end_drag();
        }
        break;
    case MotionNotify:
        on_motion(&event->xmotion);
        break;
    case LeaveNotify:
        // Another grab took the pointer (a menu, say): the release would never come. On
        // Xwayland a compositor that ends the press's hold when the pointer leaves the
        // window (sway) sends nothing more either: the pet is let go where it is.
        if (pet_state->dragging && (event->xcrossing.mode == NotifyGrab ||
                                    (event->xcrossing.mode == NotifyNormal && display_is_xwayland())))
            end_drag();
        break;
    case VisibilityNotify:
        obscured = event->xvisibility.state != VisibilityUnobscured;
        break;
    default:
        break;
    }
    return 1;
}

void start_pet_events(void)
{
    read_display_until_toolkit(on_x_event);
    platform_start_timer(pet_state->tick_interval);
    start_desktop_watch();
}
