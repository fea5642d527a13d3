// Window tops as floors: the Walk On Windows key and switch, the floors a stack of windows
// makes, the ground under the pet, moves bounded by it, the fall of a pet with no ground,
// the ride on a window that moves, and, with the option off, the same life as without
// floors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <string.h>

#include "behaviour/drag.h"
#include "behaviour/floors.h"
#include "behaviour/option_rules.h"
#include "behaviour/pet_life.h"
#include "behaviour/pet_state.h"
#include "support/test_pet.h"
#include "behaviour/tick.h"
#include "support/recorders.h"
#include "test_tick_script.h"

// ---- The setting -------------------------------------------------------------------------

TEST(WalkOnWindowsSetting, KeyOffByDefaultAndWrittenBeforeCats)
{
    // Both indices start at -1. A missing Walk On Windows key fails the ASSERT, and a missing Cats
    // key fails the order check, since -2 is never a valid index.
    int walk = -1, cats = -1;
    for (int k = 0; k < settings_key_count; k++) {
        if (!strcmp(settings_keys[k].name, "Walk On Windows"))
            walk = k;
        if (!strcmp(settings_keys[k].name, "Cats"))
            cats = k;
    }
    ASSERT_GE(walk, 0);
    EXPECT_EQ(cats - 1, walk) << "written just before Cats";
    EXPECT_EQ(0, settings_keys[walk].default_value);
    Settings defaults;
    set_default_settings(&defaults);
    EXPECT_EQ(0, defaults.walk_on_windows);
}

// The switch shows the file's 1 only; left as shown it keeps an odd value, turned it writes
// 0 or 1.
TEST(WalkOnWindowsSetting, SwitchFollowsTheDialogsRule)
{
    // Each row gives the value in the file, whether the switch shows it as on, the user's check,
    // and the value the check writes back. Only exactly 1 shows as on. A switch left as shown
    // keeps the file value, which is how 2 and -1 survive unchecked; a switch that is changed
    // writes 0 or 1.
    struct row {
        int32_t file_value;
        int shown_on;
        int checked;
        int32_t saved_value;
    } rows[] = {
        {0, 0, 0, 0}, {0, 0, 1, 1}, {1, 1, 1, 1}, {1, 1, 0, 0},
        {2, 0, 0, 2}, {2, 0, 1, 1}, {-1, 0, 0, -1}, {-1, 0, 1, 1},
    };
    for (const row &r : rows) {
        Settings saved;
        set_default_settings(&saved);
        saved.walk_on_windows = r.file_value;
        EXPECT_EQ(r.shown_on, walk_on_windows_shown_on(&saved)) << "file value " << r.file_value;

        // The other entries are filled with values this check accepts, and check_option_entries is
        // given a callback that answers 1 to every call, so no refusal interferes with
        // walk_on_windows.
        option_entries entries = option_entries();
        for (int i = 0; i < 4; i++)
            snprintf(entries.margins[i], option_field_size, "0");
        snprintf(entries.speed, option_field_size, "150");
        snprintf(entries.scale, option_field_size, "0");
        snprintf(entries.cats, option_field_size, "1");
        entries.mode_checked[0] = 1;
        // The work-area and full-screen switches are left exactly as shown, so the check only sees
        // the Walk On Windows switch change.
        entries.work_area_checked = work_area_shown_on(&saved);
        entries.full_screen_checked = full_screen_shown_on(&saved);
        entries.walk_on_windows_checked = r.checked;
        Settings values;
        const char *refusal = check_option_entries(
            &entries, &saved, &values, [](int32_t, int32_t, int32_t, int32_t) { return 1; });
        EXPECT_EQ(nullptr, refusal);
        EXPECT_EQ(r.saved_value, values.walk_on_windows)
            << "file value " << r.file_value << ", checked " << r.checked;
    }
}

// ---- Floors from a stack of windows ------------------------------------------------------

struct stack_case {
    // A window_box is left, top, width, height and window. The list runs from the highest window
    // down, and a window can only cut the edges of those listed after it.
    std::vector<window_box> windows;  // the highest first
    std::vector<floor_segment> floors;
    const char *what;
};

// Renders a list as text so that a mismatch prints both lists whole. Each piece shows its columns,
// its row, its window and that window's own left edge.
static std::string shown(const std::vector<floor_segment> &floors)
{
    std::string text;
    for (const floor_segment &f : floors)
        text += "[" + std::to_string(f.left) + ".." + std::to_string(f.right) + " @" +
                std::to_string(f.y) + " w" + std::to_string(f.window) + " l" +
                std::to_string(f.window_left) + "] ";
    return text;
}

