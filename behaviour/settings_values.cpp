// The settings copies, the one table of keys and defaults, and the margin rule, shared by
// every build.
#include "behaviour/settings_values.h"

#include "behaviour/cells.h"

#include <stdio.h>
#include <string.h>

// A global, so every field is zero until set_default_settings or the settings reader fills it.
Settings current_settings;
Settings saved_settings;

// Every int32 field of Settings has exactly one entry here, so walking the table covers all twelve
// number keys.
const settings_key settings_keys[] = {
    {"Mode", &Settings::mode, 1},
    {"Top Margin", &Settings::top_margin, 0},
    {"Bottom Margin", &Settings::bottom_margin, 0},
    {"Left Margin", &Settings::left_margin, 0},
    {"Right Margin", &Settings::right_margin, 0},
    {"Timer", &Settings::timer, 150},
    {"Scale", &Settings::scale, 0},
    {"Work Area", &Settings::work_area, 0},
    {"Full Screen", &Settings::full_screen, 1},
    {"Walk On Windows", &Settings::walk_on_windows, 0},
    {"Cats", &Settings::cats, 1},
    {"Tray Icon", &Settings::tray_icon, 1},
};
// Counted from the array itself, so adding or removing an entry needs no other change here.
const int settings_key_count = (int)(sizeof settings_keys / sizeof settings_keys[0]);

const settings_text_key settings_text_keys[] = {
    {"Pet", &Settings::pet, ""},
    {"Hide Key", &Settings::hide_key, "Ctrl+Alt+Shift+M"},
};
const int settings_text_key_count = (int)(sizeof settings_text_keys / sizeof settings_text_keys[0]);

// Together the two tables name every field of Settings, so the result does not depend on what
// *settings held before.
void set_default_settings(Settings *settings)
{
    for (int k = 0; k < settings_key_count; k++)
        settings->*settings_keys[k].field = settings_keys[k].default_value;
    // The whole field cleared, not only its first byte, so that copies compare whole.
    for (int k = 0; k < settings_text_key_count; k++) {
        const settings_text_key &key = settings_text_keys[k];
        memset(settings->*key.field, 0, sizeof(settings->*key.field));
        // "%s" with the field's size cuts a default that is too long and always ends it with a
        // NUL.
        snprintf(settings->*key.field, sizeof(settings->*key.field), "%s", key.default_value);
    }
}

static int is_space(char c) { return c == ' ' || c == '\t'; }

// Example: with list "a, b" and index 3, the loop moves start to " b". At k = 1 it finds no comma
// and stops, and the trim gives "b".
int32_t pet_for_cat(const char *list, int32_t index, char *name, int32_t size)
{
    // With no room, name is not touched at all, not even given a NUL.
    if (size <= 0)
        return 0;
    // Emptied first so that a null list still leaves an empty name, the built-in cat.
    name[0] = 0;
    if (!list)
        return 0;
    // The item at index, or the last one when the list is shorter.
    const char *start = list;
    for (int32_t k = 0; k < index; k++) {
        const char *comma = start;
        while (*comma && *comma != ',')
            comma++;
        // The list has run out before reaching index, so start stays on its last item.
        if (!*comma)
            break;
        start = comma + 1;
    }
    const char *end = start;
    while (*end && *end != ',')
        end++;
    while (start < end && is_space(*start))
        start++;
    while (end > start && is_space(end[-1]))
        end--;
    int32_t length = (int32_t)(end - start);
    // The name is cut to size - 1 bytes so the NUL fits, and the cut length is the one returned.
    if (length > size - 1)
        length = size - 1;
    for (int32_t i = 0; i < length; i++)
        name[i] = start[i];
    name[length] = 0;
    return length;
}

int timer_valid(int32_t timer) { return timer >= fastest_timer && timer <= slowest_timer; }

int cats_valid(int32_t cats) { return cats >= 1 && cats <= max_cats; }

