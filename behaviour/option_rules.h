// The Option dialog's rules, shared by every backend's dialog: how a number field is
// read, the order of the checks and their messages, how the desktop switches show the file's
// values, and when anything changed. The dialogs only fetch their fields' texts and show
// what these rules answer.
#pragma once

#include <stdint.h>

#include "behaviour/settings_values.h"

enum { option_field_size = 80 };  // a field is read as at most 79 characters

// The texts of the dialog's fields as the user left them, and its mode buttons and switches.
struct option_entries {
    char margins[4][option_field_size];  // top, bottom, left, right: the order OK reads them
    char speed[option_field_size];
    char scale[option_field_size];
    char cats[option_field_size];        // how many cats, 1..max_cats
    int mode_checked[3];                 // modes 1, 2 and 0, in the order OK reads them
    int work_area_checked;
    int full_screen_checked;
    int walk_on_windows_checked;
};

// The margins' order in option_entries, and the modes of the three buttons.
extern int32_t Settings::*const option_margin_fields[4];
extern const int32_t option_button_modes[3];

extern const char save_failed_text[];
// The refusal of a Cats field outside 1..max_cats, naming the range.
extern const char invalid_cats_text[];

// Checks the entries in the dialog's order over the saved values and fills values from
// them. Returns 0 when all are good, else the message to show (the first failing check
// only); fits_screen judges the margins in screen pixels. The texts are trimmed in place.
const char *check_option_entries(option_entries *entries, const Settings *saved, Settings *values,
                                 int (*fits_screen)(int32_t top, int32_t left, int32_t bottom,
                                                    int32_t right));

// The Cats field (its text trimmed in place): 0 with the number in *cats when it holds one
// of 1..max_cats, else the message, which names the range (check_option_entries checks the
// field by it, after the scale).
const char *cats_field_error(char *text, int32_t *cats);

// How a switch shows the file's value: Work Area and Walk On Windows count only as 1; Full
// Screen is on unless 0.
int work_area_shown_on(const Settings *settings);
int full_screen_shown_on(const Settings *settings);
int walk_on_windows_shown_on(const Settings *settings);
// The Tray Icon box (the Linux dialog's): on unless 0, as the programs read it.
int tray_icon_shown_on(const Settings *settings);

// 1 when every key of both tables, numbers and text, holds the same value in both.
int same_settings(const Settings *a, const Settings *b);

// The Start at login box shows what the system records when the dialog opens, read here
// (platform_starts_at_login) and kept for OK to compare with.
int start_at_login_shown_on(void);

// OK's saves, in order: the settings as save_option_values does, then starting at login,
// changed through platform_start_at_login only when the box differs from what it showed
// (which then takes the box's state, so a failed change is tried again at the next OK).
// Returns 0 when both succeeded, else the message to show with the dialog left open.
extern const char start_at_login_failed_text[];
const char *accept_option_values(const Settings *values, int start_at_login_checked);

// OK's save: nothing when values are what is saved; else every key written through
// platform_save_settings, and saved_settings takes the values only when that succeeded, so
// that the next OK sees the change again and retries. 0 on failure: the dialog then shows
// save_failed_text and stays open.
int save_option_values(const Settings *values);