TEST(WindowFloors, HigherWindowsCutTheTopEdgesBelowThem)
{
    // In the second case, window 2 covers columns 150..199 on rows 100..399, which includes row
    // 200. Window 1's edge 100..399 is therefore cut into 100..149 and 200..399. Both pieces keep
    // window_left 100, the left of window 1 itself. A window only 1 column past the edge covers
    // just its first column, as the fourth-from-last case shows.
    const stack_case cases[] = {
        {{{100, 200, 300, 150, 1}}, {{100, 399, 200, 100, 1}}, "one window: its whole top edge"},
        {{{150, 100, 50, 300, 2}, {100, 200, 300, 150, 1}},
         {{150, 199, 100, 150, 2}, {100, 149, 200, 100, 1}, {200, 399, 200, 100, 1}},
         "a higher window across the edge cuts it in two"},
        {{{50, 150, 100, 50, 2}, {100, 200, 300, 150, 1}},
         {{50, 149, 150, 50, 2}, {100, 399, 200, 100, 1}},
         "a higher window ending just above the edge leaves it whole"},
        {{{50, 200, 100, 50, 2}, {100, 200, 300, 150, 1}},
         {{50, 149, 200, 50, 2}, {150, 399, 200, 100, 1}},
         "a higher window whose top is the same row covers it"},
        {{{0, 0, 1024, 768, 2}, {100, 200, 300, 150, 1}}, {{0, 1023, 0, 0, 2}},
         "a window under a screen-sized one makes no floor"},
        {{{100, 200, 300, 150, 1}, {150, 100, 50, 300, 2}},
         {{100, 399, 200, 100, 1}, {150, 199, 100, 150, 2}},
         "a lower window cuts nothing above it"},
        {{{120, 180, 20, 40, 3}, {300, 150, 20, 100, 2}, {100, 200, 300, 150, 1}},
         {{120, 139, 180, 120, 3}, {300, 319, 150, 300, 2},
          {100, 119, 200, 100, 1}, {140, 299, 200, 100, 1}, {320, 399, 200, 100, 1}},
         "two higher windows leave three pieces, left to right"},
        {{{0, 0, 0, 500, 9}, {100, 200, 0, 10, 8}, {100, 200, 300, 150, 1}},
         {{100, 399, 200, 100, 1}},
         "windows of no size make no floor and cover nothing"},
        {{{-50, 300, 100, 20, 4}}, {{-50, 49, 300, -50, 4}}, "a window partly off screen as it is"},
        {{{50, 100, 51, 200, 2}, {100, 200, 300, 150, 1}},
         {{50, 100, 100, 50, 2}, {101, 399, 200, 100, 1}},
         "a higher window over its first column only"},
        {{{399, 100, 10, 200, 2}, {100, 200, 300, 150, 1}},
         {{399, 408, 100, 399, 2}, {100, 398, 200, 100, 1}},
         "a higher window over its last column only"},
        {{{2147483000, 100, 648, 50, 2}, {2147483000, 120, 2000, 10, 1}},
         {{2147483000, 2147483647, 100, 2147483000, 2}},
         "what is left of an edge past the last 32-bit column is no floor"},
    };
    for (const stack_case &c : cases) {
        // The return value is the number of pieces written, at most the capacity of 16.
        floor_segment out[16];
        int n = floors_from_windows(c.windows.data(), (int)c.windows.size(), out, 16);
        std::vector<floor_segment> got(out, out + n);
        EXPECT_EQ(shown(c.floors), shown(got)) << c.what;
    }
}

// An edge cut into more pieces than are kept keeps the leftmost: seventy narrow windows above
// a wide one leave 71 gaps, of which 64 stay.
TEST(WindowFloors, AnEdgeKeepsAtMostSixtyFourPieces)
{
    std::vector<window_box> windows;
    // Window k covers columns 102 + 4k..103 + 4k on rows 150..249. That puts row 200 of the wide
    // window under 70 narrow windows, which leave 71 two-column gaps in its edge.
    for (int k = 0; k < 70; k++)
        windows.push_back({100 + 4 * k + 2, 150, 2, 100, (uint64_t)k + 2});
    windows.push_back({100, 200, 300, 150, 1});
    std::vector<floor_segment> out(256);
    int n = floors_from_windows(windows.data(), (int)windows.size(), out.data(), (int)out.size());
    int pieces = 0;
    int32_t rightmost = 0;
    for (int i = 0; i < n; i++)
        if (out[i].window == 1) {
            pieces++;
            rightmost = out[i].right;
        }
    EXPECT_EQ(64, pieces);
    // Gap 0 is 100..101 and gap k is 100 + 4k..101 + 4k, so the 64th gap, k = 63, ends at 353.
    EXPECT_EQ(100 + 4 * 63 + 1, rightmost) << "the 64th gap from the left is the last kept";
}

