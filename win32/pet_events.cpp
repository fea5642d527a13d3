// The cat windows: 42 by 42 topmost tool windows without caption or taskbar button, all of
// one class. Their procedure reads as two tables: the messages it handles and the menu
// commands. Also the engine's platform calls for the timer, the menu and carrying a cat.
#include "win32/pet_events.h"

#include <stdint.h>

#include "behaviour/engine.h"
#include "behaviour/platform.h"
#include "behaviour/settings_values.h"
#include "resources/resource_ids.h"
#include "win32/about_box.h"
#include "win32/desktop.h"
#include "win32/desktop_events.h"
#include "win32/drawing_surfaces.h"
#include "win32/option_dialog.h"
#include "win32/pet_picture.h"
#include "win32/pet_tray.h"
#include "win32/pet_window.h"
#include "win32/program.h"
#include "win32/window_floors.h"

int load_pet_menu(void)
{
    program.loaded_menu = LoadMenuA(program.instance, MAKEINTRESOURCEA(IDM_POPUP));
    program.popup_menu = program.loaded_menu ? GetSubMenu(program.loaded_menu, 0) : NULL;
    if (program.popup_menu)
        return 1;
    fatal_warning(NULL, "Insufficient memory to load pop-up menu");
    return 0;
}

int platform_start_timer(int32_t milliseconds)
{
    // Never a thread timer: with the first cat's window gone there is nothing to tick.
    HWND owner = owner_window();
    if (owner && SetTimer(owner, pet_timer_id, (UINT)milliseconds, NULL))
        return 1;
    fatal_warning(NULL, "Too many clocks or timers! Fail to set timer");
    return 0;
}

void platform_stop_timer(void) { KillTimer(owner_window(), pet_timer_id); }

