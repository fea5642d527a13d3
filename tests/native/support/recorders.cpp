// Native definitions of the engine's platform hooks: they only record what was asked.
#include "support/recorders.h"

#include <stdio.h>

#include "behaviour/platform_hooks.h"

std::vector<std::string> recorded_messages;
std::vector<std::string> recorded_drag_calls;
void (*on_drag_release_pointer)(void);

void clear_recorders(void)
{
    recorded_messages.clear();
    recorded_drag_calls.clear();
    on_drag_release_pointer = nullptr;
}

void script_message(const char *text) { recorded_messages.push_back(text ? text : "(null)"); }

void drag_capture_pointer(void *) { recorded_drag_calls.push_back("capture"); }

void drag_release_pointer(void)
{
    recorded_drag_calls.push_back("release");
    if (on_drag_release_pointer)
        on_drag_release_pointer();
}

void drag_show_drag_cursor(void) { recorded_drag_calls.push_back("cursor drag"); }

void drag_restore_cursor(void) { recorded_drag_calls.push_back("cursor restore"); }

void drag_move_window(void *, int old_x, int old_y)
{
    char text[48];
    snprintf(text, sizeof text, "move %d,%d", old_x, old_y);
    recorded_drag_calls.push_back(text);
}