TEST(WindowFloors, ALongListIsCutAtTheLowestWindows)
{
    std::vector<window_box> windows;
    // The windows are disjoint and listed highest first, so each one makes exactly one floor.
    for (int i = 0; i < 5; i++)
        windows.push_back({i * 100, 100 + i * 10, 50, 50, (uint64_t)i + 1});
    floor_segment out[3];
    // A capacity of 3 keeps the first three windows listed, which are the highest, and drops
    // windows 4 and 5.
    ASSERT_EQ(3, floors_from_windows(windows.data(), 5, out, 3));
    EXPECT_EQ(1u, out[0].window);
    EXPECT_EQ(3u, out[2].window);
    EXPECT_EQ(0, floors_from_windows(windows.data(), 5, out, 0));
}

// ---- The script's falling action and what holds the pet on -------------------------------

TEST(FallingAction, FoundInTheBuiltInScript)
{
    // The built-in script with seed 1. falling_action returns a zero-based index and
    // action_holds_on takes one, hence the +1 and -1.
    ASSERT_EQ(1, start_engine(nullptr, engine_setup{1024, 768, 0, 0, 0, 0}, 1));
    EXPECT_EQ(61, falling_action(pet_state) + 1) << "the one-image straight drop that lands by Y-bound";
    struct {
        int32_t action;
        int holds;
        const char *what;
    } rows[] = {
        {26, 1, "the climb"},         {33, 1, "sliding down the wall"},
        {34, 1, "sliding down"},      {48, 1, "at the top of a climb"},
        {61, 1, "the fall"},          {29, 1, "a jump down"},
        {43, 1, "a jump up"},         {31, 1, "a straight drop"},
        {1, 0, "sitting"},            {2, 0, "walking"},
        {25, 0, "turning from the wall"}, {49, 0, "wriggling"},
        {62, 0, "the landing pose"},  {44, 0, "landing after a jump"},
    };
    for (const auto &r : rows)
        EXPECT_EQ(r.holds, action_holds_on(pet_state, r.action - 1)) << "action " << r.action << ", " << r.what;
    stop_engine();
}

// ---- A small script with a fall, a climb and walks ---------------------------------------

static const script_tables *floors_script(void)
{
    // The sixth column is the Y-bound list that a downward move consults; row 7 leaves it out on
    // purpose. The rows cover a fall (4, 10 down each step), a climb (5, 8 up) and a walk (2, 5
    // left), so moves can be tested in each direction.
    static const fixture_script script = {
        /* 1 sit        */ {"1,2", "1-100"},
        /* 2 walk left  */ {"3,4", "2-50,1-50", "-5", "", "1-100"},
        /* 3 slide, two images */ {"8,9", "1-100", "", "3", "", "1-100"},
        /* 4 fall       */ {"5", "4-90,1-10", "", "10", "", "1-100"},
        /* 5 climb      */ {"6,6", "5-50,1-50", "", "-8", "", "6-100"},
        /* 6 hang       */ {"7,7", "6-100"},
        /* 7 drop, no Y-bound list */ {"10", "7-100", "", "10"},
        /* 8 stands still forever */ {"11", "8-100"},
    };
    return script.tables();
}

// Screen 400x300 without margins: the bottom limit is 258.
enum { bottom_y = 258 };

// Unlike the drag tests, the floors option here is turned on by default, and each test starts from
// the small script unless it passes another.
class Floors : public ::testing::Test {
protected:
    void start(const script_tables *script = floors_script(), int on = 1)
    {
        clear_recorders();
        // Start-up calls made after the clear stay in the recorder, which is why the ride cases
        // clear it again before their change.
        ASSERT_EQ(1, start_engine(script, engine_setup{400, 300, 0, 0, 0, 0}, 1));
        pet_state->walk_on_windows = on;
    }
    void TearDown() override
    {
        stop_engine();
        clear_recorders();
    }
    // Floors given as (left, right, y, window), window_left = left.
    void floors(std::initializer_list<floor_segment> list)
    {
        std::vector<floor_segment> v(list);
        set_pet_floors(pet_state, v.data(), (int)v.size());
    }
};

