// Recorders that stand in for the program's platform calls in native tests: the script
// message boxes and the drag's capture, cursor and window-move calls.
#pragma once

#include <string>
#include <vector>

// Every text shown with script_message since the last clear, in order.
extern std::vector<std::string> recorded_messages;

// Every drag platform call since the last clear, as short strings:
// "capture", "release", "cursor drag", "cursor restore", "move old_x,old_y".
extern std::vector<std::string> recorded_drag_calls;

// Run by the release recorder after it recorded, as the platform's capture-changed message
// runs inside ReleaseCapture; none by default, and clear_recorders sets none again.
extern void (*on_drag_release_pointer)(void);

void clear_recorders(void);