int32_t about_interval_for(int32_t tick_interval)
{
    // Done in 64 bits so that the multiplication by 3 cannot wrap. For example, 150 gives 225, 1
    // gives 1, and -10 gives -15, which then becomes 1.
    int64_t interval = (int64_t)tick_interval * 3 / 2;
    if (interval < 1)
        return 1;
    if (interval > INT32_MAX)
        return INT32_MAX;
    return (int32_t)interval;
}

int margins_fit(int32_t width, int32_t height, int32_t top, int32_t left, int32_t bottom,
                int32_t right)
{
    return margins_fit_cell(width, height, top, left, bottom, right, frame_cell_size,
                            frame_cell_size);
}

int margins_fit_cell(int32_t width, int32_t height, int32_t top, int32_t left, int32_t bottom,
                     int32_t right, int32_t cell_width, int32_t cell_height)
{
    // Any negative margin fails, however much room the screen leaves.
    if (top < 0 || left < 0 || bottom < 0 || right < 0)
        return 0;
    // Summed in 64 bits: margins from a hand-edited file can be near the int32 limit,
    // and a wrapped sum would let huge margins pass as valid.
    int64_t room_x = (int64_t)width - cell_width - left - right;
    // Example: width 1920, cell 42, left 1000 and right 900 give room_x -22, so the margins do not
    // fit.
    int64_t room_y = (int64_t)height - cell_height - top - bottom;
    return room_x >= 0 && room_y >= 0;
}

int settle_read_settings(int margins_fit_screen)
{
    if (!margins_fit_screen) {
        current_settings.top_margin = 0;
        current_settings.bottom_margin = 0;
        current_settings.left_margin = 0;
        current_settings.right_margin = 0;
    }
    // The copy comes after the margins are zeroed but before the Timer, Cats and Tray Icon fixes.
    // The saved copy drops bad margins too, yet keeps the file's other values.
    saved_settings = current_settings;
    if (!timer_valid(current_settings.timer)) {
        // The default is read from the table rather than repeated here.
        Settings defaults;
        set_default_settings(&defaults);
        current_settings.timer = defaults.timer;
    }
    if (!cats_valid(current_settings.cats))
        current_settings.cats = 1;
    // Any nonzero value runs as 1.
    current_settings.tray_icon = current_settings.tray_icon != 0;
    return !margins_fit_screen;
}

int set_pet_for_cat(char *list, int32_t cats, int32_t index, const char *name)
{
    // Index -1 means every cat. Any other index must name one of the cats, and the names array has
    // room for max_cats of them.
    if (strchr(name, ',') || cats < 1 || cats > max_cats || index < -1 || index >= cats)
        return 0;
    if (index == -1)
        return snprintf(list, pet_list_size, "%s", name) < pet_list_size;
    char names[max_cats][pet_list_size];
    // Each cat's current name is spelled out, including cats past the list's end, so that changing
    // one leaves the others as they were.
    for (int32_t k = 0; k < cats; k++)
        pet_for_cat(list, k, names[k], pet_list_size);
    snprintf(names[index], pet_list_size, "%s", name);
    // Trailing names equal to the one before them are what the last name gives anyway.
    int32_t used = cats;
    // Example: with 4 cats named a, b, b, b, used drops to 2 and the list becomes "a,b".
    while (used > 1 && strcmp(names[used - 1], names[used - 2]) == 0)
        used--;
    char joined[pet_list_size];
    size_t length = 0;
    for (int32_t k = 0; k < used; k++) {
        int wrote = snprintf(joined + length, sizeof joined - length, "%s%s", k ? "," : "", names[k]);
        // The join stops before list is touched, so on failure list keeps its old value.
        if (wrote < 0 || (size_t)wrote >= sizeof joined - length)
            return 0;
        length += (size_t)wrote;
    }
    // Only the fully joined text, with its NUL, replaces list.
    memcpy(list, joined, length + 1);
    return 1;
}