// Builds a piece that starts at its window's own left edge, on window 1 unless another window is
// named.
static floor_segment segment(int32_t left, int32_t right, int32_t y, uint64_t window = 1)
{
    return floor_segment{left, right, y, left, window};
}

// The columns x_from..x_to are the horizontal sweep of a step, y is the pet's row, and ground is
// the row the pet would stand at.
struct ground_case {
    std::vector<floor_segment> floors;
    int32_t x_from, x_to, y, ground;
    const char *what;
};

TEST_F(Floors, GroundIsTheHighestFloorAtOrBelowThePaws)
{
    // The pet stands at floor row minus feet_height, so 200 - 159 gives feet_height 41. A floor
    // counts as ground only if the paw columns x + feet_left..x + feet_right overlap it and the
    // pet is at or above its standing row. A standing row below 0, as for the floor at 30, is
    // skipped, while the floor at 41 gives exactly 0.
    start();
    // A floor at row 200 holds the pet at y 159: its paws' row, 40, just above the edge.
    const ground_case cases[] = {
        {{}, 100, 100, 0, bottom_y, "no floors: the bottom margin"},
        {{segment(100, 200, 200)}, 100, 100, 0, 159, "a floor under the paws"},
        {{segment(100, 200, 200)}, 100, 100, 159, 159, "standing on it"},
        {{segment(100, 200, 200)}, 100, 100, 160, bottom_y, "paws below it: not its ground"},
        {{segment(100, 200, 200)}, 100 - feet_right, 100 - feet_right, 0, 159,
         "the rightmost paw column on its first column"},
        {{segment(100, 200, 200)}, 99 - feet_right, 99 - feet_right, 0, bottom_y,
         "one column short on the left"},
        {{segment(100, 200, 200)}, 200 - feet_left, 200 - feet_left, 0, 159,
         "the leftmost paw column on its last column"},
        {{segment(100, 200, 200)}, 201 - feet_left, 201 - feet_left, 0, bottom_y,
         "one column past its end"},
        {{segment(0, 399, 250), segment(0, 399, 150)}, 50, 50, 0, 109, "the higher of two"},
        {{segment(0, 399, 250), segment(0, 399, 150)}, 50, 50, 120, 209,
         "above the lower one only"},
        {{segment(0, 399, 299)}, 50, 50, 0, bottom_y, "a floor below the bottom limit"},
        {{segment(0, 399, 30)}, 50, 50, 0, bottom_y, "a floor too high to stand on"},
        {{segment(0, 399, 41)}, 50, 50, 0, 0, "a floor the pet stands on at the top"},
        {{segment(300, 399, 200)}, 200, 200, 0, bottom_y, "a floor beside the paws"},
        {{segment(300, 399, 200)}, 200, 280, 0, 159, "swept over on the way"},
        {{segment(300, 399, 200)}, 280, 200, 0, 159, "swept over either way"},
        {{segment(500, 900, 200)}, 370, 370, 0, bottom_y, "a floor on another monitor"},
    };
    // The same engine serves every case; each set_pet_floors replaces the whole list.
    for (const ground_case &c : cases) {
        set_pet_floors(pet_state, c.floors.data(), (int)c.floors.size());
        EXPECT_EQ(c.ground, ground_below(pet_state, c.x_from, c.x_to, c.y)) << c.what;
    }
}

// Floors are screen pixels; the pet's world may be a second monitor at scale 2.
TEST_F(Floors, FloorsTakenIntoTheWorldOfTheMonitor)
{
    start();
    screen_rect second = {1024, 100, 800, 600};
    screen_margins none = {0, 0, 0, 0};
    // make_world returns 1 on success. At scale 2 the 800x600 monitor becomes a logical 400x300
    // world, and its screen rows and columns are divided by 2.
    pet_world world;
    ASSERT_EQ(1, make_world(&second, &none, 2, frame_cell_size, &world));
    // The floors are set after the world, and the last check re-reads the same list after the
    // world changes. This shows the list is kept in screen pixels and converted at each lookup.
    pet_state->world = world;  // logical 400x300 from screen (1024, 100)
    floors({segment(1024 + 200, 1024 + 401, 100 + 401)});
    // Row 401 of the monitor is logical row 200; columns 200..401 are logical 100..200.
    EXPECT_EQ(159, ground_below(pet_state, 100 - feet_right, 100 - feet_right, 0));
    EXPECT_EQ(bottom_y, ground_below(pet_state, 99 - feet_right, 99 - feet_right, 0));
    EXPECT_EQ(159, ground_below(pet_state, 200 - feet_left, 200 - feet_left, 0));
    EXPECT_EQ(bottom_y, ground_below(pet_state, 201 - feet_left, 201 - feet_left, 0));
    // Back on a plain monitor the same list is read again.
    make_world(&second, &none, 1, frame_cell_size, &world);
    pet_state->world = world;
    // At scale 1 the floor lies on monitor row 501 - 100 = 401, and column 1224 is logical 200.
    EXPECT_EQ(401 - feet_height, ground_below(pet_state, 200, 200, 0));
}

