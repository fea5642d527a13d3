// The Option dialog: a modeless dialog that shows saved_settings, checks the user's entries
// on OK and writes the settings file only when a value differs from what is saved. The
// running pet is not touched; the values apply at the next start.
#include "win32/option_dialog.h"

#include <stdio.h>

#include "behaviour/option_rules.h"
#include "behaviour/settings_values.h"
#include "resources/resource_ids.h"
#include "win32/settings_store.h"
#include "win32/desktop.h"
#include "win32/dialog_fit.h"
#include "win32/message.h"
#include "win32/pet_choice.h"
#include "win32/program.h"

// The radio buttons, in the order OK reads them (the modes they stand for
// are in the shared rules: when several buttons are checked, the last one wins).
static const int mode_button_ids[3] = {IDC_MODE_MEMORY, IDC_MODE_CPU, IDC_MODE_NORMAL};
// The margin fields, in the order OK reads them.
static const int margin_field_ids[4] = {IDC_TOP_MARGIN, IDC_BOTTOM_MARGIN, IDC_LEFT_MARGIN,
                                        IDC_RIGHT_MARGIN};

// A failed save names what blocks it: the shared text speaks of the folder, which is the
// usual cause; a file that is read-only or held open gets its own.
static const char file_read_only_text[] =
    "Could not save the settings: the file mpaws.ini is read-only. Please clear its "
    "Read-only box (in its Properties) and press OK again.";
static const char file_in_use_text[] =
    "Could not save the settings: the file mpaws.ini is in use by another program. Please "
    "close it there and press OK again.";

static const char *save_failure_text(void)
{
    switch (settings_file_blocked()) {
    case settings_file_read_only:
        return file_read_only_text;
    case settings_file_in_use:
        return file_in_use_text;
    default:
        return save_failed_text;
    }
}

static void show_number(HWND dialog, int id, int32_t value)
{
    char text[16];
    snprintf(text, sizeof text, "%d", (int)value);
    SetDlgItemTextA(dialog, id, text);
}

static void show_check(HWND dialog, int id, int checked)
{
    SendDlgItemMessageA(dialog, id, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

static void initialise(HWND dialog)
{
    program.options_open = 1;
    register_dialog(dialog);
    // A mode that is none of the three (only a hand-edited file gives one) checks none.
    for (int i = 0; i < 3; i++)
        show_check(dialog, mode_button_ids[i], option_button_modes[i] == saved_settings.mode);
    for (int i = 0; i < 4; i++)
        show_number(dialog, margin_field_ids[i], saved_settings.*option_margin_fields[i]);
    show_number(dialog, IDC_SPEED, saved_settings.timer);
    show_number(dialog, IDC_SCALE, saved_settings.scale);
    show_number(dialog, IDC_CATS, saved_settings.cats);
    show_check(dialog, IDC_WORK_AREA, work_area_shown_on(&saved_settings));
    show_check(dialog, IDC_FULL_SCREEN, full_screen_shown_on(&saved_settings));
    // Not a key of the file: the registry's own record, read as the dialog opens.
    show_check(dialog, IDC_START_AT_LOGIN, start_at_login_shown_on());
    show_check(dialog, IDC_TRAY_ICON, tray_icon_shown_on(&saved_settings));
    show_check(dialog, IDC_WALK_ON_WINDOWS, walk_on_windows_shown_on(&saved_settings));
    show_pet_choice(dialog, saved_settings.pet);
}

static void close_dialog(HWND dialog) { DestroyWindow(dialog); }

// The user types screen pixels, and they apply at the next start, on the primary monitor:
// checked as that start will check them, not against the engine's screen.
static int fits_primary_screen(int32_t top, int32_t left, int32_t bottom, int32_t right)
{
    return margins_fit(program.primary_width, program.primary_height, top, left, bottom, right);
}

static void fetch_text(HWND dialog, int id, char *text)
{
    text[0] = 0;
    GetDlgItemTextA(dialog, id, text, option_field_size);  // keeps at most 79 characters
}

static int checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

// Reads and checks every field; on the first failing check the user is told and 0 is
// returned with the dialog left as it is.
static int read_entries(HWND dialog, Settings *values)
{
    option_entries entries;
    for (int i = 0; i < 4; i++)
        fetch_text(dialog, margin_field_ids[i], entries.margins[i]);
    fetch_text(dialog, IDC_SPEED, entries.speed);
    fetch_text(dialog, IDC_SCALE, entries.scale);
    fetch_text(dialog, IDC_CATS, entries.cats);
    for (int i = 0; i < 3; i++)
        entries.mode_checked[i] = checked(dialog, mode_button_ids[i]);
    entries.work_area_checked = checked(dialog, IDC_WORK_AREA);
    entries.full_screen_checked = checked(dialog, IDC_FULL_SCREEN);
    entries.walk_on_windows_checked = checked(dialog, IDC_WALK_ON_WINDOWS);
    const char *refusal = check_option_entries(&entries, &saved_settings, values,
                                               fits_primary_screen);
    if (refusal) {
        show_message(dialog, refusal, MB_ICONERROR);
        return 0;
    }
    snprintf(values->pet, sizeof values->pet, "%s", chosen_pet_list());
    // Left as shown, the file's value stays, as with the other switches (a 5 stays 5).
    int tray_checked = checked(dialog, IDC_TRAY_ICON);
    if (tray_checked != tray_icon_shown_on(&saved_settings))
        values->tray_icon = tray_checked;
    return 1;
}

static void accept(HWND dialog)
{
    Settings entries;
    if (!read_entries(dialog, &entries))
        return;
    const char *failure = accept_option_values(&entries, checked(dialog, IDC_START_AT_LOGIN));
    if (failure) {
        // The change would otherwise be lost without a word at the next start.
        if (failure == save_failed_text)
            failure = save_failure_text();
        show_message(dialog, failure, MB_ICONERROR);
        return;
    }
    close_dialog(dialog);
}

static INT_PTR CALLBACK option_dialog_procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        initialise(dialog);
        return TRUE;  // the focus goes to the first tab stop, OK
    case WM_COMMAND:
        // Only the plain commands: a notification code in the upper half is not OK or Cancel.
        if (wparam == IDOK) {
            accept(dialog);
            return TRUE;
        }
        if (wparam == IDCANCEL) {
            close_dialog(dialog);
            return TRUE;
        }
        if (HIWORD(wparam) == CBN_SELCHANGE)
            return pet_choice_changed(dialog, LOWORD(wparam)) ? TRUE : FALSE;
        return FALSE;
    case WM_DESTROY:
        // Also when the dialog goes with its owner: the list keeps no dead dialog.
        unregister_dialog(dialog);
        program.options_open = 0;
        return FALSE;
    }
    return FALSE;
}

void open_option_dialog(HWND owner)
{
    if (program.options_open)
        return;
    // Fitted to its monitor: at 200 % it would be taller than a 768-pixel screen.
    create_fitting_dialog(program.instance, IDD_OPTION, owner, option_dialog_procedure);
}
