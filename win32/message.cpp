// Message boxes: caption, buttons and the test seam in one place.
#include "win32/message.h"

message_box_function message_box_hook;

int show_message(HWND owner, const char *text, UINT icon)
{
    if (message_box_hook)
        return message_box_hook(owner, text, icon);
    return MessageBoxA(owner, text, "Moony Paws", MB_OK | icon);
}
