// The two ways the program gives up: a fatal warning for drawing, resource and timer
// failures, and the out-of-memory report of the shell's allocations.
#include <windows.h>

#include "behaviour/allocation.h"
#include "win32/message.h"
#include "win32/shell.h"

void fatal_warning(HWND window, const char *text)
{
    // Set before the box: the ticks and paints that arrive while it is up must do nothing.
    stop_flag = 1;
    show_message(pet_window, text, MB_ICONWARNING);
    if (!window)
        return;
    if (window != pet_window)
        DestroyWindow(window);
    DestroyWindow(pet_window);
}

void *alloc_or_quit(size_t size)
{
    void *block = seam_alloc(size);
    if (block)
        return block;
    show_message(pet_window, "Out of memory", MB_ICONERROR);
    DestroyWindow(pet_window);  // the program ends through WM_DESTROY
    return NULL;
}
