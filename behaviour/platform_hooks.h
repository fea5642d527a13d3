// The few calls the behaviour engine makes out to its host. The program defines them on
// Win32; native tests and the simulator define recorders or quiet stand-ins.
#pragma once

// Shows a script error or warning at start-up: a box with no owner, caption
// "Moony Paws", MB_ICONERROR. Returns when the user has dismissed it.
void script_message(const char *text);

// Platform side of carrying the pet: mouse capture, cursors and the window move.
void drag_capture_pointer(void *window);
void drag_release_pointer(void);
void drag_show_drag_cursor(void);     // shows the drag cursor, remembering the one in use
void drag_restore_cursor(void);       // puts back the cursor remembered at the grab
void drag_move_window(void *window, int old_x, int old_y);  // move and repaint
