// The pet's pop-up menu: the same four commands as the Win32 menu, shown with FLTK at a
// point of the root window, its "&" letters underlined and working as keys while it is up,
// its font following the desktop's DPI.
#include "linux_ui/ui.h"
#include "linux_ui/ui_toolkit.h"

#include <FL/Fl.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/Fl_Menu_Window.H>
#include <FL/x.H>

#include "linux_ui/ui_widgets.h"

// Not const: each showing sets the items' font size for the desktop's DPI.
static Fl_Menu_Item popup_items[] = {
    {"&Continue", 0, 0, (void *)(fl_intptr_t)menu_continue, FL_MENU_DIVIDER, 0, 0, 0, 0},
    {"&Option", 0, 0, (void *)(fl_intptr_t)menu_option, 0, 0, 0, 0, 0},
    {"&About Moony Paws", 0, 0, (void *)(fl_intptr_t)menu_about, FL_MENU_DIVIDER, 0, 0, 0, 0},
    {"&Exit", 0, 0, (void *)(fl_intptr_t)menu_exit, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
};

static int menu_up;       // 1 while popup() runs its loop
static int menu_point_y;  // the root row it was opened at

// FLTK lifts a menu that would pass the screen's foot by less than its height, so that it
// may still run off it: before each wait of the menu's loop (the first before it is drawn)
// it hangs from the point where it fits, else its foot is at the point, as a menu opens
// upward, and never leaves the work area.
static void keep_menu_on_screen(void *)
{
    Fl_Window *menu = Fl::grab();
    if (!menu_up || !menu || menu->h() <= 1)
        return;
    int x = 0, y = 0, w = 0, h = 0;
    Fl::screen_work_area(x, y, w, h, menu->x(), menu_point_y);
    int top = menu_point_y + menu->h() <= y + h ? menu_point_y : menu_point_y - menu->h();
    if (top + menu->h() > y + h)
        top = y + h - menu->h();
    if (top < y)
        top = y;
    if (top != menu->y())
        menu->position(menu->x(), top);
}

int ui_popup_menu(int root_x, int root_y)
{
    ui_open_toolkit();
    ui_follow_dpi();
    // FLTK's own menu size at 96 DPI, in proportion above it.
    for (Fl_Menu_Item *item = popup_items; item->text; item++)
        item->labelsize(ui_length(FL_NORMAL_SIZE));
    // FLTK grabs the pointer for a pop-up through a window of its own that is already
    // shown, and the pet window is plain Xlib; a one-pixel borderless anchor under the
    // menu's corner serves, gone with the menu. Override-redirect, as the menu itself is:
    // a managed one would get a panel entry, and on sway's Xwayland a frame and the focus.
    Fl_Menu_Window anchor(root_x, root_y, 1, 1);
    anchor.end();
    anchor.set_override();
    anchor.show();
    // Without a button, FLTK places a pop-up relative to the window of the last event it
    // saw, which is none of its own here (the pet window is plain Xlib). With the event's
    // window point equal to its root point that offset is 0 and the point is the root's.
    Fl::e_x = Fl::e_x_root = root_x;
    Fl::e_y = Fl::e_y_root = root_y;
    // FLTK grabs the pointer and the keyboard at the time of the last event it read, and
    // the press that opens the menu was the program's, read before FLTK's: a time older
    // than that press's own hold is refused by X, and the menu would have no grab (a click
    // outside it unseen, its keys going elsewhere). Now is never too old.
    fl_event_time = CurrentTime;
    menu_up = 1;
    menu_point_y = root_y;
    Fl::add_check(keep_menu_on_screen);
    const Fl_Menu_Item *picked = popup_items->popup(root_x, root_y);
    Fl::remove_check(keep_menu_on_screen);
    menu_up = 0;
    anchor.hide();
    if (!picked)
        return menu_continue;
    return (int)(fl_intptr_t)picked->user_data();
}

void ui_close_popup_menu(void)
{
    // While it is up FLTK's menu window holds FLTK's grab, and a press far outside it ends
    // its loop; the press is handed to it directly, as it came to a window of the program's.
    Fl_Window *menu = Fl::grab();
    if (!menu_up || !menu)
        return;
    Fl::e_x = Fl::e_x_root = -100000;
    Fl::e_y = Fl::e_y_root = -100000;
    menu->handle(FL_PUSH);
}
