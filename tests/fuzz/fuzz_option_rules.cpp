// The Option dialog's field check under the fuzzer: check_option_entries over any texts,
// buttons, saved values and primary screen, against a plain model of its rules written
// here from the dialog's promises (the order of the refusals, a field of one to four digits
// among blanks, read as at most 79 characters, the switches keeping odd values they were
// not asked to change). Any difference, or a sanitizer's report, aborts the run.
//
// Input: a control block of 49 bytes (missing bytes are 0), then the seven fields in the
// dialog's order (top, bottom, left, right margins, speed, scale, cats), each ending at a
// NUL byte:
//   byte 0       bits 0..2 the mode buttons (modes 1, 2, 0), bit 3 Work Area, bit 4 Full
//                Screen, bit 5 Walk On Windows
//   bytes 1..4   the primary screen's width and height, 16 bits each, little-endian
//   bytes 5..48  the saved values, eleven 32-bit little-endian numbers in the table's order
// A field longer than the dialog's buffer fills it without a terminator.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "behaviour/option_rules.h"
#include "behaviour/platform.h"
#include "behaviour/settings_values.h"
#include "behaviour/world.h"

enum { control_size = 49 };

static const char invalid_margin[] = "Invalid Margin Values !  Please Re-enter ..";
static const char margin_too_large[] = "Margin too large !  Please Re-enter ..";
static const char invalid_speed[] = "Invalid Speed Value !  Please Re-enter ..";
static const char invalid_scale[] = "Invalid Scale Value !  Please Re-enter ..";
static const char invalid_cats[] = "Invalid Cats Value !  Please enter 1 to 16 ..";

void platform_message(const char *, int) {}

static void fail(const char *what)
{
    fprintf(stderr, "fuzz_option_rules: %s\n", what);
    abort();
}

static int32_t screen_width, screen_height;

static int fits_screen(int32_t top, int32_t left, int32_t bottom, int32_t right)
{
    return margins_fit(screen_width, screen_height, top, left, bottom, right);
}

static int32_t read_le32(const uint8_t *bytes)
{
    return (int32_t)((uint32_t)bytes[0] | (uint32_t)bytes[1] << 8 | (uint32_t)bytes[2] << 16 |
                     (uint32_t)bytes[3] << 24);
}

// The model of a number field: its first 79 characters, blanks (space, tab, line ends,
// vertical tab, form feed) off both ends, then one to four decimal digits.
static int model_number(const char *field, int32_t *value)
{
    size_t length = strnlen(field, option_field_size - 1);
    size_t start = 0;
    const char *blanks = " \t\n\v\f\r";
    while (start < length && strchr(blanks, field[start]))
        start++;
    while (length > start && strchr(blanks, field[length - 1]))
        length--;
    if (length == start || length - start > 4)
        return 0;
    int32_t number = 0;
    for (size_t i = start; i < length; i++) {
        if (field[i] < '0' || field[i] > '9')
            return 0;
        number = number * 10 + (field[i] - '0');
    }
    *value = number;
    return 1;
}

static int model_fits(int32_t top, int32_t left, int32_t bottom, int32_t right)
{
    if (top < 0 || left < 0 || bottom < 0 || right < 0)
        return 0;
    return (int64_t)screen_width - 42 - left - right >= 0 &&
           (int64_t)screen_height - 42 - top - bottom >= 0;
}

// The model's answer: the refusal, or 0 with *values filled.
static const char *model_check(const option_entries *entries, const Settings *saved,
                               Settings *values)
{
    *values = *saved;
    int32_t margins[4];  // top, bottom, left, right
    int bad = 0;
    for (int i = 0; i < 4; i++)
        bad |= !model_number(entries->margins[i], &margins[i]);
    if (bad)
        return invalid_margin;
    values->top_margin = margins[0];
    values->bottom_margin = margins[1];
    values->left_margin = margins[2];
    values->right_margin = margins[3];
    if (!model_fits(margins[0], margins[2], margins[1], margins[3]))
        return margin_too_large;
    if (!model_number(entries->speed, &values->timer) || values->timer < 10 || values->timer > 1000)
        return invalid_speed;
    if (!model_number(entries->scale, &values->scale) || values->scale > 4)
        return invalid_scale;
    if (!model_number(entries->cats, &values->cats) || values->cats < 1 || values->cats > 16)
        return invalid_cats;
    static const int32_t modes[3] = {1, 2, 0};
    for (int i = 0; i < 3; i++)
        if (entries->mode_checked[i])
            values->mode = modes[i];
    if (entries->work_area_checked != (saved->work_area == 1))
        values->work_area = entries->work_area_checked;
    if (entries->full_screen_checked != (saved->full_screen != 0))
        values->full_screen = entries->full_screen_checked;
    if (entries->walk_on_windows_checked != (saved->walk_on_windows == 1))
        values->walk_on_windows = entries->walk_on_windows_checked;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    uint8_t control[control_size] = {0};
    memcpy(control, data, size < control_size ? size : control_size);
    size_t at = size < control_size ? size : control_size;

    option_entries entries;
    memset(&entries, 0, sizeof entries);
    char *fields[7] = {entries.margins[0], entries.margins[1], entries.margins[2],
                       entries.margins[3], entries.speed,      entries.scale,
                       entries.cats};
    for (int f = 0; f < 7; f++) {
        size_t length = 0;
        while (at + length < size && data[at + length] != 0)
            length++;
        memcpy(fields[f], data + at, length < option_field_size ? length : option_field_size);
        at += length + (at + length < size);
    }
    for (int i = 0; i < 3; i++)
        entries.mode_checked[i] = (control[0] >> i) & 1;
    entries.work_area_checked = (control[0] >> 3) & 1;
    entries.full_screen_checked = (control[0] >> 4) & 1;
    entries.walk_on_windows_checked = (control[0] >> 5) & 1;
    screen_width = control[1] | control[2] << 8;
    screen_height = control[3] | control[4] << 8;
    static_assert(5 + 4 * 11 == control_size, "one saved value for each key of the table");
    Settings saved;
    for (int k = 0; k < settings_key_count && 5 + 4 * k + 4 <= control_size; k++)
        saved.*settings_keys[k].field = read_le32(control + 5 + 4 * k);

    option_entries copy = entries;
    Settings expected, values;
    const char *wanted = model_check(&copy, &saved, &expected);
    const char *got = check_option_entries(&entries, &saved, &values, fits_screen);

    if ((wanted == 0) != (got == 0) || (wanted && strcmp(wanted, got) != 0)) {
        fprintf(stderr, "expected \"%s\", got \"%s\"\n", wanted ? wanted : "(accepted)",
                got ? got : "(accepted)");
        fail("the check answers otherwise than its rules");
    }
    // The fields read so far (every margin, then the speed, the scale and the cats in turn)
    // end inside their buffers, however full the dialog left them.
    int read = 4 + (wanted != invalid_margin && wanted != margin_too_large) +
               (wanted == 0 || wanted == invalid_scale || wanted == invalid_cats) +
               (wanted == 0 || wanted == invalid_cats);
    for (int f = 0; f < read; f++)
        if (!memchr(fields[f], 0, option_field_size))
            fail("a field read without its terminator");
    if (got)
        return 0;
    if (!same_settings(&values, &expected))
        fail("accepted values differ from the fields");
    if (values.timer < fastest_timer || values.timer > slowest_timer || values.scale < 0 ||
        values.scale > max_pet_scale || !margins_fit(screen_width, screen_height, values.top_margin,
                                                     values.left_margin, values.bottom_margin,
                                                     values.right_margin))
        fail("accepted values outside what the dialog allows");
    return 0;
}
