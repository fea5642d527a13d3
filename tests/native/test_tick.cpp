// The behaviour tick: margin tests, room tests, list choice, candidate weights, the draw,
// loop avoidance and whole ticks, on small fixture scripts whose every row shows one case.
#include <gtest/gtest.h>

#include "behaviour/allocation.h"
#include "behaviour/engine.h"
#include "behaviour/pet_state.h"
#include "support/test_pet.h"
#include "behaviour/random.h"
#include "behaviour/tick.h"
#include "support/recorders.h"
#include "test_tick_script.h"

// Screen 300x200 with margins top 10, left 20, bottom 30, right 40: x runs 20..218 and
// y 10..128, so every edge has its own limit.
static const engine_setup framed_screen = {300, 200, 10, 20, 30, 40};
// Limits for a 42-pixel cat: max_x = 300 - 40 - 42 = 218 and max_y = 200 - 30 - 42 = 128, while
// the left and top margins give the minimums.
enum { min_x = 20, max_x = 218, min_y = 10, max_y = 128 };

// Movement cases: one action per way of meeting a margin.
static const script_tables *movement_script(void)
{
    // Each row's fields, as the cases use them: images, next list, step x, step y, X-bound list,
    // Y-bound list, room needed to the left and room needed below; list items read action-ratio.
    static const fixture_script script = {
        /* 1 still     */ {"1,2", "1-100"},
        /* 2 walk      */ {"3,4,5", "1-100", "-5"},
        /* 3 walk, X-bound        */ {"3,4", "1-100", "-5", "", "1-100"},
        /* 4 diagonal, Y-bound    */ {"6", "1-100", "-5", "8", "", "5-100"},
        /* 5 climb     */ {"7", "1-100", "", "-8"},
        /* 6 diagonal, both bound */ {"8", "1-100", "-5", "8", "1-100", "5-100"},
        /* 7 diagonal, X-bound    */ {"9", "1-100", "-5", "8", "1-100"},
        /* 8 needs room */ {"10", "1-100", "", "", "", "", "-30", "25"},
    };
    return script.tables();
}

class TickOnScript : public ::testing::Test {
protected:
    void start(const script_tables *script, engine_setup setup)
    {
        // Recorders are cleared before each start so nothing from an earlier test is counted;
        // every start uses seed 1.
        clear_recorders();
        ASSERT_EQ(1, start_engine(script, setup, 1)) << "start-up failed";
    }
    // Each test gets a fresh engine, stopped here whatever its outcome.
    void TearDown() override { stop_engine(); }
};

struct move_case {
    // action is one-based and made zero-based for move_test; strict turns any margin crossing into
    // an answer, whether or not the action has a bound list.
    int32_t action, frame, facing, strict, x, y;
    int result;
    int32_t dx, dy;
    const char *what;
};

TEST_F(TickOnScript, MoveTestClampsOrAnswersMarginCrossings)
{
    start(movement_script(), framed_screen);
    // Worked case: at x = 23 a step of -5 would reach 18, past the margin at 20, so without strict
    // or an X-bound list it is clamped to -3; facing 1 flips the step's sign.
    const move_case cases[] = {
        {1, 2, 0, 0, 100, 50, move_end_of_list, 0, 0, "frame at the image count"},
        {2, 7, 0, 1, 100, 50, move_end_of_list, 0, 0, "frame past the image count"},
        {1, 1, 0, 1, min_x, min_y, move_ok, 0, 0, "no movement never meets a margin"},
        {2, 0, 0, 0, 100, 50, move_ok, -5, 0, "free step left"},
        {2, 0, 0, 1, min_x + 5, 50, move_ok, -5, 0, "step ending on the margin is inside"},
        {2, 0, 0, 0, min_x + 3, 50, move_ok, -3, 0, "unanswered crossing clamped"},
        {2, 0, 0, 1, min_x + 3, 50, move_x_bound, 0, 0, "strict answers every crossing"},
        {3, 0, 0, 0, min_x + 3, 50, move_x_bound, 0, 0, "X-bound list answers"},
        {2, 0, 1, 0, 100, 50, move_ok, 5, 0, "facing 1 mirrors the step"},
        {2, 0, 1, 0, max_x - 2, 50, move_ok, 2, 0, "facing 1 clamped at the right margin"},
        {3, 0, 1, 0, max_x - 2, 50, move_x_bound, 0, 0, "facing 1 answered at the right margin"},
        {3, 0, 1, 0, min_x + 3, 50, move_ok, 5, 0, "facing 1 walks away from the left margin"},
        {5, 0, 0, 0, 100, min_y + 3, move_ok, 0, -3, "climb clamped at the top"},
        {5, 0, 0, 1, 100, min_y + 3, move_y_bound, 0, 0, "climb, strict"},
        {5, 0, 0, 0, 100, min_y + 8, move_ok, 0, -8, "climb ending on the top margin"},
        {4, 0, 0, 0, min_x + 2, 50, move_ok, -2, 8, "x clamped, y free"},
        {4, 0, 0, 0, 100, max_y - 3, move_y_bound, 0, 0, "Y-bound answers at the bottom"},
        {4, 0, 0, 0, min_x + 2, max_y - 3, move_y_bound, 0, 0, "x clamped but y answered: no step"},
        {6, 0, 0, 0, min_x + 2, 50, move_x_bound, 0, 0, "x answered alone"},
        {6, 0, 0, 0, min_x + 2, max_y - 3, move_y_bound, 0, 0, "y answer replaces x answer"},
        {7, 0, 0, 0, min_x + 2, max_y - 3, move_x_bound, 0, 0, "unanswered y keeps x answer"},
        {7, 0, 0, 0, 100, max_y - 3, move_ok, -5, 3, "y clamped at the bottom"},
        {7, 0, 0, 1, 100, max_y - 3, move_y_bound, 0, 0, "y answered when strict"},
    };
    for (const move_case &c : cases) {
        place_pet(1, 0, 0, c.x, c.y);
        step_result step = move_test(pet_state, c.action - 1, c.frame, c.facing, c.strict);
        EXPECT_EQ(c.result, step.result) << c.what;
        EXPECT_EQ(c.dx, step.dx) << c.what;
        EXPECT_EQ(c.dy, step.dy) << c.what;
    }
}

