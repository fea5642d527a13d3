// The handover of the X connection to FLTK: the program's own reading of it until the first
// menu, dialog or message box, then FLTK's (see ui_toolkit.h).
#include "x11/ui_toolkit.h"

#include <locale.h>

#include <FL/Fl.H>
#include <FL/x.H>

#include "x11/ui_widgets.h"

static Display *shared_display;                // FLTK's once it is open
static int (*own_handler)(void *, void *);     // set while the program reads the display

static void read_own_events(int, void *)
{
    // A handler may open the toolkit (a menu); from then on the events are FLTK's.
    while (own_handler && XPending(shared_display)) {
        XEvent event;
        XNextEvent(shared_display, &event);
        own_handler(&event, 0);
    }
}

// Before FLTK waits: events that arrived with a reply are already queued, where a wait on the
// socket would not see them, and requests made outside a tick are sent.
static void before_wait(void *)
{
    if (XQLength(shared_display))
        read_own_events(0, 0);
    XFlush(shared_display);
}

void ui_use_display(Display *display) { shared_display = display; }

void ui_read_display_until_toolkit(int (*handler)(void *event, void *data))
{
    if (fl_display || !shared_display)
        return;
    own_handler = handler;
    Fl::add_fd(ConnectionNumber(shared_display), FL_READ, read_own_events);
    Fl::add_check(before_wait);
}

void ui_open_toolkit(void)
{
    if (fl_display)
        return;
    if (own_handler) {
        Fl::remove_fd(ConnectionNumber(shared_display));
        Fl::remove_check(before_wait);
        own_handler = 0;
    }
    setlocale(LC_CTYPE, "");
    XSetLocaleModifiers("");
    if (shared_display)
        fl_open_display(shared_display);
    else
        fl_open_display();
    ui_use_program_icon();
}
