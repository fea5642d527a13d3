// The Option dialog's rules, shared by both platforms' dialogs.
#include "behaviour/option_rules.h"

#include "behaviour/platform.h"

#include <stdlib.h>
#include <string.h>

#include "behaviour/text.h"

int32_t Settings::*const option_margin_fields[4] = {
    &Settings::top_margin, &Settings::bottom_margin, &Settings::left_margin,
    &Settings::right_margin};
const int32_t option_button_modes[3] = {1, 2, 0};

static const char invalid_margin_text[] = "Invalid Margin Values !  Please Re-enter ..";
static const char margin_too_large_text[] = "Margin too large !  Please Re-enter ..";
static const char invalid_speed_text[] = "Invalid Speed Value !  Please Re-enter ..";
static const char invalid_scale_text[] = "Invalid Scale Value !  Please Re-enter ..";
const char invalid_cats_text[] = "Invalid Cats Value !  Please enter 1 to 16 ..";
static_assert(max_cats == 16, "the Cats message names the range");
const char save_failed_text[] =
    "Could not save the settings to mpaws.ini. Please check that the folder can be written to.";

const char start_at_login_failed_text[] =
    "Could not change whether Moony Paws starts at login.";

static int start_at_login_shown;  // what the open dialog's box showed, or was last changed to

enum {
    longest_number = 4,  // a fifth digit makes a field invalid, so atoi never overflows
    largest_scale = 4,
};

// A numeric field is valid when, blanks around it removed, it holds one to four decimal
// digits and nothing else. 1 and its value, or 0.
static int read_number(char *text, int32_t *value)
{
    text[option_field_size - 1] = 0;
    trim_spaces(text);
    size_t length = strlen(text);
    if (length == 0 || length > longest_number || !is_all_digits(text))
        return 0;
    *value = atoi(text);
    return 1;
}

const char *check_option_entries(option_entries *entries, const Settings *saved, Settings *values,
                                 int (*fits_screen)(int32_t, int32_t, int32_t, int32_t))
{
    *values = *saved;
    int invalid = 0;  // every margin field is read, whatever the earlier ones gave
    for (int i = 0; i < 4; i++)
        if (!read_number(entries->margins[i], &(values->*option_margin_fields[i])))
            invalid++;
    if (invalid)
        return invalid_margin_text;
    if (!fits_screen(values->top_margin, values->left_margin, values->bottom_margin,
                     values->right_margin))
        return margin_too_large_text;
    if (!read_number(entries->speed, &values->timer) || !timer_valid(values->timer))
        return invalid_speed_text;
    if (!read_number(entries->scale, &values->scale) || values->scale > largest_scale)
        return invalid_scale_text;
    const char *cats_refusal = cats_field_error(entries->cats, &values->cats);
    if (cats_refusal)
        return cats_refusal;
    for (int i = 0; i < 3; i++)  // the last checked one wins
        if (entries->mode_checked[i])
            values->mode = option_button_modes[i];
    // A switch left as it was shown keeps the file's value, so an odd value is not
    // rewritten by an OK that changed nothing.
    if (entries->work_area_checked != work_area_shown_on(saved))
        values->work_area = entries->work_area_checked;
    if (entries->full_screen_checked != full_screen_shown_on(saved))
        values->full_screen = entries->full_screen_checked;
    if (entries->walk_on_windows_checked != walk_on_windows_shown_on(saved))
        values->walk_on_windows = entries->walk_on_windows_checked;
    return 0;
}

const char *cats_field_error(char *text, int32_t *cats)
{
    int32_t value = 0;
    if (!read_number(text, &value) || !cats_valid(value))
        return invalid_cats_text;
    *cats = value;
    return 0;
}

int work_area_shown_on(const Settings *settings) { return settings->work_area == 1; }

int full_screen_shown_on(const Settings *settings) { return settings->full_screen != 0; }

int walk_on_windows_shown_on(const Settings *settings) { return settings->walk_on_windows == 1; }

int tray_icon_shown_on(const Settings *settings) { return settings->tray_icon != 0; }

int same_settings(const Settings *a, const Settings *b)
{
    for (int k = 0; k < settings_key_count; k++)
        if (a->*settings_keys[k].field != b->*settings_keys[k].field)
            return 0;
    for (int k = 0; k < settings_text_key_count; k++)
        if (strncmp(a->*settings_text_keys[k].field, b->*settings_text_keys[k].field,
                    sizeof(a->*settings_text_keys[k].field)) != 0)
            return 0;
    return 1;
}

int save_option_values(const Settings *values)
{
    if (same_settings(values, &saved_settings))
        return 1;
    if (!platform_save_settings(values))
        return 0;
    saved_settings = *values;
    return 1;
}

int start_at_login_shown_on(void)
{
    start_at_login_shown = platform_starts_at_login() != 0;
    return start_at_login_shown;
}

const char *accept_option_values(const Settings *values, int start_at_login_checked)
{
    if (!save_option_values(values))
        return save_failed_text;
    start_at_login_checked = start_at_login_checked != 0;
    if (start_at_login_checked == start_at_login_shown)
        return 0;
    if (!platform_start_at_login(start_at_login_checked))
        return start_at_login_failed_text;
    start_at_login_shown = start_at_login_checked;
    return 0;
}
