// Start-up of the pet state: the record pet_start leaves, the random placement inside the
// margins (x always drawn first), the draw values, the failure path for every script error
// and for every allocation, each leaving no pet state and no block behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "behaviour/allocation.h"
#include "behaviour/engine.h"
#include "behaviour/pet_state.h"
#include "support/test_pet.h"
#include "behaviour/random.h"
#include "behaviour/script_tables.h"
#include "behaviour/settings_values.h"
#include "support/recorders.h"
#include "test_core_script.h"

namespace {

class PetStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        use_standard_screen();
        clear_recorders();
        allocation_reset(0, 0);
        random_use_fixed_seed(1);  // first draws 41, then 18467
        live_at_start = allocation_live_blocks();
    }
    void TearDown() override
    {
        free_test_pet();
        set_active_script(nullptr);
        random_use_time_seed();
        allocation_reset(0, 0);
        EXPECT_EQ(live_at_start, allocation_live_blocks()) << "blocks left";
    }

    void expect_failed_cleanly(const char *what)
    {
        EXPECT_EQ(nullptr, pet_state) << what;
        EXPECT_EQ(live_at_start, allocation_live_blocks()) << what << ": blocks left";
    }

    long live_at_start = 0;
};

// The first draw of the generator seeded with seed.
int first_draw(uint32_t seed)
{
    return random_draw(&seed);
}

TEST_F(PetStart, BuiltInStartUp)
{
    ASSERT_EQ(1, start_test_engine());
    EXPECT_EQ(std::vector<std::string>(), recorded_messages) << "no error and no warning";
    ASSERT_NE(nullptr, pet_state);
    EXPECT_EQ(108, pet_state->image_count);
    EXPECT_EQ(42, pet_state->cell_height);
    EXPECT_EQ(42, pet_state->cell_width);
    EXPECT_EQ(150, pet_state->tick_interval);
    EXPECT_EQ(65, pet_state->action_count);
    EXPECT_EQ(225, pet_state->about_tick_interval);
    EXPECT_EQ(35, pet_state->about_sequence_count);
    EXPECT_NE(nullptr, pet_state->actions);
    EXPECT_NE(nullptr, pet_state->about_sequences);
    EXPECT_NE(nullptr, pet_state->weights);
    EXPECT_EQ(1, pet_state->first_action);
    EXPECT_EQ(0, pet_state->current_action);
    EXPECT_EQ(0, pet_state->frame_index);
    EXPECT_EQ(0, pet_state->facing);
    EXPECT_EQ(0, pet_state->repeat_count);
    EXPECT_EQ(0, pet_state->drag_state);
    EXPECT_EQ(0, pet_state->grab_saved_action);
    EXPECT_EQ(0, pet_state->about_sequence);
    EXPECT_EQ(0, pet_state->about_frame);
    for (int k = 0; k < history_length; k++) {
        EXPECT_EQ(-1, pet_state->history_action[k]) << "history entry " << k;
        EXPECT_EQ(2, pet_state->history_facing[k]) << "history entry " << k;
    }
    EXPECT_EQ(pet_state->start_x, pet_state->x);
    EXPECT_EQ(pet_state->start_y, pet_state->y);
    pet_view_record view = pet_view(pet_state);
    EXPECT_EQ(pet_state->x, view.x) << "the window stands at the start place";
    EXPECT_EQ(pet_state->y, view.y) << "the window stands at the start place";
    EXPECT_EQ(pet_state->draw_image, view.cell);
    EXPECT_EQ(pet_state->draw_mirrored, view.mirrored);
    EXPECT_EQ(0, pet_state->draw_image) << "action 1 starts on image 1";
    EXPECT_EQ(0, pet_state->draw_mirrored);
}

