// Records the program's message boxes instead of showing them: a real modal box would block
// a test forever. Every box of the program goes through show_message, whose hook this sets.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct recorded_box {
    HWND owner;
    std::string text;
    UINT icon;
};

// Boxes recorded since the last start_recording_boxes, oldest first.
extern std::vector<recorded_box> recorded_boxes;

// Installs the recorder and forgets earlier boxes. While it is installed each box is answered
// with IDOK at once; the optional callback runs first, inside the box's call, as a user who
// reacts to the box would.
void start_recording_boxes(void (*on_box)(const recorded_box &box) = nullptr);
void stop_recording_boxes(void);

// "text" (icon n, owner p) for each box, one a line: for readable failure output.
std::string describe_recorded_boxes(void);
