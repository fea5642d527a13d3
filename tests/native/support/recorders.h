// The recording stand-in for the platform seam in native tests: every call a backend would
// get is written down as a short string, and the settings and monitors it answers with are
// the test's to set.
#pragma once

#include <string>
#include <vector>

#include "behaviour/platform.h"

// Every text shown with platform_message since the last clear, in order.
extern std::vector<std::string> recorded_messages;

// Every other platform call since the last clear, in order, as short strings:
// "capture", "release", "cursor drag", "cursor restore", "drag moved X,Y", "backdrop X,Y",
// "picture", "shape", "move", "present" or "present picture", "remake", "place", "hide",
// "show", "timer N",
// "timer stop", "option dialog", "about box", "quit", "load settings", "save settings",
// "starts at login?", "start at login 1" or "start at login 0".
extern std::vector<std::string> recorded_calls;
// The pet each of recorded_calls names (none for the program's own calls: timer, settings,
// monitors, quit), in the same order.
extern std::vector<const pet_state_record *> recorded_call_pets;
// The drag's calls are among them; the older name reads the same list.
extern std::vector<std::string> &recorded_drag_calls;

// Run by the release recorder after it recorded, as the platform's capture-changed message
// runs inside ReleaseCapture; none by default, and clear_recorders sets none again.
extern void (*on_drag_release_pointer)(void);

// What platform_load_settings and platform_read_monitors answer: the file's values (none:
// no file) and the monitors, the primary first, with their work areas and DPIs; and what
// saving and starting at login answer.
struct recorded_desktop {
    int has_file;
    Settings file;
    int monitor_count;
    screen_rect monitors[4];
    screen_rect work_areas[4];
    int32_t dpi[4];
    int save_fails;              // platform_save_settings answers 0
    int starts_at_login;         // what the system records; the start-at-login calls change it
    int start_at_login_fails;    // platform_start_at_login answers 0 and changes nothing
    const char *pack_place;      // packs are found in this folder (read for real); none: no pack
};
extern recorded_desktop stand_in_desktop;

// A list of calls as "{a, b, c}", for failure messages.
std::string joined_calls(const std::vector<std::string> &list);

// Forgets every record and answers again with one 1024x768 monitor at 96 DPI and no file.
void clear_recorders(void);
