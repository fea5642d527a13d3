// The program's own menu (plain_menu.h): an override-redirect window typed as a pop-up
// menu, its rows drawn with the core font "fixed", each item's key letter underlined.
#include "x11/plain_menu.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <string.h>

#include "behaviour/engine.h"
#include "x11/desktop.h"
#include "x11/program.h"

// The pet's default rows: Continue, a separator, Option, About, a separator, Exit. A row of all
// zeros is a separator. open_plain_menu uses these rows, and open_plain_menu_rows puts its
// caller's rows in their place.
static const plain_row pet_rows[] = {
    {"Continue", menu_continue, XK_c}, {0, 0, 0},           {"Option", menu_option, XK_o},
    {"About Moony Paws", menu_about, XK_a}, {0, 0, 0},      {"Exit", menu_exit, XK_e},
};
// Labels start 2*pad from the left edge, and a row's width adds 3*pad after the text. A separator
// row is 7 pixels tall, with its line drawn at the row's middle.
enum { pad = 6, separator_height = 7 };

// This still points at the last rows given after the menu closes, so it holds valid rows only
// while a menu is open.
static const plain_row *rows = pet_rows;  // the open menu's
static int row_count;

static Window menu_window;    // 0 while closed
static XFontStruct *font;     // kept once loaded
static GC gc;
static int item_height;
static int menu_width, menu_height;
static int lit = -1;          // the row under the pointer, or -1
// Reset on each opening, so a release with no press on the menu before it chooses nothing.
static int pressed_inside;    // a button went down on the menu: its release chooses

int plain_menu_open(void) { return menu_window != 0; }

static int row_height(int row) { return rows[row].label ? item_height : separator_height; }

// The row at a point of the menu, -1 for none or a separator.
static int row_at(int x, int y)
{
    if (x < 0 || x >= menu_width)
        return -1;
    // Rows start at y 1, below the one-pixel border. For example, with item_height 25, row 0
    // covers y 1 to 25, separator row 1 covers 26 to 32, and row 2 starts at 33.
    int top = 1;
    for (int row = 0; row < row_count; row++) {
        if (y >= top && y < top + row_height(row))
            return rows[row].label ? row : -1;
        top += row_height(row);
    }
    return -1;
}

static void draw(void)
{
    // Every call repaints the whole menu: the background, the border, then each row.
    unsigned long black = BlackPixel(x11.display, DefaultScreen(x11.display));
    unsigned long white = WhitePixel(x11.display, DefaultScreen(x11.display));
    XSetForeground(x11.display, gc, white);
    XFillRectangle(x11.display, menu_window, gc, 0, 0, menu_width, menu_height);
    XSetForeground(x11.display, gc, black);
    XDrawRectangle(x11.display, menu_window, gc, 0, 0, menu_width - 1, menu_height - 1);
    int top = 1;
    for (int row = 0; row < row_count; row++) {
        int h = row_height(row);
        if (!rows[row].label) {
            XDrawLine(x11.display, menu_window, gc, pad, top + h / 2, menu_width - pad - 1, top + h / 2);
        } else {
            // The lit row gets a black bar, and its text is then drawn in white on it.
            if (row == lit)
                XFillRectangle(x11.display, menu_window, gc, 1, top, menu_width - 2, h);
            XSetForeground(x11.display, gc, row == lit ? white : black);
            // The text baseline is centred in the row. For example, with h 25, ascent 11 and
            // descent 2, base is top + (25 + 9) / 2 = top + 17.
            int base = top + (h + font->ascent - font->descent) / 2;
            XDrawString(x11.display, menu_window, gc, 2 * pad, base, rows[row].label,
                        (int)strlen(rows[row].label));
            // The key letter underlined, as the toolkit's menu shows it.
            int under = XTextWidth(font, rows[row].label, 1);
            XDrawLine(x11.display, menu_window, gc, 2 * pad, base + 2, 2 * pad + under - 1, base + 2);
            // Black is set again so the next row or separator starts from black.
            XSetForeground(x11.display, gc, black);
        }
        top += h;
    }
}

// With menu_window back at 0, plain_menu_open reports the menu closed and plain_menu_event passes
// every event on.
static void close_plain_menu(void)
{
    XUngrabKeyboard(x11.display, CurrentTime);
    XUngrabPointer(x11.display, CurrentTime);
    XDestroyWindow(x11.display, menu_window);
    XFlush(x11.display);
    menu_window = 0;
}

int open_plain_menu(int root_x, int root_y, const screen_rect *monitor)
{
    return open_plain_menu_rows(pet_rows, (int)(sizeof pet_rows / sizeof pet_rows[0]), root_x,
                                root_y, monitor);
}

