// The passes over a loaded script: every kind of dead lock and the rule that settles a list,
// and every warning with its exact text, in the order the passes show them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "behaviour/allocation.h"
#include "behaviour/checks.h"
#include "behaviour/loader.h"
#include "behaviour/pet_state.h"
#include "support/test_pet.h"
#include "support/recorders.h"
#include "test_core_script.h"

namespace {

// One replacement for a script cell, applied by load through core_script::set before the pet state
// is built; set copies the text, so literals and temporaries both work.
struct cell {
    int32_t action;  // one-based
    // Index of the script column to overwrite, one of the column_ constants such as column_next or
    // column_dx.
    int column;
    const char *text;
};

// Each test builds a bare pet state through load instead of running the full start-up, so the
// checks can be called one at a time on a script that has just loaded.
class Checks : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every case starts on the 1024 by 768 screen with default settings, so settings changed
        // by another suite cannot reach a check.
        use_standard_screen();
        // Messages from an earlier test are dropped, so recorded_messages holds only this test's
        // output.
        clear_recorders();
        allocation_reset(0, 0);
    }
    void TearDown() override
    {
        // Releases the state from the test's last load; load frees each earlier one itself, so
        // only the final one is left here.
        free_test_pet();
        // make_bare_pet_state pointed the active script at a core_script that was local to the
        // test and is gone by now, so the pointer is cleared instead of being kept past that
        // object's life.
        set_active_script(nullptr);
    }

    // Loads script with the cells replaced. The checks need a script that loads, so callers
    // wrap this in ASSERT_TRUE: a failed load ends the test before any check reads a
    // half-built state.
    ::testing::AssertionResult load(core_script &script, const std::vector<cell> &cells,
                                    int32_t image_count)
    {
        // Tests call load once per case in a loop, so the previous case's state is released before
        // a new one is made.
        free_test_pet();
        for (const cell &c : cells)
            script.set(c.action, c.column, c.text);
        // image_count sets how many images the state has; the warning cases pass 4 so that image
        // 4, used only as r4, counts as referenced, and the dead lock cases pass 3.
        make_bare_pet_state(script.tables(), image_count);
        char diagnostic[diagnostic_size] = "";
        // load_actions returns 1 on success; otherwise its reason is left in diagnostic, which
        // goes into the failure message.
        if (load_actions(pet_state, diagnostic) != 1)
            return ::testing::AssertionFailure() << "the script did not load: " << diagnostic;
        // The loader may record messages of its own, and clearing here leaves recorded_messages
        // with only what the check under test says.
        clear_recorders();
        return ::testing::AssertionSuccess();
    }
};

// Three still actions that settle every list; cases make some of them move.
core_script dead_lock_base()
{
    // Action 1 picks action 1 or 3 half the time each, and actions 2 and 3 always go back to 1.
    // With no movement columns set, no action moves, so no list can dead lock until a case adds
    // dx, dy or bound lists.
    return core_script({{"1", "1-50,3-50"}, {"2", "1-100"}, {"3", "1-100"}}, {"1"});
}

// One dead lock scenario: a label for the failure output, the cells that change the base, and the
// exact diagnostic expected.
struct dead_lock_case {
    const char *what;
    std::vector<cell> cells;
    const char *expected;  // "" when the check passes
};

