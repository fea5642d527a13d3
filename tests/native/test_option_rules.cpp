// The settings' rules both platforms share: the Option dialog's field check (the order of
// its refusals, what a field may hold, the switches), the margin rule against a screen,
// start-up's handling of the values just read, and OK's save.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "behaviour/option_rules.h"
#include "behaviour/settings_values.h"
#include "support/recorders.h"

static const char invalid_margin[] = "Invalid Margin Values !  Please Re-enter ..";
static const char margin_too_large[] = "Margin too large !  Please Re-enter ..";
static const char invalid_speed[] = "Invalid Speed Value !  Please Re-enter ..";
static const char invalid_scale[] = "Invalid Scale Value !  Please Re-enter ..";
static const char invalid_cats[] = "Invalid Cats Value !  Please enter 1 to 16 ..";

// The dialog judges margins against a 1024 by 768 primary screen here; each call is kept so
// that the cases see which margin went where.
static std::vector<std::string> fits_calls;

static int fits_standard_screen(int32_t top, int32_t left, int32_t bottom, int32_t right)
{
    fits_calls.push_back(std::to_string(top) + "," + std::to_string(left) + "," +
                         std::to_string(bottom) + "," + std::to_string(right));
    return margins_fit(1024, 768, top, left, bottom, right);
}

static Settings file_settings(void)
{
    Settings saved;
    set_default_settings(&saved);
    saved.top_margin = 1;
    saved.bottom_margin = 2;
    saved.left_margin = 3;
    saved.right_margin = 4;
    saved.timer = 200;
    saved.scale = 3;
    return saved;
}

static void fill_entries(option_entries *entries, const char *const margins[4], const char *speed,
                         const char *scale)
{
    memset(entries, 0, sizeof *entries);
    for (int i = 0; i < 4; i++)
        snprintf(entries->margins[i], option_field_size, "%s", margins[i]);
    snprintf(entries->speed, option_field_size, "%s", speed);
    snprintf(entries->scale, option_field_size, "%s", scale);
    snprintf(entries->cats, option_field_size, "%s", "1");
    // The switches as the dialog shows the saved values: no change.
    entries->work_area_checked = 0;
    entries->full_screen_checked = 1;
}

