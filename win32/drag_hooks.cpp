// The platform side of carrying the pet: mouse capture, the drag cursor and the window
// move that the drag state machine in behaviour/drag.cpp asks for.
#include "win32/drag_hooks.h"

#include "win32/desktop_events.h"

#include <windows.h>

#include "behaviour/platform_hooks.h"
#include "win32/pet_window.h"
#include "resources/resource_ids.h"
#include "win32/shell.h"

static HCURSOR drag_cursor;   // a shared resource cursor: never destroyed
static HCURSOR saved_cursor;  // the cursor in use at the grab, put back at the release

int load_drag_cursor(void)
{
    drag_cursor = LoadCursorA(module_instance, MAKEINTRESOURCEA(IDC_GRAB));
    if (drag_cursor)
        return 1;
    fatal_warning(NULL, "Fail to load the cursor image");
    return 0;
}

void drag_capture_pointer(void *window) { SetCapture((HWND)window); }

// Only a capture the pet holds is given up: when the drag ends because a menu or a box took
// the capture, releasing it would take it from them.
void drag_release_pointer(void)
{
    if (GetCapture() == pet_window)
        ReleaseCapture();
}

void drag_show_drag_cursor(void) { saved_cursor = SetCursor(drag_cursor); }

void drag_restore_cursor(void) { SetCursor(saved_cursor); }

// Nearest another monitor, the pet becomes that monitor's and is placed inside it there.
void drag_move_window(void *window, int old_x, int old_y)
{
    if (follow_pointer_monitor((HWND)window))
        return;
    move_pet_window((HWND)window, old_x, old_y, 1);
}