// Three halves of the timer, and never negative or wrapped however large or small the timer:
// start-up keeps the file's timers within 10..1000, but the interval must not rely on it.
TEST_F(PetStart, AboutTickIsThreeHalvesOfTheTimer)
{
    const int32_t cases[][2] = {
        {150, 225},        {151, 226},        {1, 1},
        {10, 15},          {11, 16},          {1000, 1500},
        {0, 1},            {-5, 1},           {INT32_MIN, 1},
        {1431655765, INT32_MAX},              {1431655766, INT32_MAX},
        {INT32_MAX, INT32_MAX},
    };
    for (const auto &c : cases) {
        current_settings.timer = c[0];
        ASSERT_EQ(1, start_test_engine());
        EXPECT_EQ(c[0], pet_state->tick_interval);
        EXPECT_EQ(c[1], pet_state->about_tick_interval) << "timer " << c[0];
        free_test_pet();
    }
}

// Seed 1 draws 41 and then 18467. Where an axis has no room it draws nothing, so the
// other axis takes the first number.
TEST_F(PetStart, PlacementInsideTheMargins)
{
    struct placement_case {
        const char *what;
        int32_t top, left, bottom, right;
        int32_t x, y;
    } cases[] = {
        {"no margins", 0, 0, 0, 0, 41 % 982, 18467 % 726},
        {"no room across", 0, 500, 0, 482, 500, 41 % 726},
        {"no room down", 363, 0, 363, 0, 41 % 982, 363},
        {"no room at all", 363, 500, 363, 482, 500, 363},
        {"all four margins", 10, 20, 30, 40, 20 + 41 % 922, 10 + 18467 % 686},
    };
    for (const placement_case &c : cases) {
        current_settings.top_margin = c.top;
        current_settings.left_margin = c.left;
        current_settings.bottom_margin = c.bottom;
        current_settings.right_margin = c.right;
        ASSERT_EQ(1, start_test_engine()) << c.what;
        EXPECT_EQ(c.x, pet_state->x) << c.what;
        EXPECT_EQ(c.y, pet_state->y) << c.what;
        EXPECT_EQ(c.x, pet_state->start_x) << c.what;
        EXPECT_EQ(c.y, pet_state->start_y) << c.what;
        free_test_pet();
    }
}

// On a 1024-pixel screen the start x runs from 0 to 981: the rightmost place the pet can
// walk to, 982, is never a start.
TEST_F(PetStart, StartXRangeOnA1024PixelScreen)
{
    uint32_t lowest = 0, highest = 0;
    while (first_draw(lowest) % 982 != 0)
        lowest++;
    while (first_draw(highest) % 982 != 981)
        highest++;
    random_use_fixed_seed(lowest);
    ASSERT_EQ(1, start_test_engine());
    EXPECT_EQ(0, pet_state->x) << "seed " << lowest;
    free_test_pet();
    random_use_fixed_seed(highest);
    ASSERT_EQ(1, start_test_engine());
    EXPECT_EQ(981, pet_state->x) << "seed " << highest;
    free_test_pet();

    for (uint32_t seed = 0; seed < 1000; seed++) {
        random_use_fixed_seed(seed);
        ASSERT_EQ(1, start_test_engine());
        ASSERT_LE(0, pet_state->x) << "seed " << seed;
        ASSERT_GE(981, pet_state->x) << "seed " << seed;
        free_test_pet();
    }
}

// Action 5 shows 10, r9, r8, r1: a negative image turns the facing's mirroring round.
TEST_F(PetStart, DrawValues)
{
    struct draw_case {
        int32_t frame, facing;
        int32_t image, mirrored;
    } cases[] = {
        {0, 0, 9, 0},
        {0, 1, 9, 1},
        {1, 0, 8, 1},
        {1, 1, 8, 0},
    };
    ASSERT_EQ(1, start_test_engine());
    for (const draw_case &c : cases) {
        pet_state->current_action = 4;
        pet_state->frame_index = c.frame;
        pet_state->facing = c.facing;
        update_draw_values(pet_state);
        EXPECT_EQ(c.image, pet_state->draw_image) << "frame " << c.frame << " facing " << c.facing;
        EXPECT_EQ(c.mirrored, pet_state->draw_mirrored) << "frame " << c.frame << " facing " << c.facing;
    }
}

