// FLTK's X connection (ui_toolkit.h): taken over or opened, with the locale and the icon.
#include "linux_ui/ui_toolkit.h"

#include <locale.h>

#include <FL/Fl.H>
#include <FL/x.H>

#include "linux_ui/ui_widgets.h"

static Display *given_display;
static int (*given_handler)(void *, void *);

int ui_start_toolkit(Display *display, int (*handler)(void *event, void *data))
{
    // A handler may come after the display (a message box at start, before the pet's events
    // are read): it is added then, once.
    if (handler && handler != given_handler) {
        Fl::add_system_handler(handler, 0);
        given_handler = handler;
    }
    if (fl_display)
        return 1;
    given_display = display ? display : XOpenDisplay(NULL);
    if (!given_display)
        return 0;
    ui_open_toolkit();
    return 1;
}

void ui_open_toolkit(void)
{
    if (fl_display)
        return;
    setlocale(LC_CTYPE, "");
    XSetLocaleModifiers("");
    if (given_display)
        fl_open_display(given_display);
    else
        fl_open_display();
    ui_use_program_icon();
}
