// The platform side of carrying the pet: mouse capture, the drag cursor and the window
// move that the drag state machine in behaviour/drag.cpp asks for.
#include "win32/drag_hooks.h"

#include "win32/desktop_events.h"

#include <windows.h>

#include "behaviour/pet_state.h"
#include "behaviour/platform.h"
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

void platform_grab_pointer(void) { SetCapture(pet_window); }

// Only a capture the pet holds is given up: when the drag ends because a menu or a box took
// the capture, releasing it would take it from them.
void platform_release_pointer(void)
{
    if (GetCapture() == pet_window)
        ReleaseCapture();
}

void platform_show_drag_cursor(int held)
{
    if (held)
        saved_cursor = SetCursor(drag_cursor);
    else
        SetCursor(saved_cursor);
}

// Nearest another monitor, the pet becomes that monitor's and is placed inside it there.
void platform_drag_moved(int32_t old_x, int32_t old_y)
{
    if (follow_pointer_monitor(pet_window))
        return;
    move_pet_window(pet_window, old_x, old_y, 1);
}