int open_plain_menu_rows(const plain_row *menu_rows, int count, int root_x, int root_y,
                         const screen_rect *monitor)
{
    // A second opening while one is showing returns 1 and changes neither the rows nor the place.
    if (menu_window)
        return 1;
    rows = menu_rows;
    row_count = count;
    // The font is loaded once and kept for the program's life, so the dpi is looked at only on the
    // first opening.
    if (!font) {
        // Larger core fonts on a scaled desktop, where the server has them.
        int32_t dpi = desktop_dpi();
        if (dpi >= 168)
            font = XLoadQueryFont(x11.display, "10x20");
        else if (dpi >= 120)
            font = XLoadQueryFont(x11.display, "9x15");
        if (!font)
            font = XLoadQueryFont(x11.display, "fixed");
    }
    if (!font)
        return 0;
    // For example, ascent 11 and descent 2 with pad 6 give rows 25 pixels tall.
    item_height = font->ascent + font->descent + 2 * pad;
    menu_width = 0;
    for (int row = 0; row < row_count; row++)
        if (rows[row].label) {
            int w = XTextWidth(font, rows[row].label, (int)strlen(rows[row].label)) + 5 * pad;
            if (w > menu_width)
                menu_width = w;
        }
    // The 2 is for the top and bottom border pixels.
    menu_height = 2;
    for (int row = 0; row < row_count; row++)
        menu_height += row_height(row);
    // Kept on the pet's monitor: opened near its right or bottom edge it opens leftward or
    // upward from the point, as a menu does.
    const screen_rect *m = monitor;
    // For example, on a monitor at left 0 and 1920 wide, a 120-pixel menu asked for at x 1850
    // would end at 1970, so it opens at 1850 - 120 = 1730. If opening leftward would cross the
    // monitor's left edge, the menu is put flush with its right edge instead.
    if (root_x + menu_width > m->left + m->width)
        root_x = root_x - menu_width >= m->left ? root_x - menu_width : m->left + m->width - menu_width;
    if (root_y + menu_height > m->top + m->height)
        root_y = root_y - menu_height >= m->top ? root_y - menu_height : m->top + m->height - menu_height;
    XSetWindowAttributes attributes;
    attributes.override_redirect = True;
    attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                            KeyPressMask | LeaveWindowMask;
    menu_window = XCreateWindow(x11.display, x11.root, root_x, root_y, (unsigned)menu_width,
                                (unsigned)menu_height, 0, CopyFromParent, InputOutput, CopyFromParent,
                                CWOverrideRedirect | CWEventMask, &attributes);
    Atom type = XInternAtom(x11.display, "_NET_WM_WINDOW_TYPE", False);
    Atom menu_type = XInternAtom(x11.display, "_NET_WM_WINDOW_TYPE_MENU", False);  // as FLTK's
    XChangeProperty(x11.display, menu_window, type, XA_ATOM, 32, PropModeReplace, (unsigned char *)&menu_type, 1);
    // One GC is made at the first opening and reused for later menus; the font is set on it each
    // time.
    if (!gc)
        gc = XCreateGC(x11.display, menu_window, 0, 0);
    XSetFont(x11.display, gc, font->fid);
    XMapRaised(x11.display, menu_window);
    // A new menu starts with no row lit.
    lit = -1;
    pressed_inside = 0;
    // Not owner events: every press, on the pet too, comes here, and one outside closes it.
    XGrabPointer(x11.display, menu_window, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                 GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    XGrabKeyboard(x11.display, menu_window, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    XFlush(x11.display);
    return 1;
}

// The menu is redrawn only when the lit row changes, so motion within a row costs nothing.
static void light(int row)
{
    if (row != lit) {
        lit = row;
        draw();
    }
}

int plain_menu_event(const XEvent *event, int *command)
{
    // Events for any other window return 0, so the caller handles them.
    if (!menu_window || event->xany.window != menu_window)
        return 0;
    int chosen = -1;
    switch (event->type) {
    case Expose:
        // Only the last event of a series of Expose events redraws, so the menu is painted once.
        if (event->xexpose.count == 0)
            draw();
        break;
    case MotionNotify:
        light(row_at(event->xmotion.x, event->xmotion.y));
        break;
    case LeaveNotify:
        light(-1);
        break;
    case ButtonPress:
        // A press anywhere inside the menu's bounds, separators and border included, arms the
        // release. Under the grab, a press outside arrives with coordinates beyond the menu and
        // dismisses it.
        if (row_at(event->xbutton.x, event->xbutton.y) >= 0 ||
            (event->xbutton.x >= 0 && event->xbutton.x < menu_width && event->xbutton.y >= 0 &&
             event->xbutton.y < menu_height))
            pressed_inside = 1;
        else
            chosen = menu_continue;  // a click outside
        break;
    case ButtonRelease: {
        int row = row_at(event->xbutton.x, event->xbutton.y);
        // A release over a separator, or outside the menu, leaves it open.
        if (pressed_inside && row >= 0)
            chosen = rows[row].command;
        break;
    }
    case KeyPress: {
        // Index 0 gives the unshifted keysym, so a letter matches its lowercase key with or
        // without Shift.
        KeySym key = XLookupKeysym((XKeyEvent *)&event->xkey, 0);
        if (key == XK_Escape)
            chosen = menu_continue;
        else if ((key == XK_Return || key == XK_KP_Enter || key == XK_space) && lit >= 0)
            chosen = rows[lit].command;
        else if (key == XK_Down || key == XK_Up) {
            // With no row lit, Down starts at row 0 and Up at the last row, and separators are
            // skipped. For example, with the six pet rows and nothing lit, Down lights (-1 + 1 +
            // 6) % 6 = 0; Up from row 2 passes separator row 1 and lands on row 0.
            int step = key == XK_Down ? 1 : -1, row = lit;
            for (int i = 0; i < row_count; i++) {
                row = ((row < 0 ? (step > 0 ? -1 : row_count) : row) + step + row_count) % row_count;
                if (rows[row].label)
                    break;
            }
            light(row);
        } else
            for (int row = 0; row < row_count; row++)
                if (rows[row].label && rows[row].key == key)
                    chosen = rows[row].command;
        break;
    }
    default:
        break;
    }
    // Only a choice or a dismissal closes the menu and writes *command.
    if (chosen >= 0) {
        close_plain_menu();
        *command = chosen;
    }
    // Every event on the menu's window counts as the menu's, even one that changed nothing.
    return 1;
}
