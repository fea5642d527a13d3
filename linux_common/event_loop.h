// The Linux programs' loop: their timeouts, the connections they read and the checks run
// before each wait. It is the program's own, one poll(), until the toolkit module is loaded
// for a menu, dialog or message box; then everything registered moves to FLTK's loop, which
// the toolkit's modal loops run too (the pet goes on living under an open menu or box), and
// later calls go there. The calls mirror FLTK's, so that either loop keeps the same rules.
#pragma once

#include "linux_common/ui_module.h"

// Runs call(data) once, `seconds` from now (0: at the next turn of the loop).
void loop_add_timeout(double seconds, ui_call call, void *data);
// From inside its own call: again `seconds` after it was due, so that a steady tick does not
// drift; when it ran late by a whole period or more, `seconds` from now.
void loop_repeat_timeout(double seconds, ui_call call, void *data);
// Removes the waiting calls of `call` with this data (any data for a null one).
void loop_remove_timeout(ui_call call, void *data);
// Calls call(fd, data) whenever fd has something to read; one call per fd.
void loop_add_fd(int fd, ui_fd_call call, void *data);
void loop_remove_fd(int fd);
// Runs call(data) before every wait.
void loop_add_check(ui_call call, void *data);
void loop_remove_check(ui_call call, void *data);

// One wait and the calls it wakes: the checks, then a poll() until a connection has input
// or the next timeout is due; with the toolkit, FLTK's wait.
void loop_wait(void);

// From now on FLTK's loop holds everything; once.
void loop_hand_to_toolkit(const ui_module *toolkit);
