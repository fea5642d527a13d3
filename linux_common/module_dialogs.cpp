// The engine's message box, Option dialog and About box on Linux: the toolkit module's,
// which each program loads in its own way (toolkit()). Where it cannot be had, the reason
// has been said once on standard error, each dialog says it is not shown, and a message
// still gets its line there and goes to the desktop's notifications as well (the Wayland
// program without Xwayland, a program started from the desktop's menu with no terminal).
#include <stdio.h>

#include "behaviour/platform.h"
#include "linux_common/notify.h"
#include "linux_common/ui_module.h"

void platform_message(const char *text, int kind)
{
    const ui_module *module = toolkit();
    if (module)
        module->message(text ? text : "", kind == message_error);  // which writes the line too
    else {
        fprintf(stderr, "moony-paws: %s\n", text ? text : "");
        notify_desktop(text ? text : "");
    }
}

void platform_open_option_dialog(pet_state_record *)
{
    if (const ui_module *module = toolkit())
        module->open_option_dialog();
    else
        fprintf(stderr, "moony-paws: the Option dialog cannot be shown %s\n", toolkit_lack());
}

void platform_open_about_box(pet_state_record *pet)
{
    if (const ui_module *module = toolkit())
        module->open_about_box(pet);
    else
        fprintf(stderr, "moony-paws: the About box cannot be shown %s\n", toolkit_lack());
}