// The checks in the dialog's order, the first failing one answering; on success every field's
// value. Margins are given in the dialog's order: top, bottom, left, right.
TEST(OptionRules, FieldsAreCheckedInOrder)
{
    struct row {
        const char *what;
        const char *margins[4];
        const char *speed, *scale;
        const char *refusal;  // none: accepted with the values below
        int32_t top = 0, bottom = 0, left = 0, right = 0, timer = 0, scale_value = 0;
    } rows[] = {
        {"all good", {"10", "20", "30", "40"}, "150", "2", nullptr, 10, 20, 30, 40, 150, 2},
        {"blanks around a number are trimmed", {" 5", "6 ", "\t7\t", "\r\n8 "}, " 10", "4\n", nullptr,
         5, 6, 7, 8, 10, 4},
        {"four digits, leading zeros", {"0000", "0001", "0", "9"}, "1000", "0004", nullptr, 0, 1, 0, 9,
         1000, 4},
        {"scale 0: from the monitor's DPI", {"0", "0", "0", "0"}, "150", "0", nullptr, 0, 0, 0, 0, 150, 0},
        {"a bad top margin alone", {"x", "0", "0", "0"}, "150", "2", invalid_margin},
        {"a bad bottom margin alone", {"0", "-1", "0", "0"}, "150", "2", invalid_margin},
        {"a bad left margin alone", {"0", "0", "", "0"}, "150", "2", invalid_margin},
        {"a bad right margin alone", {"0", "0", "0", "12345"}, "150", "2", invalid_margin},
        {"a margin with text after it", {"0", "0", "0", "5 px"}, "150", "2", invalid_margin},
        {"a margin with a sign", {"+5", "0", "0", "0"}, "150", "2", invalid_margin},
        {"two bad margins", {"a", "0", "0", "b"}, "150", "2", invalid_margin},
        {"all four bad", {"a", "b", "c", "d"}, "150", "2", invalid_margin},
        {"bad margins come before a bad speed and scale", {"a", "0", "0", "0"}, "x", "x", invalid_margin},
        {"margins leaving no room across", {"0", "0", "500", "483"}, "150", "2", margin_too_large},
        {"margins leaving no room down", {"363", "364", "0", "0"}, "150", "2", margin_too_large},
        {"margins that just fit", {"363", "363", "491", "491"}, "150", "2", nullptr, 363, 363, 491, 491,
         150, 2},
        {"too large comes before a bad speed", {"9999", "0", "0", "0"}, "x", "2", margin_too_large},
        {"speed 9", {"0", "0", "0", "0"}, "9", "2", invalid_speed},
        {"speed 1001", {"0", "0", "0", "0"}, "1001", "2", invalid_speed},
        {"speed empty", {"0", "0", "0", "0"}, "", "2", invalid_speed},
        {"speed 1e3", {"0", "0", "0", "0"}, "1e3", "2", invalid_speed},
        {"speed 10", {"0", "0", "0", "0"}, "10", "1", nullptr, 0, 0, 0, 0, 10, 1},
        {"a bad speed comes before a bad scale", {"0", "0", "0", "0"}, "0", "9", invalid_speed},
        {"scale 5", {"0", "0", "0", "0"}, "150", "5", invalid_scale},
        {"scale 9999", {"0", "0", "0", "0"}, "150", "9999", invalid_scale},
        {"scale -1", {"0", "0", "0", "0"}, "150", "-1", invalid_scale},
        {"scale empty", {"0", "0", "0", "0"}, "150", "", invalid_scale},
        {"scale of five digits", {"0", "0", "0", "0"}, "150", "00004", invalid_scale},
    };
    const Settings saved = file_settings();
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        option_entries entries;
        fill_entries(&entries, r.margins, r.speed, r.scale);
        Settings values;
        fits_calls.clear();
        const char *refusal = check_option_entries(&entries, &saved, &values, fits_standard_screen);
        EXPECT_STREQ(r.refusal, refusal);
        if (r.refusal)
            continue;
        EXPECT_EQ(r.top, values.top_margin);
        EXPECT_EQ(r.bottom, values.bottom_margin);
        EXPECT_EQ(r.left, values.left_margin);
        EXPECT_EQ(r.right, values.right_margin);
        EXPECT_EQ(r.timer, values.timer);
        EXPECT_EQ(r.scale_value, values.scale);
        EXPECT_EQ(saved.mode, values.mode) << "no mode button checked keeps the saved mode";
        EXPECT_EQ((std::vector<std::string>{std::to_string(r.top) + "," + std::to_string(r.left) + "," +
                                            std::to_string(r.bottom) + "," + std::to_string(r.right)}),
                  fits_calls)
            << "the screen is asked about top, left, bottom, right";
    }
}

// Cats: one to sixteen, read as the other number fields are, checked last; the refusal names
// the range.
TEST(OptionRules, CatsFieldTakesOneToSixteen)
{
    struct row {
        const char *what;
        const char *scale, *cats;
        const char *refusal;
        int32_t value = 0;
    } rows[] = {
        {"one", "2", "1", nullptr, 1},
        {"sixteen", "2", "16", nullptr, 16},
        {"blanks and leading zeros", "2", " 0003\t", nullptr, 3},
        {"none", "2", "0", invalid_cats},
        {"seventeen", "2", "17", invalid_cats},
        {"empty", "2", "", invalid_cats},
        {"a sign", "2", "-1", invalid_cats},
        {"a word", "2", "two", invalid_cats},
        {"five digits", "2", "00016", invalid_cats},
        {"a bad scale comes first", "9", "0", invalid_scale},
    };
    const char *const zeros[4] = {"0", "0", "0", "0"};
    const Settings saved = file_settings();
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        option_entries entries;
        fill_entries(&entries, zeros, "150", r.scale);
        snprintf(entries.cats, option_field_size, "%s", r.cats);
        Settings values;
        EXPECT_STREQ(r.refusal, check_option_entries(&entries, &saved, &values, fits_standard_screen));
        if (!r.refusal) {
            EXPECT_EQ(r.value, values.cats);
        }
    }
    EXPECT_NE(nullptr, strstr(invalid_cats_text, "1 to 16")) << "the box names the range";
}

