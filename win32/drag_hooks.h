// The platform side of carrying the pet: its one start-up step, loading the drag cursor.
#pragma once

// Cursor 109, shown while the pet is held; 0 after the warning when it cannot be loaded.
int load_drag_cursor(void);
