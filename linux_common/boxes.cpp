// The engine's message box, Option dialog and About box on Linux: the toolkit module's,
// which each program loads in its own way (toolkit()). Where it cannot be had, the reason
// has been said on standard error, and a message still gets its line there.
#include <stdio.h>

#include "behaviour/platform.h"
#include "linux_common/ui_module.h"

void platform_message(const char *text, int kind)
{
    const ui_module *module = toolkit();
    if (module)
        module->message(text ? text : "", kind == message_error);  // which writes the line too
    else
        fprintf(stderr, "moony-paws: %s\n", text ? text : "");
}

void platform_open_option_dialog(void)
{
    if (const ui_module *module = toolkit())
        module->open_option_dialog();
}

void platform_open_about_box(void)
{
    if (const ui_module *module = toolkit())
        module->open_about_box();
}