struct floor_move_case {
    int32_t action, x, y, on;
    int result;
    int32_t dy, landing_dy;
    const char *what;
};

TEST_F(Floors, DownwardMovesAreBoundedByTheGround)
{
    start();
    // The pet stands at 159 on paw columns that fit x 69..190.
    floors({segment(100, 200, 200)});  // the pet stands on it at y 159 with x 69..190
    const floor_move_case cases[] = {
        {4, 100, 100, 1, move_ok, 10, 0, "falling free above the floor"},
        {4, 100, 149, 1, move_ok, 10, 0, "the step ends on the floor"},
        {4, 100, 153, 1, move_y_bound, 0, 6, "the step would cross it: answered and set down"},
        {4, 100, 159, 1, move_y_bound, 0, 0, "standing on it"},
        {4, 100, 153, 0, move_ok, 10, 0, "option off: the floor is not there"},
        {4, 300, 153, 1, move_ok, 10, 0, "beside the floor"},
        {4, 300, 253, 1, move_y_bound, 0, 5, "the bottom margin lands as a floor does"},
        {4, 300, 253, 0, move_y_bound, 0, 0, "option off: the bottom margin as today"},
        {7, 100, 153, 1, move_ok, 6, 0, "no Y-bound list: clamped onto the floor"},
        {5, 100, 159, 1, move_ok, -8, 0, "climbing up from it"},
        {5, 100, 170, 1, move_ok, -8, 0, "climbing up past it"},
        {3, 100, 170, 1, move_ok, 3, 0, "sliding down below it"},
    };
    for (const floor_move_case &c : cases) {
        // Set before place_pet, so that each case sees the option as its own value.
        pet_state->walk_on_windows = c.on;
        place_pet(1, 0, 0, c.x, c.y);
        // The action is passed zero-based and the other arguments are zero.
        step_result step = move_test(pet_state, c.action - 1, 0, 0, 0);
        EXPECT_EQ(c.result, step.result) << c.what;
        EXPECT_EQ(c.dy, step.dy) << c.what;
        EXPECT_EQ(c.landing_dy, step.landing_dy) << c.what;
    }
}

struct fall_case {
    std::vector<floor_segment> floors;
    int32_t action, x, y, facing;
    int32_t after_action, after_x, after_y, after_facing;
    const char *what;
};

// One tick from a known state: who falls, who lands, who stays.
TEST_F(Floors, ATickFallsLandsOrStays)
{
    start();
    // At y 100 above the floor the sit becomes the fall, which steps 10 to 110. From 155 the step
    // would cross 159, so the pet lands at once and the fall's Y-bound list returns it to sit. At
    // 195 facing 1, the paws are past the floor's end, so the walk gives way to a fall that drops
    // 10. At 190 facing 0, the walk still moves 5 left.
    const fall_case cases[] = {
        {{segment(100, 200, 200)}, 1, 100, 100, 0, 4, 100, 110, 0,
         "sitting in mid-air: the fall starts and takes its first step"},
        {{segment(100, 200, 200)}, 1, 100, 100, 1, 4, 100, 110, 1, "the fall keeps the facing"},
        {{segment(100, 200, 200)}, 1, 100, 159, 0, 1, 100, 159, 0, "sitting on the floor"},
        {{segment(100, 200, 200)}, 1, 100, 155, 0, 1, 100, 159, 0,
         "a fall started close above lands at once and sits (Y-bound)"},
        {{}, 1, 100, bottom_y, 0, 1, 100, bottom_y, 0, "sitting on the bottom"},
        {{}, 1, 100, 250, 0, 1, 100, bottom_y, 0, "close above the bottom: set down on it"},
        {{segment(100, 200, 200)}, 3, 100, 157, 0, 1, 100, 159, 0,
         "sliding onto the floor: set down, then the Y-bound list"},
        {{segment(100, 200, 200)}, 5, 100, 100, 0, 5, 100, 92, 0, "a climb holds on"},
        {{segment(100, 200, 200)}, 6, 100, 40, 0, 6, 100, 40, 0, "at the top of a climb"},
        {{segment(100, 200, 200)}, 2, 190, 159, 0, 2, 185, 159, 0,
         "walking on the floor's last paw column"},
        {{segment(100, 200, 200)}, 2, 195, 159, 1, 4, 195, 169, 1,
         "walked past the end: falls at the next tick"},
    };
    for (const fall_case &c : cases) {
        set_pet_floors(pet_state, c.floors.data(), (int)c.floors.size());
        // Frame 0 of a two-image action, so that the tick itself does not end it.
        place_pet(c.action, 0, c.facing, c.x, c.y);
        pet_tick(pet_state);
        EXPECT_EQ(c.after_action, pet_state->current_action + 1) << c.what;
        EXPECT_EQ(c.after_x, pet_state->x) << c.what;
        EXPECT_EQ(c.after_y, pet_state->y) << c.what;
        EXPECT_EQ(c.after_facing, pet_state->facing) << c.what;
    }
}

