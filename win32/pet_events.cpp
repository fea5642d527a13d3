// The pet window: a 42 by 42 topmost tool window without caption or taskbar button. Its
// procedure reads as two tables: the messages it handles and the menu commands. Also the
// engine's platform calls for the tick, the menu and carrying the pet.
#include "win32/pet_events.h"

#include <stdint.h>

#include "win32/about_box.h"
#include "win32/desktop_events.h"
#include "behaviour/drag.h"
#include "behaviour/pet_state.h"
#include "behaviour/pet_life.h"
#include "behaviour/placement.h"
#include "behaviour/platform.h"
#include "behaviour/settings_values.h"
#include "win32/pet_picture.h"
#include "win32/drawing_surfaces.h"
#include "win32/pet_shape.h"
#include "win32/pet_window.h"
#include "resources/resource_ids.h"
#include "win32/option_dialog.h"
#include "win32/desktop.h"
#include "win32/shell.h"
#include "win32/window_floors.h"

enum { pet_timer_id = 1 };

static HMENU loaded_menu;  // menu 105, destroyed with the pet window
static HMENU popup_menu;   // its submenu 0, the one the pet shows

int load_pet_menu(void)
{
    loaded_menu = LoadMenuA(module_instance, MAKEINTRESOURCEA(IDM_POPUP));
    popup_menu = loaded_menu ? GetSubMenu(loaded_menu, 0) : NULL;
    if (popup_menu)
        return 1;
    fatal_warning(NULL, "Insufficient memory to load pop-up menu");
    return 0;
}

int platform_start_timer(int32_t milliseconds)
{
    if (SetTimer(pet_window, pet_timer_id, (UINT)milliseconds, NULL))
        return 1;
    fatal_warning(NULL, "Too many clocks or timers! Fail to set timer");
    return 0;
}

void platform_stop_timer(void) { KillTimer(pet_window, pet_timer_id); }

void pet_timer_tick(HWND window)
{
    if (stop_flag)
        return;
    full_screen_tick(window);
    window_floors_tick();
    pet_timer_tick();
}

// Menu commands, by the low word of WM_COMMAND's first parameter; what each does is the
// engine's (run_menu_command).

struct menu_item {
    WORD id;
    int command;  // a menu_command
};

static const menu_item menu_items[] = {
    {IDM_EXIT, menu_exit},
    {IDM_ABOUT, menu_about},
    {IDM_CONTINUE, menu_continue},
    {IDM_OPTION, menu_option},
};

void platform_open_option_dialog(void) { open_option_dialog(pet_window); }

void platform_open_about_box(void) { open_about_box(pet_window); }

void platform_quit(void) { DestroyWindow(pet_window); }

// Carrying the pet: the platform side of the drag the engine runs (behaviour/drag.cpp).

static HCURSOR drag_cursor;   // a shared resource cursor: never destroyed
static HCURSOR saved_cursor;  // the cursor in use at the grab, put back at the release

int load_drag_cursor(void)
{
    drag_cursor = LoadCursorA(module_instance, MAKEINTRESOURCEA(IDC_GRAB));
    if (drag_cursor)
        return 1;
    fatal_warning(NULL, "Fail to load the cursor image");
    return 0;
}

void platform_grab_pointer(void) { SetCapture(pet_window); }

// Only a capture the pet holds is given up: when the drag ends because a menu or a box took
// the capture, releasing it would take it from them.
void platform_release_pointer(void)
{
    if (GetCapture() == pet_window)
        ReleaseCapture();
}

void platform_show_drag_cursor(int held)
{
    if (held)
        saved_cursor = SetCursor(drag_cursor);
    else
        SetCursor(saved_cursor);
}

// Nearest another monitor, the pet becomes that monitor's and is placed inside it there.
void platform_drag_moved(int32_t old_x, int32_t old_y)
{
    if (follow_pointer_monitor(pet_window))
        return;
    move_pet_window(pet_window, old_x, old_y, 1);
}

// Message handlers. Pointer positions come as signed 16-bit client coordinates, in screen
// pixels; the drag works in the engine's units.

static int32_t pointer_x(LPARAM lparam) { return logical_pointer((int16_t)LOWORD(lparam)); }
static int32_t pointer_y(LPARAM lparam) { return logical_pointer((int16_t)HIWORD(lparam)); }

