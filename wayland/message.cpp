// Message boxes on Wayland: the line on standard error always, and the X11 program's FLTK
// box through XWayland where there is an X server. Without one FLTK would end the program
// at its first window, so nothing of it is touched then.
#include "wayland/message.h"

#include <stdio.h>
#include <stdlib.h>

#include <X11/Xlib.h>

#include "behaviour/platform.h"
#include "wayland/pet_events.h"
#include "x11/settings_store.h"
#include "x11/ui.h"
#include "x11/ui_toolkit.h"

int dialog_display(void)
{
    static int tried;
    static int opened;
    if (tried)
        return opened;
    tried = 1;
    Display *x_display = XOpenDisplay(NULL);
    if (!x_display) {
        const char *name = getenv("DISPLAY");
        char where[160];
        if (name && name[0])
            snprintf(where, sizeof where, "none answers at DISPLAY=%.100s", name);
        else
            snprintf(where, sizeof where, "DISPLAY is not set");
        fprintf(stderr,
                "moony-paws: the boxes and dialogs need an X server (XWayland), and %s: "
                "messages come here only, and the settings can be edited in %s\n",
                where, settings_file_path());
        return 0;
    }
    ui_use_display(x_display);
    hand_loop_to_toolkit();
    opened = 1;
    return 1;
}

void platform_message(const char *text, int kind)
{
    if (dialog_display())
        ui_message(text, kind == message_error);  // which writes the line too
    else
        fprintf(stderr, "moony-paws: %s\n", text ? text : "");
}
