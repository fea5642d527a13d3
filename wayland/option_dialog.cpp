// The Option dialog on Wayland: the X11 program's FLTK dialog, shown through XWayland.
#include <stdio.h>

#include "behaviour/platform.h"
#include "wayland/message.h"
#include "x11/ui.h"

void platform_open_option_dialog(void)
{
    if (dialog_display())
        ui_open_option_dialog();
    else
        fprintf(stderr, "moony-paws: the Option dialog cannot be shown without an X server\n");
}