static void on_destroy(HWND window, WPARAM, LPARAM)
{
    // Closed while carried: the capture and the cursor go back before the window goes.
    release_pet();
    KillTimer(window, pet_timer_id);
    KillTimer(window, full_screen_timer_id);
    stop_full_screen_watch();
    stop_window_floors();
    release_drawing_surfaces();
    if (loaded_menu)
        DestroyMenu(loaded_menu);
    loaded_menu = NULL;
    popup_menu = NULL;
    PostQuitMessage(0);
}

static void on_paint(HWND window, WPARAM, LPARAM) { paint_pet(window, compose_buffer); }

static void on_timer(HWND window, WPARAM wparam, LPARAM)
{
    if (wparam == full_screen_timer_id)
        check_full_screen(window);
    else
        pet_timer_tick(window);
}

static void on_command(HWND, WPARAM wparam, LPARAM)
{
    for (const menu_item &item : menu_items) {
        if (item.id == LOWORD(wparam)) {
            run_menu_command(item.command);
            return;
        }
    }
}

// Only a move with the left button down carries the pet.
static void on_mouse_move(HWND, WPARAM wparam, LPARAM lparam)
{
    if (wparam & MK_LBUTTON)
        drag_pet(pointer_x(lparam), pointer_y(lparam));
}

static void on_left_down(HWND, WPARAM, LPARAM lparam) { grab_pet(pointer_x(lparam), pointer_y(lparam)); }

static void on_left_up(HWND, WPARAM, LPARAM) { release_pet(); }

// Losing the capture ends a drag as a release where the pet is: a menu, a message box,
// another window taking the capture or a switch of program would otherwise leave it held,
// since the button going up is then told to another window. Giving up the capture in
// release_pet comes back here too, and then finds nothing held.
static void on_capture_changed(HWND window, WPARAM, LPARAM lparam)
{
    if ((HWND)lparam != window)
        release_pet();
}

// The menu's top-left corner at the pointer; the choice comes back as WM_COMMAND.
// A tool window that is not in front would leave the menu open after a click elsewhere,
// so the pet comes to the front first, and the empty message lets the menu close at once.
// The keyboard focus is dropped and taken again: a window that already counts as the
// focus is not given it anew, yet under Wine with unmanaged windows the X keyboard focus
// may be with another program's window, where Escape would go instead of to the menu.
// Once the choice has run, the window that was in front gets the front and its focus back,
// unless the choice brought a window of its own to the front (a dialog): handing the front
// away first could leave that dialog behind without the keyboard.
static void show_popup_menu(HWND window, WPARAM, LPARAM lparam)
{
    POINT point = {(LONG)LOWORD(lparam), (LONG)HIWORD(lparam)};
    ClientToScreen(window, &point);
    HWND in_front = GetForegroundWindow();
    SetForegroundWindow(window);
    SetFocus(NULL);
    SetFocus(window);
    UINT chosen = (UINT)TrackPopupMenu(popup_menu, TPM_RETURNCMD, point.x, point.y, 0, window, NULL);
    PostMessageA(window, WM_NULL, 0, 0);
    if (chosen)
        SendMessageA(window, WM_COMMAND, chosen, 0);
    HWND now = GetForegroundWindow();
    if ((now == window || now == NULL) && in_front && in_front != window && IsWindow(in_front) &&
        IsWindowVisible(in_front))
        SetForegroundWindow(in_front);
}

typedef void (*message_handler)(HWND window, WPARAM wparam, LPARAM lparam);

struct message_route {
    UINT message;
    message_handler handle;  // none: consumed without doing anything
};

static const message_route pet_messages[] = {
    {WM_CREATE, NULL},
    {WM_SIZE, NULL},
    {WM_DESTROY, on_destroy},
    {WM_PAINT, on_paint},
    {WM_TIMER, on_timer},
    {WM_COMMAND, on_command},
    {WM_MOUSEMOVE, on_mouse_move},
    {WM_LBUTTONDOWN, on_left_down},
    {WM_LBUTTONUP, on_left_up},
    {WM_CAPTURECHANGED, on_capture_changed},
    {WM_LBUTTONDBLCLK, show_popup_menu},
    {WM_RBUTTONDOWN, show_popup_menu},
    {WM_RBUTTONUP, NULL},  // consumed, so no context-menu message follows
    {WM_DISPLAYCHANGE, on_display_change},
    {WM_DPICHANGED_MESSAGE, on_display_change},
    {WM_WINDOW_FLOORS_CHANGED, on_window_floors_changed},
};

LRESULT CALLBACK pet_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    for (const message_route &route : pet_messages) {
        if (route.message == message) {
            if (route.handle)
                route.handle(window, wparam, lparam);
            return 0;
        }
    }
    return DefWindowProcA(window, message, wparam, lparam);
}
