// Message boxes: caption, buttons and the test seam in one place, and the engine's boxes.
#include "win32/message.h"

#include "behaviour/platform.h"
#include "win32/program.h"

message_box_function message_box_hook;

// The texts are UTF-8 (a pack's folder may be named in any alphabet): shown wide, or as
// they are should one not be UTF-8.
int show_message(HWND owner, const char *text, UINT icon)
{
    if (message_box_hook)
        return message_box_hook(owner, text, icon);
    static wchar_t wide[16384];
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, wide,
                            (int)(sizeof wide / sizeof wide[0])) > 0)
        return MessageBoxW(owner, wide, L"Moony Paws", MB_OK | icon);
    return MessageBoxA(owner, text, "Moony Paws", MB_OK | icon);
}

// The engine's boxes: script errors and start-up's margin check come before the pet window
// exists, so they have no owner then.
void platform_message(const char *text, int kind)
{
    show_message(owner_window(), text, kind == message_warning ? MB_ICONWARNING : MB_ICONERROR);
}