TEST_F(TickOnScript, NoRoomOnAnAxisPinsThePet)
{
    // Left 100 and right 158 leave exactly one x position, 100; top 0 and bottom 158 one y.
    start(movement_script(), engine_setup{300, 200, 0, 100, 158, 158});
    EXPECT_EQ(100, pet_state->x) << "start x with no room";
    EXPECT_EQ(0, pet_state->y) << "start y with no room";
    // move_test takes zero-based actions: 1 is the walk and 3 the Y-bound diagonal, whose step of
    // 8 down crosses past the single y position.
    step_result walk = move_test(pet_state, 1, 0, 0, 0);
    EXPECT_EQ(move_ok, walk.result);
    EXPECT_EQ(0, walk.dx) << "step clamped to nothing";
    EXPECT_EQ(move_x_bound, move_test(pet_state, 1, 0, 1, 1).result) << "strict, facing 1";
    EXPECT_EQ(move_y_bound, move_test(pet_state, 3, 0, 0, 0).result) << "Y-bound answers the bottom";
}

struct room_case {
    int32_t action, facing, x, y, expected;
    const char *what;
};

// At x = min_x + 30, facing 0, there are exactly 30 pixels to the left margin, and y = max_y - 25
// leaves exactly 25 below; one pixel less on either axis fails.
TEST_F(TickOnScript, RoomTestAsksForTheNeededRoomOnly)
{
    start(movement_script(), framed_screen);
    // Action 8 needs 30 pixels to its left (mirrored by the facing) and 25 below.
    const room_case cases[] = {
        {8, 0, min_x + 30, max_y - 25, 1, "exactly enough room on both axes"},
        {8, 0, min_x + 29, 50, 0, "one pixel short on the left"},
        {8, 1, max_x - 30, 50, 1, "facing 1 needs the room on the right"},
        {8, 1, max_x - 29, 50, 0, "facing 1, one pixel short on the right"},
        {8, 1, min_x, 50, 1, "facing 1 ignores the left margin"},
        {8, 0, 100, max_y - 24, 0, "one pixel short below"},
        {8, 1, 100, max_y - 24, 0, "the vertical room is never mirrored"},
        {1, 0, min_x, max_y, 1, "an action needing nothing fits anywhere"},
        {2, 0, min_x, max_y, 1, "movement alone asks for no room"},
    };
    for (const room_case &c : cases) {
        place_pet(1, 0, 0, c.x, c.y);
        EXPECT_EQ(c.expected, room_test(pet_state, c.action - 1, c.facing)) << c.what;
    }
}

