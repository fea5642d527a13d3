// The message-box recorder shared by the Win32 tests.
#include "support/message_recorder.h"

#include <stdio.h>

#include "win32/message.h"

std::vector<recorded_box> recorded_boxes;

static void (*box_callback)(const recorded_box &box);

// A null text is stored as "". The callback runs after the push, so it sees the stored record. The
// answer is always IDOK.
static int record_box(HWND owner, const char *text, UINT icon)
{
    recorded_boxes.push_back(recorded_box{owner, text ? text : "", icon});
    if (box_callback)
        box_callback(recorded_boxes.back());
    return IDOK;
}

void start_recording_boxes(void (*on_box)(const recorded_box &box))
{
    // Clearing before installing the hook keeps only the boxes of this session.
    recorded_boxes.clear();
    box_callback = on_box;
    message_box_hook = record_box;
}

void stop_recording_boxes(void)
{
    // The recorded boxes are kept, so they can still be described after recording stops.
    message_box_hook = nullptr;
    box_callback = nullptr;
}

std::string describe_recorded_boxes(void)
{
    std::string all;
    for (const recorded_box &box : recorded_boxes) {
        char line[400];
        snprintf(line, sizeof line, "\"%s\" (icon 0x%x, owner %p)\n", box.text.c_str(), box.icon,
                 (void *)box.owner);
        all += line;
    }
    return all.empty() ? "(no boxes)" : all;
}
