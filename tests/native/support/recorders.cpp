// The recording stand-in for behaviour/platform.h: it does nothing but write down what was
// asked, so tests compare the calls a step makes with the calls it should make.
#include "support/recorders.h"

#include <stdio.h>

std::vector<std::string> recorded_messages;
std::vector<std::string> recorded_calls;
std::vector<std::string> &recorded_drag_calls = recorded_calls;
void (*on_drag_release_pointer)(void);
recorded_desktop stand_in_desktop;

static void record(const char *call) { recorded_calls.push_back(call); }

static void record_point(const char *call, int32_t x, int32_t y)
{
    char text[64];
    snprintf(text, sizeof text, "%s %d,%d", call, (int)x, (int)y);
    recorded_calls.push_back(text);
}

std::string joined_calls(const std::vector<std::string> &list)
{
    std::string text;
    for (const std::string &call : list)
        text += (text.empty() ? "" : ", ") + call;
    return "{" + text + "}";
}

void clear_recorders(void)
{
    recorded_messages.clear();
    recorded_calls.clear();
    on_drag_release_pointer = nullptr;
    stand_in_desktop = recorded_desktop();
    stand_in_desktop.monitor_count = 1;
    stand_in_desktop.monitors[0] = {0, 0, 1024, 768};
    stand_in_desktop.work_areas[0] = {0, 0, 1024, 768};
    stand_in_desktop.dpi[0] = 96;
}

void platform_message(const char *text, int) { recorded_messages.push_back(text ? text : "(null)"); }

int platform_load_settings(Settings *settings)
{
    record("load settings");
    if (stand_in_desktop.has_file)
        *settings = stand_in_desktop.file;
    return stand_in_desktop.has_file;
}

int platform_save_settings(const Settings *)
{
    record("save settings");
    return !stand_in_desktop.save_fails;
}

int platform_starts_at_login(void)
{
    record("starts at login?");
    return stand_in_desktop.starts_at_login;
}

int platform_start_at_login(int on)
{
    record(on ? "start at login 1" : "start at login 0");
    if (stand_in_desktop.start_at_login_fails)
        return 0;
    stand_in_desktop.starts_at_login = on;
    return 1;
}

int platform_read_monitors(screen_rect *monitors, int max_count, int work_area)
{
    int count = stand_in_desktop.monitor_count < max_count ? stand_in_desktop.monitor_count : max_count;
    for (int i = 0; i < count; i++)
        monitors[i] = work_area ? stand_in_desktop.work_areas[i] : stand_in_desktop.monitors[i];
    return count;
}

int32_t platform_monitor_dpi(int index)
{
    return index >= 0 && index < stand_in_desktop.monitor_count ? stand_in_desktop.dpi[index] : 96;
}

void platform_grab_pointer(void) { record("capture"); }

void platform_release_pointer(void)
{
    record("release");
    if (on_drag_release_pointer)
        on_drag_release_pointer();
}

void platform_show_drag_cursor(int held) { record(held ? "cursor drag" : "cursor restore"); }
void platform_capture_backdrop(int32_t old_x, int32_t old_y) { record_point("backdrop", old_x, old_y); }
void platform_set_picture(void) { record("picture"); }
void platform_set_shape(void) { record("shape"); }
void platform_move_window(void) { record("move"); }
void platform_present(int picture_changed) { record(picture_changed ? "present picture" : "present"); }
void platform_drag_moved(int32_t old_x, int32_t old_y) { record_point("move", old_x, old_y); }
int platform_remake_window(void)
{
    record("remake");
    return 1;
}

void platform_place_window(void) { record("place"); }
void platform_hide_window(void) { record("hide"); }
void platform_show_window(void) { record("show"); }

int platform_start_timer(int32_t milliseconds)
{
    char text[32];
    snprintf(text, sizeof text, "timer %d", (int)milliseconds);
    recorded_calls.push_back(text);
    return 1;
}

void platform_stop_timer(void) { record("timer stop"); }
void platform_open_option_dialog(void) { record("option dialog"); }
void platform_open_about_box(void) { record("about box"); }
void platform_quit(void) { record("quit"); }
