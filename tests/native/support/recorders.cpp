// The recording stand-in for behaviour/platform.h: it does nothing but write down what was
// asked, so tests compare the calls a step makes with the calls it should make.
#include "support/recorders.h"

#include <stdio.h>
#include <sys/stat.h>

std::vector<std::string> recorded_messages;
std::vector<std::string> recorded_calls;
std::vector<const pet_state_record *> recorded_call_pets;
// Another name for recorded_calls, not a separate list: appending or clearing through either
// changes both.
std::vector<std::string> &recorded_drag_calls = recorded_calls;
void (*on_drag_release_pointer)(void);
// Until clear_recorders runs, stand_in_desktop is all zero: no monitors, so platform_read_monitors
// answers 0 and platform_monitor_dpi falls back to 96.
recorded_desktop stand_in_desktop;

// A call about a pet, or about the program when pet is none.
static void record_for(const pet_state_record *pet, const char *call)
{
    // The two lists grow together, so recorded_call_pets[i] names the pet of recorded_calls[i].
    recorded_calls.push_back(call);
    recorded_call_pets.push_back(pet);
}

static void record(const char *call) { record_for(0, call); }

static void record_point(const pet_state_record *pet, const char *call, int32_t x, int32_t y)
{
    // For example "backdrop 10,20"; snprintf cuts a text longer than the buffer instead of writing
    // past it.
    char text[64];
    snprintf(text, sizeof text, "%s %d,%d", call, (int)x, (int)y);
    record_for(pet, text);
}

std::string joined_calls(const std::vector<std::string> &list)
{
    // Example: {"a", "b"} becomes "{a, b}", and an empty list becomes "{}".
    std::string text;
    for (const std::string &call : list)
        text += (text.empty() ? "" : ", ") + call;
    return "{" + text + "}";
}

void clear_recorders(void)
{
    recorded_messages.clear();
    recorded_calls.clear();
    recorded_call_pets.clear();
    on_drag_release_pointer = nullptr;
    // Resets every field first, so a test's has_file, failure switches and pack_place do not carry
    // over into the next test.
    stand_in_desktop = recorded_desktop();
    stand_in_desktop.monitor_count = 1;
    stand_in_desktop.monitors[0] = {0, 0, 1024, 768};
    stand_in_desktop.work_areas[0] = {0, 0, 1024, 768};
    stand_in_desktop.dpi[0] = 96;
}

// Messages go to their own list and never to recorded_calls; the second argument is ignored.
void platform_message(const char *text, int) { recorded_messages.push_back(text ? text : "(null)"); }

int platform_find_pack(const char *name, char *folder, int32_t folder_size)
{
    // Recorded before looking, so the call shows even when no pack is found.
    record_for(0, (std::string("find pack ") + name).c_str());
    if (!stand_in_desktop.pack_place)
        return 0;
    int length = snprintf(folder, (size_t)folder_size, "%s/%s", stand_in_desktop.pack_place, name);
    struct stat info;
    // snprintf returns the full length, so a length at or above folder_size means the path was cut
    // and the answer is 0; otherwise the folder must exist on disk as a directory.
    return length > 0 && length < folder_size && stat(folder, &info) == 0 && S_ISDIR(info.st_mode);
}

int platform_load_settings(Settings *settings)
{
    record("load settings");
    // Without a file, *settings is left as the caller had it.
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
    // A failure leaves starts_at_login as it was, so a later platform_starts_at_login still
    // reports the old value.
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

void platform_grab_pointer(pet_state_record *pet) { record_for(pet, "capture"); }

void platform_release_pointer(pet_state_record *pet)
{
    record_for(pet, "release");
    // The hook runs after the record, so it already finds "release" in recorded_calls.
    if (on_drag_release_pointer)
        on_drag_release_pointer();
}

void platform_show_drag_cursor(pet_state_record *pet, int held)
{
    record_for(pet, held ? "cursor drag" : "cursor restore");
}

void platform_capture_backdrop(pet_state_record *pet, int32_t old_x, int32_t old_y)
{
    record_point(pet, "backdrop", old_x, old_y);
}

void platform_set_picture(pet_state_record *pet) { record_for(pet, "picture"); }
void platform_set_shape(pet_state_record *pet) { record_for(pet, "shape"); }
void platform_move_window(pet_state_record *pet) { record_for(pet, "move"); }

void platform_present(pet_state_record *pet, int picture_changed)
{
    record_for(pet, picture_changed ? "present picture" : "present");
}

void platform_drag_moved(pet_state_record *pet, int32_t old_x, int32_t old_y)
{
    // Records "move" with the old position, which tells it apart from platform_move_window's bare
    // "move".
    record_point(pet, "move", old_x, old_y);
}

int platform_remake_window(pet_state_record *pet)
{
    // Always answers success, so a remake never fails here.
    record_for(pet, "remake");
    return 1;
}

void platform_place_window(pet_state_record *pet) { record_for(pet, "place"); }
void platform_hide_window(pet_state_record *pet) { record_for(pet, "hide"); }
void platform_show_window(pet_state_record *pet) { record_for(pet, "show"); }

int platform_start_timer(int32_t milliseconds)
{
    char text[32];
    snprintf(text, sizeof text, "timer %d", (int)milliseconds);
    record(text);
    return 1;
}

void platform_stop_timer(void) { record("timer stop"); }
void platform_open_option_dialog(pet_state_record *pet) { record_for(pet, "option dialog"); }
void platform_open_about_box(pet_state_record *pet) { record_for(pet, "about box"); }
void platform_quit(void) { record("quit"); }
