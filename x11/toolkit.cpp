// The X11 program's hand-over to the toolkit module (toolkit.h).
#include "x11/toolkit.h"

#include "linux_common/event_loop.h"
#include "x11/desktop.h"

static int (*own_handler)(void *, void *);  // set while the program reads the display
static const ui_module *loaded;

static void read_own_events(int, void *)
{
    // A handler may load the toolkit (a menu); from then on the events are FLTK's.
    while (own_handler && XPending(x11.display)) {
        XEvent event;
        XNextEvent(x11.display, &event);
        own_handler(&event, 0);
    }
}

// Before the loop waits: events that arrived with a reply are already queued, where a wait
// on the socket would not see them, and requests made outside a tick are sent.
static void before_wait(void *)
{
    if (XQLength(x11.display))
        read_own_events(0, 0);
    XFlush(x11.display);
}

void read_display_until_toolkit(int (*handler)(void *event, void *data))
{
    if (loaded) {  // a message box at start loaded it: FLTK reads the display already
        loaded->start(x11.display, handler);
        return;
    }
    own_handler = handler;
    loop_add_fd(ConnectionNumber(x11.display), read_own_events, 0);
    loop_add_check(before_wait, 0);
}

const ui_module *toolkit(void)
{
    static int tried;
    if (tried)
        return loaded;
    tried = 1;
    const ui_module *module = load_ui_module();
    if (!module)
        return 0;  // the pet lives on; the reason is on standard error
    loop_remove_fd(ConnectionNumber(x11.display));
    loop_remove_check(before_wait, 0);
    int (*handler)(void *, void *) = own_handler;
    own_handler = 0;
    module->start(x11.display, handler);  // with our display, it cannot fail
    loop_hand_to_toolkit(module);
    loaded = module;
    return loaded;
}

const char *toolkit_lack(void) { return "without its toolkit module"; }

int toolkit_window(Window window) { return loaded && loaded->own_window(window); }