TEST_F(Checks, DeadLocks)
{
    // Expected when action 1's next list offers only candidates that move and have a bound list on
    // an axis they move along.
    const char *next_of_1 = "** ERROR : For action 1, may have dead lock actions ...";
    // As the cases show, a list dead locks when each candidate moves and has a bound list for an
    // axis it moves along, and one still candidate settles it. Actions are checked in order, the
    // next list before X-bound before Y-bound, and only the first finding is reported.
    const dead_lock_case cases[] = {
        {"all still", {}, ""},
        {"only candidate bounces at x", {{1, column_next, "2-100"}, {2, column_dx, "-5"}, {2, column_xbound, "1-100"}}, next_of_1},
        {"a still candidate beside it", {{1, column_next, "2-50,3-50"}, {2, column_dx, "-5"}, {2, column_xbound, "1-100"}}, ""},
        {"moves at x without X-bound", {{1, column_next, "2-100"}, {2, column_dx, "-5"}, {2, column_ybound, "1-100"}}, ""},
        {"bounces at y", {{1, column_next, "2-100"}, {2, column_dy, "5"}, {2, column_ybound, "1-100"}}, next_of_1},
        {"both ways, X-bound only", {{1, column_next, "2-100"}, {2, column_dx, "5"}, {2, column_dy, "5"}, {2, column_xbound, "1-100"}}, next_of_1},
        {"both ways, Y-bound only", {{1, column_next, "2-100"}, {2, column_dx, "5"}, {2, column_dy, "5"}, {2, column_ybound, "1-100"}}, next_of_1},
        {"both ways, neither list", {{1, column_next, "2-100"}, {2, column_dx, "5"}, {2, column_dy, "5"}}, ""},
        {"X-bound list bounces", {{3, column_dx, "-5"}, {3, column_xbound, "3-100"}}, "** ERROR : For action 3, may have dead lock (x_bound) ..."},
        {"Y-bound list bounces", {{3, column_dy, "-5"}, {3, column_ybound, "3-100"}}, "** ERROR : For action 3, may have dead lock (y_bound) ..."},
        {"first action first", {{2, column_next, "3-100"}, {3, column_dx, "-5"}, {3, column_xbound, "3-100"}}, "** ERROR : For action 2, may have dead lock actions ..."},
        {"next list before X-bound", {{3, column_next, "3-100"}, {3, column_dx, "-5"}, {3, column_xbound, "3-100"}}, "** ERROR : For action 3, may have dead lock actions ..."},
        {"X-bound before Y-bound", {{3, column_dx, "-5"}, {3, column_dy, "5"}, {3, column_xbound, "3-100"}, {3, column_ybound, "3-100"}}, "** ERROR : For action 3, may have dead lock (x_bound) ..."},
    };
    // A fresh base per case keeps cells set by an earlier case out of the next one.
    for (const dead_lock_case &c : cases) {
        core_script script = dead_lock_base();
        ASSERT_TRUE(load(script, c.cells, 3)) << c.what;
        char diagnostic[diagnostic_size] = "";
        // check_deadlock returns 1 when nothing is found and 0 when it reports; an empty expected
        // text means a pass, so "all still" expects 1.
        EXPECT_EQ(c.expected[0] ? 0 : 1, check_deadlock(pet_state, diagnostic)) << c.what;
        // On a pass diagnostic must stay exactly empty; on a finding it must hold the whole
        // message, not just a prefix.
        EXPECT_STREQ(c.expected, diagnostic) << c.what;
    }
}

// Three actions using images 1..4 that raise no warning; each case breaks one rule.
core_script warning_base()
{
    // Action 1 shows images 1 and 2 and its next list sums to 40+30+30 = 100. Action 2 shows image
    // 3 and action 3 shows image 4 mirrored, so all four images are used and every action is named
    // in action 1's list.
    return core_script({{"1,2", "1-40,2-30,3-30"}, {"3", "1-100"}, {"r4", "1-100"}}, {"1"});
}

struct warning_case {
    const char *what;
    std::vector<cell> cells;
    // Every message in the order it was recorded; an empty vector means the script must pass
    // silently.
    std::vector<std::string> expected;
};

