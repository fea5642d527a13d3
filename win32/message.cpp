// Message boxes: caption, buttons and the test seam in one place, and the engine's boxes.
#include "win32/message.h"

#include "behaviour/platform.h"
#include "win32/program.h"

message_box_function message_box_hook;

int show_message(HWND owner, const char *text, UINT icon)
{
    if (message_box_hook)
        return message_box_hook(owner, text, icon);
    return MessageBoxA(owner, text, "Moony Paws", MB_OK | icon);
}

// The engine's boxes: script errors and start-up's margin check come before the pet window
// exists, so they have no owner then.
void platform_message(const char *text, int kind)
{
    show_message(owner_window(), text, kind == message_warning ? MB_ICONWARNING : MB_ICONERROR);
}
