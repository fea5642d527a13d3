// The toolkit module's one export: its table (linux_common/ui_module.h) over FLTK's loop
// and the menu, dialogs and message box of this folder.
#include "linux_common/ui_module.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include "linux_ui/ui.h"
#include "linux_ui/ui_toolkit.h"

// Passes the program's X display, or null to have FLTK open its own; returns 0 when no X server
// answers, and a handler given in a later call is still added.
static int start(void *x_display, ui_event_handler handler)
{
    return ui_start_toolkit((Display *)x_display, handler);
}

static void add_timeout(double seconds, ui_call call, void *data)
{
    Fl::add_timeout(seconds, call, data);
}

static void repeat_timeout(double seconds, ui_call call, void *data)
{
    // FLTK expects this inside a timeout's own callback, timing the next call from when the last
    // was due so ticks do not drift.
    Fl::repeat_timeout(seconds, call, data);
}

static void remove_timeout(ui_call call, void *data) { Fl::remove_timeout(call, data); }

// Only readability is watched.
static void add_fd(int fd, ui_fd_call call, void *data) { Fl::add_fd(fd, FL_READ, call, data); }

static void remove_fd(int fd) { Fl::remove_fd(fd); }

static void add_check(ui_call call, void *data) { Fl::add_check(call, data); }

static void remove_check(ui_call call, void *data) { Fl::remove_check(call, data); }

static void wait(double seconds) { Fl::wait(seconds); }

// Nonzero when the X window is one FLTK made (a menu, dialog or box), not one of the program's
// own.
static int own_window(unsigned long x_window) { return fl_find((Window)x_window) != 0; }

// Order must follow ui_module's fields; the version and size let a loader refuse a table of
// another layout.
static const ui_module module = {
    ui_module_version,
    sizeof(ui_module),
    start,
    add_timeout,
    repeat_timeout,
    remove_timeout,
    add_fd,
    remove_fd,
    add_check,
    remove_check,
    wait,
    own_window,
    ui_popup_menu,
    ui_close_popup_menu,
    ui_open_option_dialog,
    ui_refuse_walk_on_windows,
    ui_open_about_box,
    ui_message,
};

// Read from the file before it is loaded (linux_common/module_check.h).
__attribute__((section(UI_MODULE_SECTION), used)) static const char build_tag[] = UI_MODULE_BUILD;

// C linkage keeps the name unmangled so it can be looked up by name.
extern "C" const ui_module *moony_ui_module(void) { return &module; }