void pets_timer_tick(void)
{
    if (program.stop_flag)
        return;
    full_screen_tick();
    window_floors_tick();
    tick_pets(&program.group);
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

void platform_open_option_dialog(pet_state_record *) { open_option_dialog(owner_window()); }

void platform_open_about_box(pet_state_record *pet) { open_about_box(owner_window(), pet); }

void platform_quit(void) { destroy_cat_windows(); }

// Carrying a cat: the platform side of the drag the engine runs.

int load_drag_cursor(void)
{
    // A shared resource cursor: never destroyed.
    program.drag_cursor = LoadCursorA(program.instance, MAKEINTRESOURCEA(IDC_GRAB));
    if (program.drag_cursor)
        return 1;
    fatal_warning(NULL, "Fail to load the cursor image");
    return 0;
}

void platform_grab_pointer(pet_state_record *pet)
{
    cat_record *cat = cat_of(pet);
    if (cat)
        SetCapture(cat->window);
}

// Only a capture the cat holds is given up: when the drag ends because a menu or a box took
// the capture, releasing it would take it from them.
void platform_release_pointer(pet_state_record *pet)
{
    cat_record *cat = cat_of(pet);
    if (cat && GetCapture() == cat->window)
        ReleaseCapture();
}

void platform_show_drag_cursor(pet_state_record *, int held)
{
    if (held)
        program.saved_cursor = SetCursor(program.drag_cursor);
    else
        SetCursor(program.saved_cursor);
}

// Nearest another monitor, the cat becomes that monitor's and is placed inside it there.
void platform_drag_moved(pet_state_record *pet, int32_t old_x, int32_t old_y)
{
    cat_record *cat = cat_of(pet);
    if (!cat || follow_pointer_monitor(cat))
        return;
    move_pet_window(cat, old_x, old_y, 1);
}

// Message handlers, each for the cat whose window it is. Pointer positions come as signed
// 16-bit client coordinates, in screen pixels; the drag works in the engine's units.

static int32_t pointer_x(const cat_record *cat, LPARAM lparam)
{
    return logical_pointer(cat->pet, (int16_t)LOWORD(lparam));
}
static int32_t pointer_y(const cat_record *cat, LPARAM lparam)
{
    return logical_pointer(cat->pet, (int16_t)HIWORD(lparam));
}

// What every cat shares goes with the last window, which ends the program.
static void end_program_windows(void)
{
    KillTimer(owner_window(), pet_timer_id);
    stop_full_screen_watch();
    stop_window_floors();
    release_shared_pictures();
    if (program.loaded_menu)
        DestroyMenu(program.loaded_menu);
    program.loaded_menu = NULL;
    program.popup_menu = NULL;
    PostQuitMessage(0);
}

// The first cat's window holds the timer and owns the boxes: the others go with it. A later
// cat's window alone (one left out at start-up) leaves the rest running.
static void on_destroy(cat_record *cat, WPARAM, LPARAM)
{
    // Closed while carried: the capture and the cursor go back before the window goes.
    release_pet(cat->pet);
    if (cat == &program.cats[0]) {
        stop_pet_tray();  // the icon, the key and the watches go with the window they name
        for (int k = max_cats - 1; k > 0; k--)
            if (program.cats[k].window && IsWindow(program.cats[k].window))
                DestroyWindow(program.cats[k].window);
    }
    KillTimer(cat->window, full_screen_timer_id);
    release_cat_surfaces(cat);
    if (--program.live_windows > 0) {
        cat->window = NULL;
        return;
    }
    end_program_windows();  // the timer still has its window here
    cat->window = NULL;
}

// Closing any cat's window (Alt+F4 on it, say) ends the program, as Exit does.
static void on_close(cat_record *, WPARAM, LPARAM) { platform_quit(); }

static void on_paint(cat_record *cat, WPARAM, LPARAM) { paint_pet(cat); }

static void on_timer(cat_record *cat, WPARAM wparam, LPARAM)
{
    if (wparam == full_screen_timer_id)
        check_full_screen();
    else if (cat->window == owner_window())
        pets_timer_tick();
}

static void on_command(cat_record *cat, WPARAM wparam, LPARAM)
{
    for (const menu_item &item : menu_items) {
        if (item.id == LOWORD(wparam)) {
            run_menu_command(cat->pet, item.command);
            return;
        }
    }
}

// Only a move with the left button down carries the cat.
static void on_mouse_move(cat_record *cat, WPARAM wparam, LPARAM lparam)
{
    if (wparam & MK_LBUTTON)
        drag_pet(cat->pet, pointer_x(cat, lparam), pointer_y(cat, lparam));
}

static void on_left_down(cat_record *cat, WPARAM, LPARAM lparam)
{
    grab_pet(cat->pet, pointer_x(cat, lparam), pointer_y(cat, lparam));
}

static void on_left_up(cat_record *cat, WPARAM, LPARAM) { release_pet(cat->pet); }

// Losing the capture ends a drag as a release where the cat is: a menu, a message box,
// another window taking the capture or a switch of program would otherwise leave it held,
// since the button going up is then told to another window. Giving up the capture in
// release_pet comes back here too, and then finds nothing held.
static void on_capture_changed(cat_record *cat, WPARAM, LPARAM lparam)
{
    if ((HWND)lparam != cat->window)
        release_pet(cat->pet);
}

// The menu's top-left corner at the pointer; the choice comes back as WM_COMMAND to the
// cat whose menu it was. A tool window that is not in front would leave the menu open after
// a click elsewhere, so the cat comes to the front first, and the empty message lets the
// menu close at once. The keyboard focus is dropped and taken again: a window that already
// counts as the focus is not given it anew, yet under Wine with unmanaged windows the X
// keyboard focus may be with another program's window, where Escape would go instead.
// Once the choice has run, the window that was in front gets the front and its focus back,
// unless the choice brought a window of its own to the front (a dialog): handing the front
// away first could leave that dialog behind without the keyboard.
static void show_popup_menu(cat_record *cat, WPARAM, LPARAM lparam)
{
    HWND window = cat->window;
    POINT point = {(LONG)LOWORD(lparam), (LONG)HIWORD(lparam)};
    ClientToScreen(window, &point);
    HWND in_front = GetForegroundWindow();
    SetForegroundWindow(window);
    SetFocus(NULL);
    SetFocus(window);
    UINT chosen = (UINT)TrackPopupMenu(program.popup_menu, TPM_RETURNCMD, point.x, point.y, 0,
                                       window, NULL);
    PostMessageA(window, WM_NULL, 0, 0);
    if (chosen)
        SendMessageA(window, WM_COMMAND, chosen, 0);
    HWND now = GetForegroundWindow();
    if ((now == window || now == NULL) && in_front && in_front != window && IsWindow(in_front) &&
        IsWindowVisible(in_front))
        SetForegroundWindow(in_front);
}

static void on_display_change_of(cat_record *cat, WPARAM, LPARAM) { on_display_change(cat); }

static void on_floors_changed(cat_record *, WPARAM, LPARAM) { on_window_floors_changed(); }

typedef void (*message_handler)(cat_record *cat, WPARAM wparam, LPARAM lparam);

struct message_route {
    UINT message;
    message_handler handle;  // none: consumed without doing anything
};

static const message_route pet_messages[] = {
    {WM_CREATE, NULL},
    {WM_SIZE, NULL},
    {WM_DESTROY, on_destroy},
    {WM_CLOSE, on_close},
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
    {WM_DISPLAYCHANGE, on_display_change_of},
    {WM_DPICHANGED_MESSAGE, on_display_change_of},
    {WM_WINDOW_FLOORS_CHANGED, on_floors_changed},
};

// Messages that come while CreateWindowEx runs, before the window is the cat's, get the
// default handling, as does any message for a window that is no cat's.
LRESULT CALLBACK pet_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    cat_record *cat = cat_of_window(window);
    if (!cat)
        return message == WM_CREATE ? 0 : DefWindowProcA(window, message, wparam, lparam);
    LRESULT result;
    if (cat == &program.cats[0] && pet_tray_message(message, wparam, lparam, &result))
        return result;
    for (const message_route &route : pet_messages) {
        if (route.message == message) {
            if (route.handle)
                route.handle(cat, wparam, lparam);
            return 0;
        }
    }
    return DefWindowProcA(window, message, wparam, lparam);
}
