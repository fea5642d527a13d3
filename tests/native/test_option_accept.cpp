// The Option dialog's OK over the recording stand-in: the settings saved first, then
// starting at login changed only when the box differs from what it showed, and which
// message a failure of either leaves the dialog open with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "behaviour/option_rules.h"
#include "behaviour/settings_values.h"
#include "support/recorders.h"

typedef std::vector<std::string> calls;

static std::string said(const char *message) { return message ? message : "(nothing)"; }

struct ok_press {
    int checked;              // the box as the user leaves it
    int timer;                // the speed field's value (150: as saved)
    const char *message;      // what OK answers: none, or the text to show
    calls expected;           // the platform calls it makes
};

struct accept_case {
    const char *what;
    int recorded;             // what the system records when the dialog opens
    int save_fails;
    int login_fails;
    std::vector<ok_press> presses;
    int recorded_after;
};

TEST(OptionRules, OkSavesTheSettingsThenChangesStartingAtLoginOnlyWhenTheBoxChanged)
{
    const char *save = save_failed_text;
    const char *login = start_at_login_failed_text;
    const accept_case cases[] = {
        {"box left off", 0, 0, 0, {{0, 150, nullptr, {}}}, 0},
        {"box left on", 1, 0, 0, {{1, 150, nullptr, {}}}, 1},
        {"box checked", 0, 0, 0, {{1, 150, nullptr, {"start at login 1"}}}, 1},
        {"box cleared", 1, 0, 0, {{0, 150, nullptr, {"start at login 0"}}}, 0},
        {"a new speed and the box checked: the settings first", 0, 0, 0,
         {{1, 200, nullptr, {"save settings", "start at login 1"}}}, 1},
        {"a new speed, box left as shown", 1, 0, 0, {{1, 200, nullptr, {"save settings"}}}, 1},
        {"the change fails, is tried again, then given up", 0, 0, 1,
         {{1, 150, login, {"start at login 1"}},
          {1, 150, login, {"start at login 1"}},
          {0, 150, nullptr, {}}},
         0},
        {"the settings saved, the change fails: the retry leaves the saved settings alone", 1, 0,
         1,
         {{0, 200, login, {"save settings", "start at login 0"}},
          {0, 200, login, {"start at login 0"}}},
         1},
        {"the settings cannot be saved: starting at login is not touched", 0, 1, 0,
         {{1, 200, save, {"save settings"}}}, 0},
        {"an OK after a change that worked changes nothing more", 0, 0, 0,
         {{1, 150, nullptr, {"start at login 1"}}, {1, 150, nullptr, {}}}, 1},
    };
    for (const accept_case &c : cases) {
        SCOPED_TRACE(c.what);
        clear_recorders();
        set_default_settings(&saved_settings);
        stand_in_desktop.starts_at_login = c.recorded;
        stand_in_desktop.save_fails = c.save_fails;
        stand_in_desktop.start_at_login_fails = c.login_fails;
        EXPECT_EQ(c.recorded, start_at_login_shown_on());
        EXPECT_EQ(joined_calls({"starts at login?"}), joined_calls(recorded_calls));
        for (size_t n = 0; n < c.presses.size(); n++) {
            const ok_press &press = c.presses[n];
            SCOPED_TRACE("OK number " + std::to_string(n + 1));
            recorded_calls.clear();
            Settings values = saved_settings;
            values.timer = press.timer;
            EXPECT_EQ(said(press.message), said(accept_option_values(&values, press.checked)));
            EXPECT_EQ(joined_calls(press.expected), joined_calls(recorded_calls));
        }
        EXPECT_EQ(c.recorded_after, stand_in_desktop.starts_at_login);
        EXPECT_EQ(0u, recorded_messages.size()) << "the dialog shows the message, not the rule";
    }
    clear_recorders();
    set_default_settings(&saved_settings);
}

// Whatever the system answers, the box shows on or off, and OK compares with that.
TEST(OptionRules, AnyTrueAnswerShowsTheBoxOn)
{
    clear_recorders();
    set_default_settings(&saved_settings);
    stand_in_desktop.starts_at_login = 7;
    EXPECT_EQ(1, start_at_login_shown_on());
    recorded_calls.clear();
    EXPECT_EQ(said(nullptr), said(accept_option_values(&saved_settings, 5)));
    EXPECT_EQ(joined_calls({}), joined_calls(recorded_calls)) << "a box shown on and left on changes nothing";
    clear_recorders();
}
