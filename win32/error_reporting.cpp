// The two ways the program gives up: a fatal warning for drawing, resource and timer
// failures, and the out-of-memory report of the shell's allocations. Either ends every cat.
#include <windows.h>

#include "behaviour/allocation.h"
#include "win32/message.h"
#include "win32/program.h"

void destroy_cat_windows(void)
{
    // From the last: the first cat's window owns the boxes and holds the timer to the end.
    for (int k = max_cats - 1; k >= 0; k--)
        if (program.cats[k].window && IsWindow(program.cats[k].window))
            DestroyWindow(program.cats[k].window);
}

void fatal_warning(HWND window, const char *text)
{
    // Set before the box: the ticks and paints that arrive while it is up must do nothing.
    program.stop_flag = 1;
    show_message(owner_window(), text, MB_ICONWARNING);
    if (!window)
        return;
    if (!cat_of_window(window))
        DestroyWindow(window);
    destroy_cat_windows();
}

void *alloc_or_quit(size_t size)
{
    void *block = block_alloc(size);
    if (block)
        return block;
    show_message(owner_window(), "Out of memory", MB_ICONERROR);
    destroy_cat_windows();  // the program ends through the last WM_DESTROY
    return NULL;
}