// A field is read as at most 79 characters: what the dialog's edit control could hand over
// beyond that is cut, and a field the dialog filled to the end still ends.
TEST(OptionRules, FieldsAreReadAsSeventyNineCharacters)
{
    const char *const zeros[4] = {"0", "0", "0", "0"};
    option_entries entries;
    fill_entries(&entries, zeros, "150", "1");
    memset(entries.margins[3], ' ', option_field_size);  // no terminator at all
    entries.margins[3][option_field_size - 2] = '7';
    entries.margins[3][option_field_size - 1] = 'x';     // the 80th character is not read
    Settings saved = file_settings(), values;
    EXPECT_EQ(nullptr, check_option_entries(&entries, &saved, &values, fits_standard_screen));
    EXPECT_EQ(7, values.right_margin);
}

// The dialog has no Pet of its own to read: OK keeps the file's Pet as it is, and an OK
// that changed nothing writes nothing; a Pet that differs is a change, saved.
TEST(OptionRules, OkKeepsPetAndAChangedPetIsSaved)
{
    const char *const margins[4] = {"1", "2", "3", "4"};
    option_entries entries;
    fill_entries(&entries, margins, "200", "3");
    Settings saved = file_settings(), values;
    strcpy(saved.pet, " Котик, tabby ");
    ASSERT_EQ(nullptr, check_option_entries(&entries, &saved, &values, fits_standard_screen));
    EXPECT_STREQ(" Котик, tabby ", values.pet);

    clear_recorders();
    saved_settings = saved;
    EXPECT_EQ(1, save_option_values(&values));
    EXPECT_EQ(std::vector<std::string>{}, recorded_calls) << "nothing changed, nothing written";
    strcpy(values.pet, "tabby");
    EXPECT_EQ(1, save_option_values(&values));
    EXPECT_EQ(std::vector<std::string>{"save settings"}, recorded_calls);
    EXPECT_STREQ("tabby", saved_settings.pet);
    set_default_settings(&saved_settings);
    clear_recorders();
}

// The Cats field: one to four digits inside blanks naming 1 to 16; anything else is refused
// with the message that names the range, and the value is left alone.
TEST(OptionRules, CatsFieldHoldsOneToSixteen)
{
    static const char invalid_cats[] = "Invalid Cats Value !  Please enter 1 to 16 ..";
    struct row {
        const char *text;
        int32_t value;  // 0: refused
    };
    const row rows[] = {
        {"1", 1},     {"16", 16},  {" 3 ", 3},  {"0003", 3},   {"0", 0},      {"17", 0},
        {"9999", 0},  {"-1", 0},   {"", 0},     {"2x", 0},     {"1 6", 0},    {"00016", 0},
    };
    for (const row &r : rows) {
        char text[option_field_size];
        snprintf(text, sizeof text, "%s", r.text);
        int32_t cats = -7;
        const char *message = cats_field_error(text, &cats);
        if (r.value) {
            EXPECT_EQ(nullptr, message) << "'" << r.text << "'";
            EXPECT_EQ(r.value, cats) << "'" << r.text << "'";
        } else {
            EXPECT_STREQ(invalid_cats, message) << "'" << r.text << "'";
            EXPECT_EQ(-7, cats) << "'" << r.text << "' leaves the value alone";
        }
    }
}

