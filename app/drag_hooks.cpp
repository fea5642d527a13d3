// The platform side of carrying the pet: mouse capture, the drag cursor and the window
// move that the drag state machine in behaviour/drag.cpp asks for.
#include <windows.h>

#include "behaviour/platform_hooks.h"
#include "render/drawing.h"

static HCURSOR saved_cursor;  // the cursor in use at the grab, put back at the release

void drag_capture_pointer(void *window) { SetCapture((HWND)window); }

void drag_release_pointer(void) { ReleaseCapture(); }

void drag_show_drag_cursor(void) { saved_cursor = SetCursor(drag_cursor); }

void drag_restore_cursor(void) { SetCursor(saved_cursor); }

void drag_move_window(void *window, int old_x, int old_y)
{
    move_pet_window((HWND)window, old_x, old_y, 1);
}
