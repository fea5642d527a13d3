// The About box on Wayland: the X11 program's FLTK box, shown through XWayland.
#include <stdio.h>

#include "behaviour/platform.h"
#include "wayland/message.h"
#include "x11/ui.h"

void platform_open_about_box(void)
{
    if (dialog_display())
        ui_open_about_box();
    else
        fprintf(stderr, "moony-paws: the About box cannot be shown without an X server\n");
}