// The mode buttons (modes 1, 2 and 0 in the dialog's order): the last checked one wins, none
// keeps the file's mode. A switch the user left as the dialog showed it keeps the file's
// value, even an odd one; one that was flipped writes 0 or 1.
TEST(OptionRules, ModeButtonsAndSwitches)
{
    struct row {
        const char *what;
        int modes[3];
        int32_t saved_work_area, saved_full_screen;
        int work_area_checked, full_screen_checked;
        int32_t mode, work_area, full_screen;
    } rows[] = {
        {"nothing changed", {0, 0, 0}, 0, 1, 0, 1, 2, 0, 1},
        {"mode 1", {1, 0, 0}, 0, 1, 0, 1, 1, 0, 1},
        {"mode 0", {0, 0, 1}, 0, 1, 0, 1, 0, 0, 1},
        {"two checked: the later one", {1, 1, 0}, 0, 1, 0, 1, 2, 0, 1},
        {"work area switched on", {0, 0, 0}, 0, 1, 1, 1, 2, 1, 1},
        {"full screen switched off", {0, 0, 0}, 0, 1, 0, 0, 2, 0, 0},
        {"odd values shown and left alone", {0, 0, 0}, 7, -3, 0, 1, 2, 7, -3},
        {"odd values flipped", {0, 0, 0}, 7, -3, 1, 0, 2, 1, 0},
        {"Work Area 1 shown on, switched off", {0, 0, 0}, 1, 0, 0, 0, 2, 0, 0},
    };
    const char *const zeros[4] = {"0", "0", "0", "0"};
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        Settings saved = file_settings();
        saved.mode = 2;
        saved.work_area = r.saved_work_area;
        saved.full_screen = r.saved_full_screen;
        option_entries entries;
        fill_entries(&entries, zeros, "150", "0");
        for (int i = 0; i < 3; i++)
            entries.mode_checked[i] = r.modes[i];
        entries.work_area_checked = r.work_area_checked;
        entries.full_screen_checked = r.full_screen_checked;
        Settings values;
        ASSERT_EQ(nullptr, check_option_entries(&entries, &saved, &values, fits_standard_screen));
        EXPECT_EQ(r.mode, values.mode);
        EXPECT_EQ(r.work_area, values.work_area);
        EXPECT_EQ(r.full_screen, values.full_screen);
    }
}

// Room for the 42-pixel pet on both axes, every margin 0 or more; sums that would wrap in
// 32 bits are refused, never taken for room.
TEST(OptionRules, MarginsFitTheScreen)
{
    struct row {
        int32_t width, height, top, left, bottom, right;
        int fits;
    } rows[] = {
        {1024, 768, 0, 0, 0, 0, 1},
        {1024, 768, 10, 20, 30, 40, 1},
        {1024, 768, -1, 0, 0, 0, 0},
        {1024, 768, 0, -1, 0, 0, 0},
        {1024, 768, 0, 0, -1, 0, 0},
        {1024, 768, 0, 0, 0, -1, 0},
        {1024, 768, 0, 10, 0, -10, 0},  // a negative margin refused even where the sum has room
        {1024, 768, 0, 0, 0, INT32_MIN, 0},
        {1024, 768, 726, 0, 0, 0, 1},
        {1024, 768, 727, 0, 0, 0, 0},
        {1024, 768, 0, 0, 726, 0, 1},
        {1024, 768, 0, 0, 727, 0, 0},
        {1024, 768, 0, 491, 0, 491, 1},
        {1024, 768, 0, 491, 0, 492, 0},
        {1024, 768, 0, 0, 0, 982, 1},
        {1024, 768, 0, 0, 0, 983, 0},
        {1024, 768, 0, INT32_MAX, 0, INT32_MAX, 0},
        {1024, 768, INT32_MAX, 0, INT32_MAX, 0, 0},
        {42, 42, 0, 0, 0, 0, 1},
        {41, 768, 0, 0, 0, 0, 0},
        {1024, 41, 0, 0, 0, 0, 0},
    };
    for (const row &r : rows)
        EXPECT_EQ(r.fits, margins_fit(r.width, r.height, r.top, r.left, r.bottom, r.right))
            << r.width << "x" << r.height << " margins " << r.top << "," << r.left << "," << r.bottom
            << "," << r.right;
}

