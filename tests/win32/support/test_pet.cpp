// Start and end of the real program inside the Win32 tests.
#include "support/test_pet.h"

#include <stdio.h>

#include "win32/startup.h"
#include "behaviour/allocation.h"
#include "behaviour/engine.h"
#include "behaviour/random.h"
#include "resources/resource_ids.h"
#include "win32/settings_store.h"
#include "win32/program.h"

Settings settings_with_mode(int mode)
{
    Settings settings;
    set_default_settings(&settings);
    settings.mode = mode;
    return settings;
}

// Writes every numeric key as an int and every text key as stored, all under [Setup]. When the
// file cannot be opened, it returns without writing anything.
void write_program_settings(const Settings &settings)
{
    build_settings_path();
    FILE *file = _wfopen(settings_path, L"w");
    if (!file)
        return;
    fprintf(file, "[Setup]\n");
    for (int k = 0; k < settings_key_count; k++)
        fprintf(file, "%s=%d\n", settings_keys[k].name, (int)(settings.*settings_keys[k].field));
    for (int k = 0; k < settings_text_key_count; k++)
        fprintf(file, "%s=%s\n", settings_text_keys[k].name, settings.*settings_text_keys[k].field);
    fclose(file);
    // Calling WritePrivateProfileStringW with all NULL arguments flushes the profile cache, so
    // reads of this file see what was just written.
    WritePrivateProfileStringW(NULL, NULL, NULL, settings_path);
}

void remove_program_settings(void)
{
    build_settings_path();
    DeleteFileW(settings_path);
    // The cache is flushed after the delete too, so no old values are read back later.
    WritePrivateProfileStringW(NULL, NULL, NULL, settings_path);
}

int start_test_pet_from(HINSTANCE instance, const Settings &settings, int show_command)
{
    write_program_settings(settings);
    // The fixed seed is set before start_up, so the pet's random choices repeat from run to run.
    random_use_fixed_seed(12345);
    return start_up(instance, show_command);
}

int start_test_pet(const Settings &settings, int show_command)
{
    return start_test_pet_from(GetModuleHandleA(NULL), settings, show_command);
}

// Like pump_until's inner loop, but open dialogs are not offered the messages and it does not wait
// for more.
void pump_waiting_messages(void)
{
    MSG message;
    while (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT)
            continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

void drain_quit_messages(void)
{
    MSG message;
    // Only WM_QUIT is removed; every other queued message stays.
    while (PeekMessageA(&message, NULL, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

HCURSOR held_pet_cursor(void)
{
    HCURSOR cursor = LoadCursorA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDC_GRAB));
    // Gives INVALID_HANDLE_VALUE when the cursor cannot be loaded, so a failed load never matches
    // a NULL cursor.
    return cursor ? cursor : (HCURSOR)INVALID_HANDLE_VALUE;
}

cat_record *test_cat(void) { return &program.cats[0]; }

// Returns NULL when the group holds no pet.
pet_state_record *test_pet(void) { return program.group.count > 0 ? program.group.pets[0] : NULL; }

HWND test_window(void) { return program.cats[0].window; }

void end_test_pet(void)
{
    // Capture is released first, then the windows are destroyed. Their messages are handled and
    // the quit they post is removed before end_program. Flags, allocations and the random seed are
    // reset next, and the settings file is removed last.
    if (GetCapture())
        ReleaseCapture();
    destroy_cat_windows();
    pump_waiting_messages();
    drain_quit_messages();
    end_program();
    program.live_windows = 0;
    program.stop_flag = 0;
    allocation_reset(0, 0);
    random_use_time_seed();
    remove_program_settings();
}