TEST_F(Floors, AFallIsNoChoice)
{
    start();
    floors({segment(100, 200, 200)});
    // The history stores zero-based actions, so slot 0 holds 1 for the walk. The fall must not
    // push a new entry.
    set_history({{2, 0}, {1, 0}});
    pet_state->repeat_count = 3;
    place_pet(1, 0, 0, 100, 50);
    pet_tick(pet_state);
    ASSERT_EQ(4, pet_state->current_action + 1);
    EXPECT_EQ(0, pet_state->frame_index);
    EXPECT_EQ(0, pet_state->repeat_count);
    EXPECT_EQ(1, pet_state->history_action[0]) << "the history keeps the choices only";
    // The fall's image 5 is cell 4, drawn on the same tick, and its frame and repeat count start
    // from 0.
    EXPECT_EQ(4, pet_state->draw_image) << "the fall's image shows at once";
}

TEST_F(Floors, ScriptWithoutAFallLeavesThePetWhereItIs)
{
    static const fixture_script no_fall = {
        /* 1 sit  */ {"1,2", "1-100"},
        /* 2 climb */ {"6", "2-50,1-50", "", "-8", "", "1-100"},
    };
    start(no_fall.tables());
    // This script has no action that can act as a fall, so the sitting pet stays in mid-air at y
    // 50.
    EXPECT_EQ(-1, falling_action(pet_state));
    place_pet(1, 0, 0, 100, 50);
    pet_tick(pet_state);
    EXPECT_EQ(1, pet_state->current_action + 1);
    EXPECT_EQ(50, pet_state->y);
}

// A fall from the top of the screen ends with the paws on the first floor below them.
TEST_F(Floors, FallLandsOnTheFirstFloorItsPawsCross)
{
    start();
    // The pet at y 30 has its paws on row 70, below the floor at 60, so that floor is not its
    // ground. Its paw columns reach 120, so the floor at 123 is the first it crosses. The floor at
    // 250 lies lower.
    floors({segment(0, 150, 250), segment(120, 300, 123), segment(0, 399, 60, 2)});
    place_pet(1, 0, 0, 100, 30);  // below the floor at 60, above the others
    int ticks = 0;
    // The loop stops once the pet is on the ground and no longer in the fall action. The 100-tick
    // cap turns a pet that never lands into a failure instead of an endless loop.
    while (!(pet_on_ground(pet_state) && pet_state->current_action + 1 != 4) && ticks < 100) {
        pet_tick(pet_state);
        ticks++;
    }
    EXPECT_EQ(123 - feet_height, pet_state->y) << "on the floor at row 123 after " << ticks;
    EXPECT_EQ(100, pet_state->x);
}

// ---- Riding ------------------------------------------------------------------------------

struct ride_case {
    int on, dragging;
    int32_t y;                          // the pet's y at x 100 before the change
    std::vector<floor_segment> after;   // the floors after the change
    int32_t x_after, y_after;
    std::vector<std::string> calls;
    const char *what;
};