// Start-up's rule for the values just read: margins that do not fit count as 0 for the run
// and in the dialog (the file keeps them until the dialog writes it); a Timer the dialog
// would refuse runs at the default, while the saved copy keeps the file's value so that the
// dialog shows it and asks for a valid one.
TEST(OptionRules, StartUpSettlesTheValuesRead)
{
    struct row {
        const char *what;
        int fits;
        int32_t timer;
        int dropped, run_margin, run_timer;
    } rows[] = {
        {"all good", 1, 150, 0, 5, 150},
        {"margins without room", 0, 150, 1, 0, 150},
        {"the fastest Timer", 1, 10, 0, 5, 10},
        {"the slowest Timer", 1, 1000, 0, 5, 1000},
        {"Timer 9", 1, 9, 0, 5, 150},
        {"Timer 1001", 1, 1001, 0, 5, 150},
        {"Timer 0", 1, 0, 0, 5, 150},
        {"Timer negative", 1, -150, 0, 5, 150},
        {"both", 0, INT32_MAX, 1, 0, 150},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        set_default_settings(&current_settings);
        current_settings.top_margin = 5;
        current_settings.left_margin = 5;
        current_settings.bottom_margin = 5;
        current_settings.right_margin = 5;
        current_settings.timer = r.timer;
        current_settings.scale = 3;
        EXPECT_EQ(r.dropped, settle_read_settings(r.fits));
        EXPECT_EQ(r.run_margin, current_settings.top_margin);
        EXPECT_EQ(r.run_margin, current_settings.left_margin);
        EXPECT_EQ(r.run_margin, current_settings.bottom_margin);
        EXPECT_EQ(r.run_margin, current_settings.right_margin);
        EXPECT_EQ(r.run_timer, current_settings.timer);
        EXPECT_EQ(r.run_margin, saved_settings.top_margin) << "the dialog shows the run's margins";
        EXPECT_EQ(r.run_margin, saved_settings.right_margin);
        EXPECT_EQ(r.timer, saved_settings.timer) << "the file's Timer is kept";
        EXPECT_EQ(3, saved_settings.scale);
    }
    set_default_settings(&current_settings);
    set_default_settings(&saved_settings);
}

// Tray Icon: 0 is no icon, every other value (a hand-edited 2, -1, a huge one) an icon; the
// saved copy keeps the file's value, as for Cats.
TEST(OptionRules, StartUpTakesTrayIconAsZeroOrOne)
{
    const struct {
        int32_t file, run;
    } rows[] = {{0, 0}, {1, 1}, {2, 1}, {-1, 1}, {INT32_MAX, 1}, {INT32_MIN, 1}};
    for (const auto &r : rows) {
        set_default_settings(&current_settings);
        current_settings.tray_icon = r.file;
        settle_read_settings(1);
        EXPECT_EQ(r.run, current_settings.tray_icon) << "Tray Icon=" << r.file;
        EXPECT_EQ(r.file, saved_settings.tray_icon) << "Tray Icon=" << r.file;
    }
    set_default_settings(&current_settings);
    set_default_settings(&saved_settings);
}

// OK writes only a change, and the saved copy takes the values only once the file has them,
// so that after a failed save the next OK tries again.
TEST(OptionRules, SaveWritesChangesOnly)
{
    clear_recorders();
    set_default_settings(&saved_settings);
    Settings values = saved_settings;
    EXPECT_EQ(1, save_option_values(&values));
    EXPECT_EQ(std::vector<std::string>{}, recorded_calls) << "nothing changed, nothing written";

    values.right_margin = 9;
    stand_in_desktop.save_fails = 1;
    EXPECT_EQ(0, save_option_values(&values));
    EXPECT_EQ(0, saved_settings.right_margin) << "a failed save leaves the saved copy";
    stand_in_desktop.save_fails = 0;
    EXPECT_EQ(1, save_option_values(&values));
    EXPECT_EQ(9, saved_settings.right_margin);
    EXPECT_EQ((std::vector<std::string>{"save settings", "save settings"}), recorded_calls);
    EXPECT_EQ(1, save_option_values(&values));
    EXPECT_EQ(2u, recorded_calls.size()) << "saved once: the same values again write nothing";

    // The Pet drop-down alone changed: a text key is a change too.
    snprintf(values.pet, sizeof values.pet, ",pip,");
    EXPECT_EQ(1, save_option_values(&values));
    EXPECT_EQ(3u, recorded_calls.size()) << "a new Pet is written";
    EXPECT_STREQ(",pip,", saved_settings.pet);
    EXPECT_EQ(1, save_option_values(&values));
    EXPECT_EQ(3u, recorded_calls.size()) << "the same Pet again writes nothing";
    set_default_settings(&saved_settings);
    clear_recorders();
}
