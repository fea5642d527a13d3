// The settings file "mpaws.ini" beside the executable: where it is, reading it once at
// start-up (with the margin rule's repair) and writing all six keys back for the Option dialog.
#include "settings/settings_file.h"

#include <stdio.h>
#include <string.h>
#include <direct.h>
#include <windows.h>

#include "app/message_box.h"
#include "settings/settings_values.h"

char settings_path[settings_path_size];

static const char settings_file_name[] = "mpaws.ini";
static const char settings_section[] = "Setup";

// Longest folder that still leaves room for the file name; a longer one gets the bare name,
// which the profile functions look up in the Windows folder.
static const size_t longest_folder = settings_path_size - 14;

static void use_bare_name(void)
{
    snprintf(settings_path, sizeof settings_path, "%s", settings_file_name);
}

static void use_folder(const char *folder, size_t length)
{
    if (length > longest_folder) {
        use_bare_name();
        return;
    }
    snprintf(settings_path, sizeof settings_path, "%.*s%s", (int)length, folder, settings_file_name);
}

void settings_path_from_module(const char *module_name, unsigned length)
{
    if (length >= settings_path_size) {
        // The name filled the buffer and was cut: its folder cannot be trusted, and it is
        // at least as long as the ones that get the bare name anyway.
        use_bare_name();
        return;
    }
    if (length > 0) {
        // The folder ends after the last backslash or drive colon; with neither it is empty.
        size_t end = length;
        while (end > 0 && module_name[end - 1] != '\\' && module_name[end - 1] != ':')
            end--;
        use_folder(module_name, end);
        return;
    }
    char folder[settings_path_size + 1];
    if (!_getcwd(folder, settings_path_size)) {
        use_bare_name();  // too long for the buffer, or gone
        return;
    }
    size_t folder_length = strlen(folder);
    // The appended backslash can only push an already too long folder further over.
    if (folder_length > 0 && folder[folder_length - 1] != '\\' && folder_length <= longest_folder) {
        folder[folder_length++] = '\\';
        folder[folder_length] = 0;
    }
    use_folder(folder, folder_length);
}

void build_settings_path(void)
{
    char module_name[settings_path_size];
    DWORD length = GetModuleFileNameA(NULL, module_name, sizeof module_name);
    settings_path_from_module(module_name, length);
}

static int32_t read_key(const char *key, int32_t fallback)
{
    return (int32_t)GetPrivateProfileIntA(settings_section, key, fallback, settings_path);
}

void read_settings(void)
{
    current_settings.mode = read_key("Mode", 1);
    saved_settings.mode = current_settings.mode;

    current_settings.top_margin = read_key("Top Margin", 0);
    current_settings.bottom_margin = read_key("Bottom Margin", 0);
    current_settings.left_margin = read_key("Left Margin", 0);
    current_settings.right_margin = read_key("Right Margin", 0);
    if (!margins_valid(current_settings.top_margin, current_settings.left_margin,
                       current_settings.bottom_margin, current_settings.right_margin)) {
        // Start-up goes on with no margins; the file keeps its values until the Option
        // dialog writes it.
        show_message(NULL, "Invalid Margin Values !", MB_ICONERROR);
        current_settings.top_margin = 0;
        current_settings.bottom_margin = 0;
        current_settings.left_margin = 0;
        current_settings.right_margin = 0;
    }
    saved_settings.top_margin = current_settings.top_margin;
    saved_settings.bottom_margin = current_settings.bottom_margin;
    saved_settings.left_margin = current_settings.left_margin;
    saved_settings.right_margin = current_settings.right_margin;

    current_settings.timer = read_key("Timer", 150);
    saved_settings.timer = current_settings.timer;
}

struct settings_key {
    const char *name;
    int32_t Settings::*field;
};

// The order in which the keys are written.
static const settings_key settings_keys[] = {
    {"Mode", &Settings::mode},
    {"Top Margin", &Settings::top_margin},
    {"Bottom Margin", &Settings::bottom_margin},
    {"Left Margin", &Settings::left_margin},
    {"Right Margin", &Settings::right_margin},
    {"Timer", &Settings::timer},
};
static_assert(sizeof settings_keys / sizeof settings_keys[0] == 6, "six settings");

int write_settings(void)
{
    int all_stored = 1;
    for (const settings_key &key : settings_keys) {
        char value[16];
        snprintf(value, sizeof value, "%d", (int)(saved_settings.*key.field));
        // Every key is tried even after a failure, so that as much as possible is kept.
        if (!WritePrivateProfileStringA(settings_section, key.name, value, settings_path))
            all_stored = 0;
    }
    return all_stored;
}