TEST_F(TickOnScript, ChooseListFallsBackToTheNextList)
{
    start(movement_script(), framed_screen);
    // A bound result uses the action's own bound list when it has one and falls back to its next
    // list otherwise; every other result takes the next list.
    const action_record *actions = pet_state->actions;
    struct {
        int result;
        int32_t action;
        const choice_item_list *expected;
        const char *what;
    } cases[] = {
        {move_x_bound, 3, &actions[2].xbound_list, "X-bound list"},
        {move_x_bound, 2, &actions[1].next_list, "no X-bound list"},
        {move_y_bound, 4, &actions[3].ybound_list, "Y-bound list"},
        {move_y_bound, 3, &actions[2].next_list, "no Y-bound list"},
        {move_end_of_list, 6, &actions[5].next_list, "end of list"},
        {move_ok, 6, &actions[5].next_list, "any other result"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.expected, choose_list(pet_state, c.result, c.action - 1)) << c.what;
}

// Weight cases: action 1 chooses among (2, same facing) 40 %, (2, flipped) 30 % and
// (3, same facing) 30 %; actions 4 to 12 only own dislike lists; 13 repeats itself, and so
// does 14 with a same ratio too large for its field.
static const script_tables *weights_script(void)
{
    // The ninth field is the same ratio and the tenth a dislike list. A dislike 'action-level'
    // lowers a candidate's weight while its owner sits at a history index below the level; 'r' and
    // '*' choose the facing, and ':' adds a condition on the entry just older than the owner.
    static const fixture_script script = {
        /*  1 */ {"1", "2-40,r2-30,3-30"},
        /*  2 */ {"2", "1-100"},
        /*  3 */ {"3", "1-100"},
        /*  4 */ {"4", "1-100", "", "", "", "", "", "", "", "2-20"},
        /*  5 */ {"4", "1-100", "", "", "", "", "", "", "", "r2-10"},
        /*  6 */ {"4", "1-100", "", "", "", "", "", "", "", "*3-20"},
        /*  7 */ {"4", "1-100", "", "", "", "", "", "", "", "2-20:8"},
        /*  8 */ {"4", "1-100"},
        /*  9 */ {"4", "1-100", "", "", "", "", "", "", "", "3-20:*8"},
        /* 10 */ {"4", "1-100", "", "", "", "", "", "", "", "3-20:r8"},
        /* 11 */ {"4", "1-100", "", "", "", "", "", "", "", "2-1"},
        /* 12 */ {"4", "1-100", "", "", "", "", "", "", "", "2-30:1"},
        /* 13 */ {"5", "13-6,r13-4,1-90", "", "", "", "", "", "", "1"},
        /* 14 */ {"5", "14-6,r14-4,1-90", "", "", "", "", "", "", "300000000"},
    };
    return script.tables();
}

// Seeds 1, 2, 3... give nearly the same first draws; spread them over the generator.
static uint32_t spread_seed(uint32_t k) { return k * 2654435761u; }

typedef std::initializer_list<std::pair<int32_t, int32_t>> history_list;

// A history of `filler` entries of action 8, then the owner and whatever follows it.
static std::vector<std::pair<int32_t, int32_t>> owner_at(int index, std::pair<int32_t, int32_t> owner,
                                                         history_list after = {})
{
    // The owner lands at history index `index`, counted from the newest, and whatever follows it
    // is older.
    std::vector<std::pair<int32_t, int32_t>> entries(index, {8, 0});
    entries.push_back(owner);
    entries.insert(entries.end(), after.begin(), after.end());
    return entries;
}

static void set_history_from(const std::vector<std::pair<int32_t, int32_t>> &entries)
{
    // The history is cleared first, so entries not given stay empty; values are one-based here and
    // stored zero-based, and anything past history_length is dropped.
    set_history({});
    for (size_t j = 0; j < entries.size() && j < history_length; j++) {
        pet_state->history_action[j] = entries[j].first - 1;
        pet_state->history_facing[j] = (uint8_t)entries[j].second;
    }
}

struct weight_case {
    int32_t running;  // one-based running action
    std::vector<std::pair<int32_t, int32_t>> history;
    int32_t w0, w1, w2;
    const char *what;
};

TEST_F(TickOnScript, DislikesLowerCandidateWeights)
{
    start(weights_script(), framed_screen);
    // Weights are the ratio times 10, so 400, 300 and 300 with no dislike. A dislike at index i of
    // level L caps the weight at weight × i / L, with 1 in place of 0: an owner at 5 of 20 gives
    // 400 × 5 / 20 = 100, and 400 × 28 / 30 = 373 after integer division.
    const weight_case cases[] = {
        {1, {}, 400, 300, 300, "empty history: the ratios"},
        {1, owner_at(0, {4, 0}), 1, 300, 300, "owner newest: weight 1, not 0"},
        {1, owner_at(5, {4, 0}), 100, 300, 300, "400 x 5 / 20"},
        {1, owner_at(19, {4, 0}), 380, 300, 300, "last index in force"},
        {1, owner_at(20, {4, 0}), 400, 300, 300, "index equal to the level: no effect"},
        {1, owner_at(5, {4, 1}), 400, 75, 300, "same-facing dislike follows the owner's facing"},
        {1, owner_at(2, {5, 0}), 400, 60, 300, "r: the opposite facing only"},
        {1, owner_at(4, {6, 1}), 400, 300, 60, "*: either facing"},
        {1, owner_at(0, {11, 0}), 1, 300, 300, "level 1 acts only at the newest entry"},
        {1, owner_at(1, {11, 0}), 400, 300, 300, "level 1 at index 1: no effect"},
        {1, owner_at(2, {7, 0}, {{8, 0}}), 40, 300, 300, "previous action met"},
        {1, owner_at(2, {7, 0}, {{9, 0}}), 400, 300, 300, "another previous action"},
        {1, owner_at(2, {7, 0}, {{8, 1}}), 400, 300, 300, "previous action in the other facing"},
        {1, owner_at(2, {7, 0}), 400, 300, 300, "previous entry empty"},
        {1, owner_at(1, {9, 0}, {{8, 1}}), 400, 300, 15, "previous *: either facing"},
        {1, owner_at(1, {10, 0}, {{8, 0}}), 400, 300, 300, "previous r: same facing fails"},
        {1, owner_at(1, {10, 0}, {{8, 1}}), 400, 300, 15, "previous r: the opposite facing"},
        {1, owner_at(28, {12, 0}, {{1, 0}}), 373, 300, 300, "previous condition at index 28"},
        // Nothing lies beyond entry 29, however the memory after the history reads.
        {1, owner_at(29, {12, 0}), 400, 300, 300, "owner at index 29 has no previous entry"},
        {1, owner_at(3, {4, 0}, {{8, 0}, {8, 0}, {8, 0}, {8, 0}, {8, 0}, {8, 0}, {4, 0}}), 60, 300, 300,
         "the lowest cap of several entries wins"},
        {2, owner_at(0, {4, 0}), 400, 300, 300, "repeating the running action ignores dislikes"},
    };
    // Only the weights that choose_next writes for action 1's three candidates are checked, not
    // the draw; the running action still matters, as the last case shows.
    for (const weight_case &c : cases) {
        place_pet(c.running, 0, 0, 100, 50);
        set_history_from(c.history);
        const choice_item_list *list = &pet_state->actions[0].next_list;
        choose_next(pet_state, list->items, list->count);
        EXPECT_EQ(c.w0, pet_state->weights[0]) << c.what;
        EXPECT_EQ(c.w1, pet_state->weights[1]) << c.what;
        EXPECT_EQ(c.w2, pet_state->weights[2]) << c.what;
    }
}

TEST_F(TickOnScript, SameRatioLowersRepeatsDownToOne)
{
    start(weights_script(), framed_screen);
    // Action 13 repeats itself at 6 % and loses 1 % per repeat; its flipped repeat at 4 %
    // is another candidate and keeps its weight.
    const struct {
        // Each repeat takes 10 from the weight, the same ratio of 1 times 10: 60 - 5 × 10 = 10; at
        // 6 or more the weight stops at 1, and INT32_MAX still gives 1.
        int32_t repeat_count, weight;
    } cases[] = {{0, 60}, {1, 50}, {2, 40}, {5, 10}, {6, 1}, {7, 1}, {INT32_MAX, 1}};
    for (const auto &c : cases) {
        place_pet(13, 0, 0, 100, 50);
        pet_state->repeat_count = c.repeat_count;
        const choice_item_list *list = &pet_state->actions[12].next_list;
        choose_next(pet_state, list->items, list->count);
        EXPECT_EQ(c.weight, pet_state->weights[0]) << "repeat_count " << c.repeat_count;
        EXPECT_EQ(40, pet_state->weights[1]) << "flipped repeat, repeat_count " << c.repeat_count;
    }
}

// A same ratio of 300000000 wraps negative as the field is read (ten times it is past 2^31):
// repeating then costs nothing, and the penalty never turns into a bonus.
TEST_F(TickOnScript, SameRatioThatWrapsNegativeIsNoBonus)
{
    start(weights_script(), framed_screen);
    ASSERT_GT(0, pet_state->actions[13].same_ratio) << "the field wraps negative";
    for (int32_t repeat_count : {0, 1, 2, 3, 1000, INT32_MAX}) {
        place_pet(14, 0, 0, 100, 50);
        pet_state->repeat_count = repeat_count;
        const choice_item_list *list = &pet_state->actions[13].next_list;
        choose_next(pet_state, list->items, list->count);
        // The weights stay 60, 40 and 900, the third being its ratio of 90 times 10, whatever the
        // repeat count.
        EXPECT_EQ(60, pet_state->weights[0]) << "repeat_count " << repeat_count;
        EXPECT_EQ(40, pet_state->weights[1]) << "flipped repeat, repeat_count " << repeat_count;
        EXPECT_EQ(900, pet_state->weights[2]) << "repeat_count " << repeat_count;
    }
}

// Draw cases: one list weighted 70, 20 and 10 %.
static const script_tables *draw_script(void)
{
    // Weights 700, 200 and 100 make a total of 1000.
    static const fixture_script script = {
        {"1", "2-70,3-20,4-10"},
        {"2", "1-100"},
        {"3", "1-100"},
        {"4", "1-100"},
    };
    return script.tables();
}

struct draw_case {
    int r;
    int excluded_first, excluded_last;
    int32_t index;
    const char *what;
};

// The pick is r × total / 32768, and an item is taken once the running sum exceeds the pick: r =
// 22937 gives 699, still item 0, while 22938 gives 700, equal to item 0's sum, so item 1.
// Excluding the last item leaves a total of 900, where r = 32767 picks 899, inside item 1.
TEST_F(TickOnScript, DrawPicksByRunningSum)
{
    start(draw_script(), framed_screen);
    const draw_case cases[] = {
        {0, 0, 0, 0, "r = 0: pick 0"},
        {16384, 0, 0, 0, "pick 500"},
        {22937, 0, 0, 0, "pick 699"},
        {22938, 0, 0, 1, "pick 700: a sum equal to the pick does not select"},
        {29491, 0, 0, 1, "pick 899"},
        {29492, 0, 0, 2, "pick 900"},
        {32767, 0, 0, 2, "r = 32767: the last item"},
        {0, 1, 0, 1, "r = 0 skips a weight of 0"},
        {32767, 0, 1, 1, "r = 32767: the last positive weight"},
    };
    choice_item_list *list = &pet_state->actions[0].next_list;
    for (const draw_case &c : cases) {
        place_pet(1, 0, 0, 100, 50);
        list->items[0].excluded = (uint8_t)c.excluded_first;
        list->items[1].excluded = 0;
        list->items[2].excluded = (uint8_t)c.excluded_last;
        // The cases rely on seed_for_draw(r) making the next draw equal r.
        pet_state->random_state = seed_for_draw(c.r);
        choice_result choice = choose_next(pet_state, list->items, list->count);
        EXPECT_EQ(c.index, choice.index) << c.what << " (r " << c.r << ")";
        EXPECT_EQ(list->items[c.index].action - 1, choice.action) << c.what;
    }
}

TEST_F(TickOnScript, DrawTakesNothingWhenEveryWeightIsZero)
{
    start(draw_script(), framed_screen);
    choice_item_list *list = &pet_state->actions[0].next_list;
    for (int32_t i = 0; i < list->count; i++)
        list->items[i].excluded = 1;
    // With every item excluded the total is 0: item 0 comes back without a draw, so the state
    // still yields the first draw of seed 77.
    pet_state->random_state = 77;
    choice_result choice = choose_next(pet_state, list->items, list->count);
    EXPECT_EQ(0, choice.index);
    EXPECT_EQ(1, choice.action) << "item 0's action, zero-based";
    EXPECT_EQ(nth_draw(77, 1), random_draw(&pet_state->random_state)) << "the generator was not advanced";
}

TEST_F(TickOnScript, DrawArithmeticDoesNotOverflowOnLargeTotals)
{
    start(nullptr, engine_setup{1024, 768, 0, 0, 0, 0});
    // Sixteen items of the largest ratio: a total of 524272, whose product with a draw
    // exceeds 32 bits.
    choice_item items[16];
    // Item k's range ends at 32767 × (k + 1): r = 16384 picks 16384 × 524272 / 32768 = 262136,
    // exactly the end of item 7, so item 8; r = 16383 picks 262119, inside item 7.
    for (choice_item &item : items)
        item = choice_item{32767, 2, 0, 0};
    const struct {
        int r;
        int32_t index;
    } cases[] = {{32767, 15}, {16384, 8}, {16383, 7}, {0, 0}};
    for (const auto &c : cases) {
        set_history({});
        pet_state->random_state = seed_for_draw(c.r);
        EXPECT_EQ(c.index, choose_next(pet_state, items, 16).index) << "r " << c.r;
    }
    // A total of exactly 32768: r = 32767 picks 32767, which only the last item reaches.
    choice_item pair[2] = {{32767, 2, 0, 0}, {1, 3, 0, 0}};
    pet_state->random_state = seed_for_draw(32767);
    EXPECT_EQ(1, choose_next(pet_state, pair, 2).index);
}

struct loop_case {
    std::vector<std::pair<int32_t, int32_t>> history;
    int32_t action, facing;
    int expected;
    const char *what;
};

// Newest first: actions 2 to length + 1, the whole run repeated `repeats` times.
static std::vector<std::pair<int32_t, int32_t>> cycle_history(int length, int repeats)
{
    std::vector<std::pair<int32_t, int32_t>> entries;
    for (int k = 0; k < repeats; k++)
        for (int a = 1; a <= length; a++)
            entries.push_back({a + 1, 0});
    return entries;
}

TEST_F(TickOnScript, IsLoopFindsCyclesOfTwoToFifteen)
{
    // A candidate closes a cycle of n when it and the newest n - 1 entries repeat the n entries
    // just older, action and facing alike: history (B)(A)(B) plus A gives A,B then A,B. The older
    // copy needs 2n - 1 entries, 29 for fifteen.
    start(nullptr, engine_setup{1024, 768, 0, 0, 0, 0});
    // cycle_history(n, 2): actions 2..n+1 newest first, twice over (cut at 30 entries);
    // action n + 1 closes the cycle.
    const loop_case cases[] = {
        {{}, 2, 0, 0, "empty history"},
        {{{2, 0}, {3, 0}, {2, 0}}, 2, 0, 0, "candidate is the newest entry"},
        {{{2, 0}, {1, 0}, {2, 0}}, 1, 0, 1, "(B)(A)(B) + A"},
        {{{2, 0}, {1, 0}, {3, 0}}, 1, 0, 0, "(B)(A)(C) + A"},
        {{{2, 0}, {1, 0}, {2, 1}}, 1, 0, 0, "facing differs in the older half"},
        {{{2, 0}, {1, 0}, {2, 0}}, 1, 1, 0, "candidate facing not in the history"},
        {{{2, 0}, {1, 0}}, 1, 0, 0, "older half empty"},
        {{{2, 0}, {3, 0}, {1, 0}, {2, 0}, {3, 0}}, 1, 0, 1, "cycle of three"},
        {{{2, 0}, {3, 0}, {1, 0}, {2, 0}, {4, 0}}, 1, 0, 0, "cycle of three broken"},
        {cycle_history(15, 2), 16, 0, 1, "cycle of fifteen"},
        {cycle_history(16, 2), 17, 0, 0, "cycle of sixteen is not looked for"},
        {cycle_history(14, 2), 15, 0, 1, "cycle of fourteen"},
    };
    // is_loop takes the candidate zero-based, like the stored history.
    for (const loop_case &c : cases) {
        set_history_from(c.history);
        EXPECT_EQ(c.expected, is_loop(pet_state, c.action - 1, c.facing)) << c.what;
    }
}

// The older copy of a cycle must lie inside the history. Each buffer below goes on past the
// history's length with the entries that would complete the cycle, so a search that read
// past the end would find it there.
TEST(LoopSearch, ReadsNothingPastTheHistory)
{
    struct row {
        int length;  // entries the search is given
        int cycle;   // the cycle's number of choices; the candidate is action 1
        int expected;
        const char *what;
    } rows[] = {
        {history_length, 15, 1, "a cycle of fifteen fits thirty entries"},
        {history_length, 16, 0, "a cycle of sixteen would need a thirty-first"},
        {11, 6, 1, "a cycle of six fits eleven entries"},
        {10, 6, 0, "a cycle of six in ten entries, well below the longest cycle"},
        {2, 2, 0, "a cycle of two in two entries"},
        {3, 2, 1, "a cycle of two in three entries"},
        {0, 2, 0, "no history at all"},
    };
    // Three copies of the cycle make the buffer longer than the length given, as the ASSERT
    // checks, so the entries that would complete a cycle lie just past it: six needs 2 × 6 - 1 =
    // 11 entries, which ten cannot hold.
    for (const row &r : rows) {
        // Newest first: actions 2..cycle, the candidate's earlier choice, and so on again.
        std::vector<int32_t> actions;
        for (int k = 0; k < 3; k++) {
            for (int a = 2; a <= r.cycle; a++)
                actions.push_back(a);
            actions.push_back(1);
        }
        std::vector<uint8_t> facings(actions.size(), 0);
        ASSERT_GE(actions.size(), (size_t)r.length + 1) << r.what;
        // Here the search gets raw arrays and a length; the candidate is the same raw value 1 the
        // buffer uses, with facing 0.
        EXPECT_EQ(r.expected, loop_in_history(actions.data(), facings.data(), r.length, 1, 0))
            << r.what;
    }
}

// Whole ticks: choosers whose candidates show the strict and relaxed phases, room, the
// loop retries and repeats.
static const script_tables *life_script(void)
{
    // Images in a row are one-based, and the draw_image the engine reports is that number minus
    // one, as the checks below show: image 2 becomes 1 and image 13 becomes 12.
    static const fixture_script script = {
        /*  1 rest                */ {"1,2", "2-100"},
        /*  2 stroll right        */ {"3,4,5", "1-100", "7"},
        /*  3 walk left, unbound  */ {"3,4,5", "1-100", "-5"},
        /*  4 diagonal, Y-bound   */ {"6,6", "1-100", "-5", "8", "", "5-100"},
        /*  5 sit                 */ {"7", "1-100"},
        /*  6 dash or sit         */ {"1", "7-50,8-50"},
        /*  7 dash left, unbound  */ {"8", "1-100", "-10"},
        /*  8 sit                 */ {"9", "1-100"},
        /*  9 dash or bound dash  */ {"1", "7-50,10-50"},
        /* 10 dash left, X-bound  */ {"8", "1-100", "-10", "", "8-100"},
        /* 11 stretch or sit      */ {"1", "12-50,8-50"},
        /* 12 stretch: room left  */ {"10", "1-100", "", "", "", "", "-30"},
        /* 13 stretch only        */ {"1", "12-100"},
        /* 14 two ways            */ {"1", "15-50,16-50"},
        /* 15 */ {"11", "14-100"},
        /* 16 */ {"12", "14-100"},
        /* 17 repeat or turn      */ {"13", "17-50,r17-50"},
    };
    return script.tables();
}

TEST_F(TickOnScript, TickAdvancesFramesAndStartsTheNextActionAtOnce)
{
    start(life_script(), framed_screen);
    place_pet(1, 0, 0, 100, 50);
    // Action 1 has two images, so the first tick only moves to its second frame; the history stays
    // empty until a choice is made.
    pet_tick(pet_state);
    EXPECT_EQ(0, pet_state->current_action);
    EXPECT_EQ(1, pet_state->frame_index);
    EXPECT_EQ(1, pet_state->draw_image) << "action 1's second image";
    EXPECT_EQ(-1, pet_state->history_action[0]) << "no choice yet";

    pet_tick(pet_state);  // images used up: action 2 starts and takes its first step
    EXPECT_EQ(1, pet_state->current_action);
    EXPECT_EQ(0, pet_state->frame_index);
    EXPECT_EQ(107, pet_state->x) << "the new action's first step, 7 right";
    EXPECT_EQ(2, pet_state->draw_image) << "action 2's first image";
    EXPECT_EQ(0, pet_state->draw_mirrored);
    EXPECT_EQ(1, pet_state->history_action[0]);
    EXPECT_EQ(0, pet_state->history_facing[0]);
    EXPECT_EQ(-1, pet_state->history_action[1]);
    EXPECT_EQ(0, pet_state->repeat_count);
    // pet_view must report the state after the step just taken, not the one before it.
    pet_view_record view = pet_view(pet_state);
    EXPECT_EQ(pet_state->x, view.x) << "the window follows the new step";
    EXPECT_EQ(pet_state->y, view.y) << "the window follows the new step";
    EXPECT_EQ(pet_state->draw_image, view.cell);
    EXPECT_EQ(pet_state->draw_mirrored, view.mirrored);
}

TEST_F(TickOnScript, UnansweredCrossingClampsAndTheActionGoesOn)
{
    start(life_script(), framed_screen);
    // Action 3 walks -5 and has no X-bound list: at min_x + 3 its step is clamped to -3 and its
    // images keep going.
    place_pet(3, 0, 0, min_x + 3, 50);
    pet_tick(pet_state);
    EXPECT_EQ(min_x, pet_state->x) << "3 pixels to the margin";
    EXPECT_EQ(2, pet_state->current_action);
    EXPECT_EQ(1, pet_state->frame_index);
    pet_tick(pet_state);
    EXPECT_EQ(min_x, pet_state->x) << "then no step";
    EXPECT_EQ(2, pet_state->frame_index) << "the images go on";
    EXPECT_EQ(4, pet_state->draw_image);
    EXPECT_EQ(min_x, pet_state->x);
}

TEST_F(TickOnScript, AnsweredCrossingCostsTheWholeStep)
{
    start(life_script(), framed_screen);
    // x would be clamped, y is answered by the Y-bound list (action 5): no step at all.
    place_pet(4, 0, 0, min_x + 2, max_y - 3);
    // The diagonal's y step of 8 from max_y - 3 crosses the bottom; that Y-bound answer outweighs
    // the x clamp, so neither x nor y changes on this tick.
    pet_tick(pet_state);
    EXPECT_EQ(4, pet_state->current_action) << "chosen from the Y-bound list";
    EXPECT_EQ(min_x + 2, pet_state->x);
    EXPECT_EQ(max_y - 3, pet_state->y);
}

// The weights scratch must hold the longest choice list of any kind. Here an X-bound list of
// twenty items is longer than every next list (one item each): met at the margin, it is
// weighed whole and its last item can be drawn. A scratch sized from the next lists alone
// would be overrun here, which the sanitizer build reports.
TEST_F(TickOnScript, BoundListLongerThanEveryNextListIsWeighedWhole)
{
    // Twenty items of ratio 5 weigh 50 each, a total of 1000; the twentieth starts after 950, so a
    // pick of 999 lands in it.
    static const fixture_script script = {
        /* 1 */ {"1", "1-100"},
        /* 2 walks left; its X-bound list: nineteen times action 1, then action 3 */
        {"2,2", "1-100", "-5", "",
         "1-5,1-5,1-5,1-5,1-5,1-5,1-5,1-5,1-5,1-5,1-5,1-5,1-5,1-5,1-5,1-5,1-5,1-5,1-5,3-5"},
        /* 3 */ {"3", "3-100"},
    };
    start(script.tables(), framed_screen);
    // The bound list has twenty items while each next list has one, which the assert confirms
    // before the tick.
    ASSERT_EQ(20, pet_state->actions[1].xbound_list.count);
    place_pet(2, 0, 0, min_x + 3, 50);
    set_history({});
    pet_state->random_state = seed_for_draw(32767);  // picks 999 of 1000: the twentieth item
    pet_tick(pet_state);
    EXPECT_EQ(2, pet_state->current_action) << "the last item of the X-bound list, action 3";
    for (int k = 0; k < 20; k++)
        EXPECT_EQ(50, pet_state->weights[k]) << "weight of X-bound item " << k;
}

TEST_F(TickOnScript, BuiltInWalkTurnsAtTheLeftMargin)
{
    // Built-in script, no margins: at x = 2 action 2's crossing is answered, so the choice must
    // come from its X-bound list, actions 6 or 7 one-based, over 20 seeds.
    start(nullptr, engine_setup{1024, 768, 0, 0, 0, 0});
    for (uint32_t seed = 1; seed <= 20; seed++) {
        place_pet(2, 2, 0, 2, 300);
        set_history({});
        // spread_seed multiplies by an odd constant modulo 2^32, so distinct seeds here stay
        // distinct.
        pet_state->random_state = spread_seed(seed);
        pet_tick(pet_state);
        int32_t chosen = pet_state->current_action + 1;
        EXPECT_TRUE(chosen == 6 || chosen == 7) << "from the X-bound list, got " << chosen;
        EXPECT_EQ(2, pet_state->x) << "no step on the answered crossing";
        EXPECT_EQ(0, pet_state->frame_index);
    }
}

struct phase_case {
    int32_t chooser, x;
    int32_t expected_action, expected_x;
    const char *what;
};

TEST_F(TickOnScript, StrictPhaseThenRelaxedPhase)
{
    start(life_script(), framed_screen);
    // A strict phase refuses candidates whose step would be clamped or that lack room, and only
    // when none is left is the relaxed phase used. Chooser 9's two dashes both cross at min_x + 5;
    // once relaxed, only the unbound one is taken, its -10 clamped to -5.
    const phase_case cases[] = {
        {6, min_x + 5, 8, min_x + 5, "strict: the dash would be clamped, so sit"},
        {9, min_x + 5, 7, min_x, "relaxed: the unbound dash is taken and clamped"},
        {11, min_x + 29, 8, min_x + 29, "strict: no room to stretch, so sit"},
        {13, min_x + 29, 12, min_x + 29, "one item without room is taken once relaxed"},
    };
    for (const phase_case &c : cases) {
        // Sixteen spread seeds keep the outcome from resting on any single draw.
        for (uint32_t seed = 1; seed <= 16; seed++) {
            place_pet(c.chooser, 0, 0, c.x, 50);
            set_history({});
            pet_state->random_state = spread_seed(seed);
            pet_tick(pet_state);
            EXPECT_EQ(c.expected_action, pet_state->current_action + 1) << c.what << ", seed " << seed;
            EXPECT_EQ(c.expected_x, pet_state->x) << c.what << ", seed " << seed;
        }
    }
    // With room both candidates of a chooser occur.
    int seen[2] = {0, 0};
    // At x = 100 the dash fits, so over the same seeds both candidates must come up.
    for (uint32_t seed = 1; seed <= 16; seed++) {
        place_pet(6, 0, 0, 100, 50);
        set_history({});
        pet_state->random_state = spread_seed(seed);
        pet_tick(pet_state);
        seen[pet_state->current_action + 1 == 7 ? 0 : 1]++;
    }
    EXPECT_GT(seen[0], 0) << "the dash is chosen when it fits";
    EXPECT_GT(seen[1], 0) << "and so is sitting";
}

// Draws a choice over "15-50,16-50" consumes; pick below 500 is action 15.
static int32_t draws_until(uint32_t seed, int32_t wanted, int limit, int32_t *chosen)
{
    // draw × 1000 / 32768 is the pick over a total of 1000; counting stops at the first wanted
    // action or at limit, whichever comes first, and 0 is returned only when limit is below 1.
    for (int n = 1; n <= limit; n++) {
        int32_t action = (int64_t)nth_draw(seed, n) * 1000 / 32768 < 500 ? 15 : 16;
        if (action == wanted || n == limit) {
            *chosen = action;
            return n;
        }
    }
    return 0;
}

TEST_F(TickOnScript, LoopRefusalsAreLimitedToTen)
{
    start(life_script(), framed_screen);
    for (uint32_t seed = 1; seed <= 12; seed++) {
        // Both candidates close a loop: (14)(15)(14)(16)(14)(15)(14)(16) newest first.
        place_pet(14, 0, 0, 100, 50);
        // Choosing 15 repeats the pair (15)(14) at entries 1 and 2, and choosing 16 repeats
        // (16)(14)(15)(14) at entries 3 to 6, so both close loops.
        set_history({{14, 0}, {15, 0}, {14, 0}, {16, 0}, {14, 0}, {15, 0}, {14, 0}, {16, 0}});
        pet_state->random_state = spread_seed(seed);
        pet_tick(pet_state);
        // Each draw that closes a loop is refused up to ten times, and the eleventh is taken
        // whatever it closes; the choice follows draw 11 and the generator's next draw is draw 12.
        int32_t expected = (int64_t)nth_draw(spread_seed(seed), 11) * 1000 / 32768 < 500 ? 15 : 16;
        EXPECT_EQ(expected, pet_state->current_action + 1) << "the 11th draw decides, seed " << seed;
        EXPECT_EQ(nth_draw(spread_seed(seed), 12), random_draw(&pet_state->random_state)) << "exactly 11 draws, seed " << seed;

        // Only action 15 closes a loop: the first draw of 16 is taken.
        place_pet(14, 0, 0, 100, 50);
        // Now 16 closes no loop, so the first draw of 16 is taken, or the eleventh draw if ten 15s
        // come first; draws_until counts the same way.
        set_history({{14, 0}, {15, 0}, {14, 0}, {16, 0}, {14, 0}, {16, 0}});
        pet_state->random_state = spread_seed(seed);
        pet_tick(pet_state);
        int32_t chosen = 0;
        int draws = draws_until(spread_seed(seed), 16, 11, &chosen);
        EXPECT_EQ(chosen, pet_state->current_action + 1) << "seed " << seed;
        EXPECT_EQ(nth_draw(spread_seed(seed), draws + 1), random_draw(&pet_state->random_state)) << draws << " draws, seed " << seed;
    }
}

TEST_F(TickOnScript, SingleItemListSkipsTheLoopTest)
{
    start(life_script(), framed_screen);
    place_pet(13, 0, 0, 100, 50);
    set_history({{13, 0}, {12, 0}, {13, 0}});  // choosing 12 again closes a loop
    pet_state->random_state = 5;
    pet_tick(pet_state);
    EXPECT_EQ(12, pet_state->current_action + 1);
    // A one-item list is drawn once and taken even though it closes a loop, so the generator
    // stands at its second draw.
    EXPECT_EQ(nth_draw(5, 2), random_draw(&pet_state->random_state)) << "one draw, no retry";
}

TEST_F(TickOnScript, ChoiceShiftsHistoryAndCountsRepeats)
{
    start(life_script(), framed_screen);
    for (uint32_t seed = 1; seed <= 16; seed++) {
        place_pet(17, 0, 0, 100, 50);
        std::vector<std::pair<int32_t, int32_t>> full;
        // A full history of 30 entries shows the shift: after the choice each entry moves one
        // place older and the oldest is dropped.
        for (int j = 0; j < history_length; j++)
            full.push_back({1 + j % 5, j % 2});
        set_history_from(full);
        // Starting from 4 shows the count going on to 5 for the same action and facing, rather
        // than restarting.
        pet_state->repeat_count = 4;
        pet_state->random_state = spread_seed(seed);
        pet_tick(pet_state);
        ASSERT_EQ(16, pet_state->current_action) << "action 17 either way";
        int32_t facing = pet_state->facing;
        EXPECT_EQ(16, pet_state->history_action[0]);
        EXPECT_EQ(facing, pet_state->history_facing[0]);
        for (int j = 1; j < history_length; j++) {
            EXPECT_EQ(full[j - 1].first - 1, pet_state->history_action[j]) << "entry " << j;
            EXPECT_EQ(full[j - 1].second, pet_state->history_facing[j]) << "entry " << j;
        }
        EXPECT_EQ(facing == 0 ? 5 : 0, pet_state->repeat_count)
            << "same action and facing count on; the flipped repeat starts over";
        EXPECT_EQ(12, pet_state->draw_image) << "action 17's image";
        EXPECT_EQ(facing, pet_state->draw_mirrored);
    }
}

TEST(TickAllocation, AMillionTicksAllocateNothing)
{
    // Runs without the fixture, so it starts and stops the built-in engine itself.
    ASSERT_EQ(1, start_engine(nullptr, engine_setup{1024, 768, 0, 0, 0, 0}, 12345));
    // The counters are reset after start-up, so only the ticks' own allocations are counted.
    allocation_reset(0, 0);
    for (int i = 0; i < 1000000; i++)
        pet_tick(pet_state);
    EXPECT_EQ(0, allocation_call_count()) << "allocations during a million ticks";
    stop_engine();
}