TEST_F(Floors, AStandingPetRidesItsWindow)
{
    start();
    // The ride follows the change in its window's window_left and row. In the first case,
    // window_left goes from 100 to 130 and the row from 200 to 180, so the pet moves to (130, 139)
    // and makes a move and a present call. A changed left edge alone, with window_left the same,
    // moves nothing. Positions are held inside the world: 400 - 42 = 358 on x, and 0 at the top.
    const ride_case cases[] = {
        {1, 0, 159, {{130, 230, 180, 130, 1}}, 130, 139, {"move", "present"},
         "the window moved right and up: the pet with it"},
        {1, 0, 159, {{100, 150, 200, 100, 1}}, 100, 159, {}, "only its width changed"},
        {1, 0, 159, {{0, 50, 200, 0, 2}, {90, 180, 220, 100, 1}}, 100, 179, {"move", "present"},
         "its piece found among others by its window"},
        {1, 0, 159, {{160, 200, 200, 100, 1}}, 100, 159, {},
         "covered under the pet, not moved: nothing now, a fall at the tick"},
        {1, 0, 159, {}, 100, 159, {}, "closed: nothing now, a fall at the tick"},
        {1, 0, 159, {{400, 500, 200, 400, 1}}, 358, 159, {"move", "present"},
         "moved off the monitor: held inside it"},
        {1, 0, 159, {{100, 200, 20, 100, 1}}, 100, 0, {"move", "present"},
         "moved above the top: held at the top margin"},
        {1, 0, 120, {{130, 230, 180, 130, 1}}, 100, 120, {}, "not standing on it"},
        {0, 0, 159, {{130, 230, 180, 130, 1}}, 100, 159, {}, "option off"},
        {1, 1, 159, {{130, 230, 180, 130, 1}}, 100, 159, {}, "carried"},
    };
    for (const ride_case &c : cases) {
        // The starting floor is set with the option on so that the pet stands on window 1. Only
        // then are the case's option and drag flags applied.
        pet_state->walk_on_windows = 1;
        floors({segment(100, 200, 200, 1)});
        place_pet(1, 0, 0, 100, c.y);
        pet_state->walk_on_windows = c.on;
        pet_state->dragging = c.dragging;
        current_settings.mode = 1;
        clear_recorders();
        // The ride happens inside set_pet_floors itself, with no tick.
        set_pet_floors(pet_state, c.after.data(), (int)c.after.size());
        EXPECT_EQ(c.x_after, pet_state->x) << c.what;
        EXPECT_EQ(c.y_after, pet_state->y) << c.what;
        EXPECT_EQ(c.calls, recorded_calls) << c.what;
        // Cleared so that the next case's place_pet and TearDown do not find a held pet.
        pet_state->dragging = 0;
    }
}

// Two floors at the same height under the paws: the one listed first, the higher window, is
// the ground, so it is the window the pet rides.
TEST_F(Floors, OfTwoFloorsAtOneHeightTheHigherWindowCarries)
{
    start();
    floors({segment(100, 200, 200, 1), segment(50, 300, 200, 2)});
    place_pet(1, 0, 0, 100, 159);
    current_settings.mode = 1;
    // Only window 1 moves, and the pet follows it, not window 2 whose floor is at the same row.
    floors({segment(130, 230, 180, 1), segment(50, 300, 200, 2)});
    EXPECT_EQ(130, pet_state->x);
    EXPECT_EQ(139, pet_state->y);
}

// A list longer than the floors kept loses its lowest windows: a floor past the 512th is
// none, however well placed.
TEST_F(Floors, ALongListLosesItsLastFloors)
{
    std::vector<floor_segment> list;
    // Small floors at columns 390..399, away from the paws at x 100, fill every slot that is kept.
    for (int i = 0; i < max_floors; i++)
        list.push_back(segment(390, 399, 20 + (i % 200), (uint64_t)i + 1));
    // Listed after max_floors others, this wide floor is dropped even though it lies right under
    // the paws.
    list.push_back(segment(0, 399, 200, 9999));
    start();
    set_pet_floors(pet_state, list.data(), (int)list.size());
    EXPECT_EQ(bottom_y, ground_below(pet_state, 100, 100, 0));
    // Removing one entry brings the wide floor back within the limit.
    list.erase(list.begin());
    set_pet_floors(pet_state, list.data(), (int)list.size());
    EXPECT_EQ(159, ground_below(pet_state, 100, 100, 0)) << "the 512th is kept";
}