struct script_error_case {
    const char *what;
    int32_t action;  // 0: the sequence of that number
    int32_t sequence;
    int column;
    const char *text;
    std::vector<std::string> expected;  // every box shown, in order
};

// One box with the error; only an error of the sequences comes after the warnings, and a
// dead lock stops start-up before them. (Action 2 walks and has an X-bound list.)
TEST_F(PetStart, ScriptErrorsShowOneBoxAndLeaveNothing)
{
    const script_error_case cases[] = {
        {"loader error", 5, 0, column_next, "", {"** ERROR : Invalid next action list syntax for action 5"}},
        {"dead lock", 1, 0, column_next, "2-100", {"** ERROR : For action 1, may have dead lock actions ..."}},
        {"dead lock, X-bound", 21, 0, column_xbound, "2-100", {"** ERROR : For action 21, may have dead lock (x_bound) ..."}},
        {"sequence error after a warning", 65, 35, column_dislike, "65-10:r64",
         {"** Action [65] have defined dislike action [65] with previous action [64], which will not occur",
          "** ERROR : Invalid image no. for dialog animation action : 35 ..."}},
    };
    for (const script_error_case &c : cases) {
        core_script script;
        script.set(c.action, c.column, c.text);
        if (c.sequence)
            script.set_sequence(c.sequence, "0");
        set_active_script(script.tables());
        clear_recorders();
        EXPECT_EQ(0, start_test_engine()) << c.what;
        EXPECT_EQ(c.expected, recorded_messages) << c.what;
        expect_failed_cleanly(c.what);
    }
}

TEST_F(PetStart, WarningsAloneNeverStopStartUp)
{
    core_script script;
    script.set(65, column_dislike, "65-10:r64");
    set_active_script(script.tables());
    EXPECT_EQ(1, start_test_engine());
    EXPECT_EQ(1u, recorded_messages.size());
}

TEST_F(PetStart, DiagnosticTextIsCutNotOverrun)
{
    core_script script;
    const std::string item = "r" + std::string(60, '7') + "-1x";
    script.set(40, column_dislike, item);
    set_active_script(script.tables());
    EXPECT_EQ(0, start_test_engine());
    ASSERT_EQ(1u, recorded_messages.size());
    EXPECT_EQ(("** ERROR : For action 40, syntax error for dislike action : " + item).substr(0, 80),
              recorded_messages[0]);
    expect_failed_cleanly("long item");
}

// Every allocation of start-up failed in turn, until start-up needs no more: each gives
// one out-of-memory box and leaves no pet state and no block.
TEST_F(PetStart, EveryAllocationFailure)
{
    long n = 1;
    for (;; n++) {
        clear_recorders();
        allocation_reset(n, 0);
        if (start_test_engine())
            break;
        ASSERT_EQ(1u, recorded_messages.size()) << "allocation " << n;
        const std::string &text = recorded_messages[0];
        EXPECT_EQ(0u, text.find("** ERROR : Fail to allocate memory")) << "allocation " << n << ": " << text;
        expect_failed_cleanly(("allocation " + std::to_string(n)).c_str());
        if (n == 1) {
            EXPECT_EQ("** ERROR : Fail to allocate memory ...", text) << "the record";
        } else if (n == 3) {
            EXPECT_EQ("** ERROR : Fail to allocate memory for animation action : 1 ...", text);
        }
    }
    long calls = allocation_call_count();
    EXPECT_EQ(n, calls + 1) << "a successful start-up fails at no call past its own";
    EXPECT_TRUE(recorded_messages.empty());

    // The last allocation of all is the images of the last About-box sequence.
    free_test_pet();
    clear_recorders();
    allocation_reset(calls, 0);
    EXPECT_EQ(0, start_test_engine());
    EXPECT_EQ(std::vector<std::string>{"** ERROR : Fail to allocate memory for dialog animation action : 35 ..."},
              recorded_messages);
}

}  // namespace
