// The Option dialog: a modeless dialog that shows saved_settings, checks the user's entries
// on OK and writes the settings file only when a value differs from what is saved. The
// running pet is not touched; the values apply at the next start.
#include "settings/option_dialog.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "behaviour/settings_values.h"
#include "behaviour/text.h"
#include "resources/resource_ids.h"
#include "settings/settings_file.h"
#include "shell/desktop_world.h"
#include "shell/message_box.h"
#include "shell/shell.h"

static int options_open;  // 1 from the dialog's creation until its destruction

// A radio button and the display mode it stands for, in the order OK reads them: when
// several are checked, the last one wins.
struct mode_button {
    int id;
    int32_t mode;
};
static const mode_button mode_buttons[] = {
    {IDC_MODE_MEMORY, 1},
    {IDC_MODE_CPU, 2},
    {IDC_MODE_NORMAL, 0},
};

// The margin fields and where their values live, in the order OK reads them.
struct margin_field {
    int id;
    int32_t Settings::*value;
};
static const margin_field margin_fields[] = {
    {IDC_TOP_MARGIN, &Settings::top_margin},
    {IDC_BOTTOM_MARGIN, &Settings::bottom_margin},
    {IDC_LEFT_MARGIN, &Settings::left_margin},
    {IDC_RIGHT_MARGIN, &Settings::right_margin},
};

static const char invalid_margin_text[] = "Invalid Margin Values !  Please Re-enter ..";
static const char margin_too_large_text[] = "Margin too large !  Please Re-enter ..";
static const char invalid_speed_text[] = "Invalid Speed Value !  Please Re-enter ..";
static const char invalid_scale_text[] = "Invalid Scale Value !  Please Re-enter ..";
static const char save_failed_text[] =
    "Could not save the settings to mpaws.ini. Please check that the folder can be written to.";

enum {
    field_text_size = 80,  // GetDlgItemTextA keeps at most 79 characters
    longest_number = 4,    // a fifth digit makes a field invalid, so atoi never overflows
    largest_scale = 4,
};

// The two switches of the desktop: checked means 1.
struct switch_box {
    int id;
    int32_t Settings::*value;
};
static const switch_box switch_boxes[] = {
    {IDC_WORK_AREA, &Settings::work_area},
    {IDC_FULL_SCREEN, &Settings::full_screen},
};

static void show_number(HWND dialog, int id, int32_t value)
{
    char text[16];
    snprintf(text, sizeof text, "%d", (int)value);
    SetDlgItemTextA(dialog, id, text);
}

// A numeric field is valid when, blanks around it removed, it holds one to four decimal
// digits and nothing else. 1 and its value, or 0.
static int read_number(HWND dialog, int id, int32_t *value)
{
    char text[field_text_size];
    text[0] = 0;
    GetDlgItemTextA(dialog, id, text, sizeof text);
    trim_spaces(text);
    size_t length = strlen(text);
    if (length == 0 || length > longest_number || !is_all_digits(text))
        return 0;
    *value = atoi(text);
    return 1;
}

static void initialise(HWND dialog)
{
    options_open = 1;
    register_dialog(dialog);
    // A mode that is none of the three (only a hand-edited file gives one) checks none.
    for (const mode_button &button : mode_buttons)
        SendDlgItemMessageA(dialog, button.id, BM_SETCHECK,
                            button.mode == saved_settings.mode ? BST_CHECKED : BST_UNCHECKED, 0);
    for (const margin_field &field : margin_fields)
        show_number(dialog, field.id, saved_settings.*field.value);
    show_number(dialog, IDC_SPEED, saved_settings.timer);
    show_number(dialog, IDC_SCALE, saved_settings.scale);
    // Work Area counts only as 1; Full Screen is on unless 0, as the program reads them.
    SendDlgItemMessageA(dialog, IDC_WORK_AREA, BM_SETCHECK,
                        saved_settings.work_area == 1 ? BST_CHECKED : BST_UNCHECKED, 0);
    SendDlgItemMessageA(dialog, IDC_FULL_SCREEN, BM_SETCHECK,
                        saved_settings.full_screen != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
}

static void close_dialog(HWND dialog) { DestroyWindow(dialog); }

// Reads and checks every field; on the first failing check the user is told and 0 is
// returned with the dialog left as it is.
static int read_entries(HWND dialog, Settings *entries)
{
    *entries = saved_settings;
    int invalid = 0;
    for (const margin_field &field : margin_fields)
        if (!read_number(dialog, field.id, &(entries->*field.value)))
            invalid++;
    if (invalid) {
        show_message(dialog, invalid_margin_text, MB_ICONERROR);
        return 0;
    }
    // The user types screen pixels, and they apply at the next start, on the primary
    // monitor: checked as that start will check them, not against the engine's screen.
    if (!margins_fit(primary_screen_width, primary_screen_height, entries->top_margin,
                     entries->left_margin, entries->bottom_margin, entries->right_margin)) {
        show_message(dialog, margin_too_large_text, MB_ICONERROR);
        return 0;
    }
    if (!read_number(dialog, IDC_SPEED, &entries->timer) || !timer_valid(entries->timer)) {
        show_message(dialog, invalid_speed_text, MB_ICONERROR);
        return 0;
    }
    if (!read_number(dialog, IDC_SCALE, &entries->scale) || entries->scale > largest_scale) {
        show_message(dialog, invalid_scale_text, MB_ICONERROR);
        return 0;
    }
    for (const mode_button &button : mode_buttons)
        if (IsDlgButtonChecked(dialog, button.id) == BST_CHECKED)
            entries->mode = button.mode;
    // A box left as it was shown keeps the file's value, so an odd value is not rewritten
    // by an OK that changed nothing.
    for (const switch_box &box : switch_boxes) {
        int checked = IsDlgButtonChecked(dialog, box.id) == BST_CHECKED;
        int was_checked = box.value == &Settings::work_area ? saved_settings.work_area == 1
                                                            : saved_settings.full_screen != 0;
        if (checked != was_checked)
            entries->*box.value = checked;
    }
    return 1;
}

static int same_settings(const Settings *a, const Settings *b)
{
    return a->mode == b->mode && a->top_margin == b->top_margin &&
           a->bottom_margin == b->bottom_margin && a->left_margin == b->left_margin &&
           a->right_margin == b->right_margin && a->timer == b->timer && a->scale == b->scale &&
           a->work_area == b->work_area && a->full_screen == b->full_screen;
}

static void accept(HWND dialog)
{
    Settings entries;
    if (!read_entries(dialog, &entries))
        return;
    if (!same_settings(&entries, &saved_settings)) {
        Settings previous = saved_settings;
        saved_settings = entries;
        if (!write_settings()) {
            // The change would otherwise be lost without a word at the next start. Keeping
            // the previous values makes the next OK see a change again and retry the write.
            saved_settings = previous;
            show_message(dialog, save_failed_text, MB_ICONERROR);
            return;
        }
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
        return FALSE;
    case WM_DESTROY:
        // Also when the dialog goes with its owner: the list keeps no dead dialog.
        unregister_dialog(dialog);
        options_open = 0;
        return FALSE;
    }
    return FALSE;
}

void open_option_dialog(HWND owner)
{
    if (options_open)
        return;
    CreateDialogParamA(module_instance, MAKEINTRESOURCEA(IDD_OPTION), owner,
                       option_dialog_procedure, 0);
}