TEST_F(Checks, Warnings)
{
    // Expected when no item in action 1's next list gives action 2 with the facing that the prefix
    // before 1 asks for: no prefix for the same facing, r or R for the opposite one, * for either.
    const std::string dislike_2_after_1 =
        "** Action [2] have defined dislike action [3] with previous action [1], which will not occur";
    // Ratio sums are reported in tenths: 39+30+30 = 99 shows as 990, and an X-bound list of 1-60
    // shows as 600. The same ratio is scaled the same way, so a same ratio of 10 above a repeat
    // weight of 5 reads as 100.
    const warning_case cases[] = {
        {"clean", {}, {}},
        {"image unused", {{3, column_images, "3"}}, {"** Image [4] have not been referenced"}},
        {"image used mirrored only", {{3, column_images, "-4,r3"}}, {}},
        {"percentages add up to 99", {{1, column_next, "1-39,2-30,3-30"}}, {"** Sum of ratio for action:1 = 990"}},
        {"X-bound weights", {{2, column_dx, "-5"}, {2, column_xbound, "1-60"}}, {"** Sum of ratio for action:2 = 600"}},
        {"next then Y-bound weights", {{2, column_next, "1-90"}, {2, column_dy, "5"}, {2, column_ybound, "1-60"}},
         {"** Sum of ratio for action:2 = 900", "** Sum of ratio for action:2 = 600"}},
        {"named only by itself, a drag column and a dislike",
         {{1, column_next, "1-50,2-50"}, {3, column_next, "3-100"}, {1, column_drag_start, "3"},
          {2, column_drag_end, "r3"}, {2, column_dislike, "3-10"}},
         {"** Action [3] have not been referenced"}},
        {"first action needs no reference", {{2, column_next, "2-100"}, {3, column_next, "3-100"}}, {}},
        {"reached through an X-bound list",
         {{1, column_next, "1-50,2-50"}, {2, column_dx, "-5"}, {2, column_xbound, "3-100"}}, {}},
        {"reached through a Y-bound list",
         {{1, column_next, "1-50,2-50"}, {2, column_dy, "5"}, {2, column_ybound, "3-100"}}, {}},
        {"X-bound without horizontal step", {{2, column_xbound, "1-100"}},
         {"** Action [2] have defined X bounding action list but have no horizontal movement"}},
        {"both bound lists without a step", {{2, column_xbound, "1-100"}, {2, column_ybound, "1-100"}},
         {"** Action [2] have defined X bounding action list but have no horizontal movement",
          "** Action [2] have defined Y bounding action list but have no vertical movement"}},
        {"same ratio equal to the repeat", {{1, column_next, "1-10,2-45,3-45"}, {1, column_same_ratio, "10"}}, {}},
        {"same ratio above the repeat", {{1, column_next, "1-5,2-50,3-45"}, {1, column_same_ratio, "10"}},
         {"** The same ratio (100) for action [1] is too large"}},
        {"same ratio with a flipped repeat only", {{1, column_next, "r1-40,2-30,3-30"}, {1, column_same_ratio, "10"}},
         {"** Action [1] have defined <same_ratio> that is no use"}},
        {"same ratio finds the unflipped repeat", {{1, column_next, "r1-50,1-10,2-20,3-20"}, {1, column_same_ratio, "10"}}, {}},
        {"dislike without previous action", {{2, column_dislike, "3-10"}}, {}},
        {"previous same facing, item keeps it", {{2, column_dislike, "3-10:1"}}, {}},
        {"previous same facing, item flips", {{1, column_next, "1-40,r2-30,3-30"}, {2, column_dislike, "3-10:1"}}, {dislike_2_after_1}},
        {"previous opposite, item keeps it", {{2, column_dislike, "3-10:r1"}}, {dislike_2_after_1}},
        {"previous opposite, item flips", {{1, column_next, "1-40,r2-30,3-30"}, {2, column_dislike, "3-10:R1"}}, {}},
        {"previous either, item keeps it", {{2, column_dislike, "3-10:*1"}}, {}},
        {"previous either, item flips", {{1, column_next, "1-40,r2-30,3-30"}, {2, column_dislike, "3-10:*1"}}, {}},
        {"previous reaches it through an X-bound list",
         {{2, column_dislike, "1-10:3"}, {3, column_dx, "-5"}, {3, column_xbound, "2-100"}}, {}},
        {"previous reaches it through a Y-bound list",
         {{2, column_dislike, "1-10:3"}, {3, column_dy, "5"}, {3, column_ybound, "2-100"}}, {}},
        {"previous never reaches it", {{2, column_dislike, "1-10:3"}},
         {"** Action [2] have defined dislike action [1] with previous action [3], which will not occur"}},
        {"one of each, in pass order",
         {{3, column_images, "3"}, {1, column_next, "1-50,2-50"}, {3, column_next, "3-90"}, {2, column_ybound, "1-100"},
          {2, column_same_ratio, "5"}, {2, column_dislike, "1-5:r1"}},
         {"** Image [4] have not been referenced", "** Sum of ratio for action:3 = 900",
          "** Action [3] have not been referenced",
          "** Action [2] have defined Y bounding action list but have no vertical movement",
          "** Action [2] have defined <same_ratio> that is no use",
          "** Action [2] have defined dislike action [1] with previous action [1], which will not occur"}},
    };
    // Four images let the base's r4 item cover image 4; a fresh base per case keeps earlier cells
    // out.
    for (const warning_case &c : cases) {
        core_script script = warning_base();
        ASSERT_TRUE(load(script, c.cells, 4)) << c.what;
        // The check returns nothing, and its findings arrive only through the recorders that load
        // cleared.
        check_script_warnings(pet_state);
        // Comparing whole vectors checks count and order as well as text, which is how the last
        // case pins down the order of the passes.
        EXPECT_EQ(c.expected, recorded_messages) << c.what;
    }
}

TEST_F(Checks, BuiltInScriptPassesBothWithoutAWord)
{
    // The default constructor copies the built-in script unchanged.
    core_script script;
    // Uses the full sheet's image count, the size make_bare_pet_state gives by default.
    ASSERT_TRUE(load(script, {}, sheet_image_count));
    char diagnostic[diagnostic_size] = "";
    // diagnostic is streamed so that a failure shows which action the dead lock check named.
    EXPECT_EQ(1, check_deadlock(pet_state, diagnostic)) << diagnostic;
    check_script_warnings(pet_state);
    // Neither pass may record anything for the built-in script.
    EXPECT_EQ(std::vector<std::string>(), recorded_messages);
}

// The longest warning, with two-digit numbers, fits its 99 characters uncut.
TEST_F(Checks, LongestWarningIsShownWhole)
{
    core_script script;
    // An opposite-facing previous action that keeps its facing cannot occur, as in the warning
    // cases, so this dislike yields the warning with all three numbers two digits long.
    ASSERT_TRUE(load(script, {{65, column_dislike, "65-10:r64"}}, sheet_image_count));
    check_script_warnings(pet_state);
    // A whole-vector comparison fails if the text was cut short or split into several messages.
    EXPECT_EQ(std::vector<std::string>{"** Action [65] have defined dislike action [65] with previous "
                                       "action [64], which will not occur"},
              recorded_messages);
}

}  // namespace
