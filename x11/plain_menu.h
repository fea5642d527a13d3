// The pet's menu drawn by the program itself with Xlib's core font, for when the toolkit
// module cannot be had (missing, damaged, of another build): the same four commands, so
// that the cat always keeps its way out; and the tray icon's menu, with the rows it is given.
// It lives inside the program's loop, the pet walking on, its events given to
// plain_menu_event.
#pragma once

#include <X11/Xlib.h>

#include "behaviour/world.h"

// A row of a menu: its label (0 for a separator), the command it gives and its key letter.
struct plain_row {
    const char *label;
    int command;
    KeySym key;
};

// Shows it with its corner at a root point, kept on the monitor (the cat's), holding the
// pointer and the keyboard; 0 when it cannot be made.
int open_plain_menu(int root_x, int root_y, const screen_rect *monitor);
// The same with rows of the caller's (kept by pointer while it is open); its commands must
// not be menu_continue, which stands for a dismissal.
int open_plain_menu_rows(const plain_row *rows, int count, int root_x, int root_y,
                         const screen_rect *monitor);
int plain_menu_open(void);
// An X event while it is open: 1 when it was the menu's. When the event closed it,
// *command is the chosen command (menu_continue when dismissed), else it is left alone.
int plain_menu_event(const XEvent *event, int *command);
