// The settings file "mpaws.ini" beside the executable: where it is, reading it once at
// start-up (with the margin rule's repair and the Timer's range) and writing every key back
// for the Option dialog, all at once or not at all.
#include "win32/settings_store.h"

#include <stdio.h>
#include <string.h>
#include <direct.h>
#include <windows.h>

#include "behaviour/pet_life.h"
#include "behaviour/platform.h"
#include "behaviour/settings_values.h"
#include "win32/desktop.h"
#include "win32/message.h"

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

// Every key from the file, the table's default where the file lacks it. The profile calls
// cannot tell a missing file from one without the keys; both read as the defaults.
int platform_load_settings(Settings *settings)
{
    for (int k = 0; k < settings_key_count; k++) {
        const settings_key &key = settings_keys[k];
        settings->*key.field = (int32_t)GetPrivateProfileIntA(settings_section, key.name,
                                                              key.default_value, settings_path);
    }
    return GetFileAttributesA(settings_path) != INVALID_FILE_ATTRIBUTES;
}

// The file and start-up's rules for it, against the primary screen as last read.
void read_settings(void) { read_start_settings(primary_screen_width, primary_screen_height); }

// --- writing ---------------------------------------------------------------------------
// The keys go into a copy beside the file ("mpaws.ini.new"), which then replaces the file in
// one step, so that a failure part-way never leaves a file with some new values and some old.

int settings_write_failing_step;

static const char copy_suffix[] = ".new";

// The file the profile functions mean by settings_path: a bare name is theirs to look up in
// the Windows folder, any other path is used as it stands. 1, or 0 when it does not fit.
static int settings_file_path(char *file, size_t size)
{
    int length;
    if (strpbrk(settings_path, "\\/:")) {
        length = snprintf(file, size, "%s", settings_path);
    } else {
        char windows[settings_path_size];
        UINT folder_length = GetWindowsDirectoryA(windows, sizeof windows);
        if (folder_length == 0 || folder_length >= sizeof windows)
            return 0;
        const char *separator = windows[folder_length - 1] == '\\' ? "" : "\\";
        length = snprintf(file, size, "%s%s%s", windows, separator, settings_path);
    }
    return length > 0 && (size_t)length < size;
}

// Counts the steps of one write; 1 when this one is the step a test asked to fail.
static int injected_failure(int *step)
{
    return ++*step == settings_write_failing_step;
}

// The copy starts as the file, so that its other lines and sections are kept. Without a
// file it starts empty: a copy left by an interrupted save must not be its base.
static int start_copy(const char *file, const char *copy, int *step)
{
    if (injected_failure(step))
        return 0;
    if (CopyFileA(file, copy, FALSE))
        return 1;
    if (GetLastError() != ERROR_FILE_NOT_FOUND)
        return 0;
    return DeleteFileA(copy) || GetLastError() == ERROR_FILE_NOT_FOUND;
}

// The profile functions may keep a file's contents cached by name: a flush writes out and
// forgets what they hold, so that copies, deletions and replacements are seen afresh.
static void forget_cached_profile(const char *path)
{
    WritePrivateProfileStringA(NULL, NULL, NULL, path);
}

static void remove_copy(const char *copy)
{
    forget_cached_profile(copy);
    SetFileAttributesA(copy, FILE_ATTRIBUTE_NORMAL);  // a copy of a read-only file is read-only
    DeleteFileA(copy);
}

static int write_keys(const char *copy, int *step)
{
    for (int k = 0; k < settings_key_count; k++) {
        const settings_key &key = settings_keys[k];
        char value[16];
        snprintf(value, sizeof value, "%d", (int)(saved_settings.*key.field));
        if (injected_failure(step) ||
            !WritePrivateProfileStringA(settings_section, key.name, value, copy))
            return 0;
    }
    forget_cached_profile(copy);
    return 1;
}

// saved_settings is what write_settings writes; it keeps its old values when that fails.
int platform_save_settings(const Settings *settings)
{
    Settings previous = saved_settings;
    saved_settings = *settings;
    if (write_settings())
        return 1;
    saved_settings = previous;
    return 0;
}

int write_settings(void)
{
    char file[settings_path_size];
    char copy[settings_path_size];
    if (!settings_file_path(file, sizeof file))
        return 0;
    int length = snprintf(copy, sizeof copy, "%s%s", file, copy_suffix);
    if (length <= 0 || (size_t)length >= sizeof copy)
        return 0;  // too long for a path: nothing has been touched yet

    int step = 0;
    forget_cached_profile(file);
    if (!start_copy(file, copy, &step) || !write_keys(copy, &step) || injected_failure(&step) ||
        !MoveFileExA(copy, file, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        remove_copy(copy);
        return 0;
    }
    return 1;
}
