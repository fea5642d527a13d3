// The settings file "mpaws.ini" beside the executable: where it is, reading it once at
// start-up (with the margin rule's repair) and writing all six keys back for the Option dialog.
#include "settings/settings_file.h"

#include <stdio.h>
#include <string.h>
#include <direct.h>
#include <windows.h>

#include "behaviour/settings_values.h"
#include "shell/message_box.h"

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

// Every key from the file, the table's default where the file lacks it; then the margin rule.
void read_settings(void)
{
    for (int k = 0; k < settings_key_count; k++) {
        const settings_key &key = settings_keys[k];
        current_settings.*key.field = (int32_t)GetPrivateProfileIntA(
            settings_section, key.name, key.default_value, settings_path);
    }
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
    saved_settings = current_settings;
}

// All six keys, in the table's order.
int write_settings(void)
{
    int all_stored = 1;
    for (int k = 0; k < settings_key_count; k++) {
        const settings_key &key = settings_keys[k];
        char value[16];
        snprintf(value, sizeof value, "%d", (int)(saved_settings.*key.field));
        // Every key is tried even after a failure, so that as much as possible is kept.
        if (!WritePrivateProfileStringA(settings_section, key.name, value, settings_path))
            all_stored = 0;
    }
    return all_stored;
}