TEST_F(Floors, NoRideWhileHidden)
{
    start();
    floors({segment(100, 200, 200, 1)});
    place_pet(1, 0, 0, 100, 159);
    // The group is zero-initialised, so count starts at 0 before the pet is added.
    pet_group group = pet_group();
    group.pets[group.count++] = pet_state;
    // Hidden pets do not ride, so the floor change that follows must neither move the pet nor
    // record any call.
    set_pets_covered(&group, 1);
    clear_recorders();
    floors({segment(130, 230, 180, 1)});
    EXPECT_EQ(100, pet_state->x);
    EXPECT_EQ(159, pet_state->y);
    EXPECT_TRUE(recorded_calls.empty());
    // Shows the pet again so the state does not outlast the test.
    set_pets_covered(&group, 0);
}

// ---- Long runs of the built-in script -----------------------------------------------------

static std::string trace(int ticks)
{
    // One line per tick with the action, frame, facing and position. A 96-byte line fits five
    // 32-bit numbers.
    std::string text;
    char line[96];
    for (int t = 0; t < ticks; t++) {
        pet_tick(pet_state);
        snprintf(line, sizeof line, "%d %d %d %d %d\n", pet_state->current_action, pet_state->frame_index,
                 pet_state->facing, pet_state->x, pet_state->y);
        text += line;
    }
    return text;
}

// With the option off the floors change nothing: the same seed walks the same path.
TEST(FloorsOff, SameLifeTickForTick)
{
    const floor_segment windows[] = {{100, 500, 300, 100, 1}, {600, 900, 500, 600, 2},
                                     {0, 1023, 700, 0, 3}};
    for (uint32_t seed = 1; seed <= 6; seed++) {
        // start_engine's third argument is the seed, so both runs of a seed face the same random
        // choices.
        ASSERT_EQ(1, start_engine(nullptr, engine_setup{1024, 768, 0, 0, 0, 0}, seed));
        std::string without = trace(3000);
        stop_engine();

        ASSERT_EQ(1, start_engine(nullptr, engine_setup{1024, 768, 0, 0, 0, 0}, seed));
        // walk_on_windows is not set here, so the engine's starting value applies to the floors
        // given.
        set_pet_floors(pet_state, windows, 3);
        std::string with = trace(3000);
        stop_engine();
        // Any difference means the floors changed behaviour that should not depend on them.
        EXPECT_EQ(without, with) << "seed " << seed;
    }
}

// With the option on, over long seeded runs: no step takes the paws down through a floor
// they were above, and the pet stands on floors as well as on the bottom.
TEST(FloorsOn, NeverThroughAFloor)
{
    const floor_segment windows[] = {{100, 500, 300, 100, 1}, {600, 900, 500, 600, 2},
                                     {0, 1023, 650, 0, 3}};
    int on_floor_ticks = 0, falls = 0;
    for (uint32_t seed = 1; seed <= 10; seed++) {
        ASSERT_EQ(1, start_engine(nullptr, engine_setup{1024, 768, 0, 0, 0, 0}, seed));
        pet_state->walk_on_windows = 1;
        set_pet_floors(pet_state, windows, 3);
        for (int t = 0; t < 4000; t++) {
            // current_action 60 is the zero-based fall, action 61.
            int32_t x0 = pet_state->x, y0 = pet_state->y;
            int32_t falling_before = pet_state->current_action == 60;
            pet_tick(pet_state);
            int32_t x1 = pet_state->x, y1 = pet_state->y;
            // Counts entries into the fall, not ticks spent falling.
            falls += !falling_before && pet_state->current_action == 60;
            // Each downward step is checked against every floor whose columns overlap the paw
            // columns swept between x0 and x1 and which the pet started at or above. The pet must
            // end no lower than that floor's standing row.
            if (y1 > y0) {
                for (const floor_segment &f : windows) {
                    int32_t stand = f.y - feet_height;
                    int32_t paws_left = (x0 < x1 ? x0 : x1) + feet_left;
                    int32_t paws_right = (x0 < x1 ? x1 : x0) + feet_right;
                    if (f.left <= paws_right && f.right >= paws_left && y0 <= stand) {
                        ASSERT_LE(y1, stand) << "seed " << seed << " tick " << t << " from " << x0
                                             << "," << y0 << " to " << x1 << "," << y1;
                    }
                }
            }
            // The bottom standing row is 768 - 42, so a pet on the ground above it is standing on
            // a window's floor.
            if (pet_on_ground(pet_state) && pet_state->y < 768 - 42)
                on_floor_ticks++;
        }
        stop_engine();
    }
    // Requires that floors are actually used and that falls actually happen, so the check above
    // has real cases to test.
    EXPECT_GT(on_floor_ticks, 1000);
    EXPECT_GT(falls, 10);
}
