// The script loader: the built-in script's records, the syntax of every column, every
// failure with its exact text, the row rule (a failing row is parsed to its end, the last
// failure's message kept), the bounded work buffers and every out-of-memory path.
#include <gtest/gtest.h>

#include <string>

#include "behaviour/allocation.h"
#include "behaviour/loader.h"
#include "behaviour/pet_state.h"
#include "support/test_pet.h"
#include "behaviour/script_tables.h"
#include "support/recorders.h"
#include "test_core_script.h"

namespace {

// Result of one load: ok is 1 only when both the action loader and the sequence loader succeed,
// and diagnostic holds whatever message they left, which is empty on success.
struct load_outcome {
    int ok;
    std::string diagnostic;
};

// Each test starts on the standard screen with empty recorders and no allocation failure
// scheduled, and records the live block count so that every later free can be checked against that
// baseline.
class Loader : public ::testing::Test {
protected:
    void SetUp() override
    {
        use_standard_screen();
        clear_recorders();
        allocation_reset(0, 0);
        // The baseline is read after the reset, so blocks counted by earlier tests do not shift
        // it.
        live_at_start = allocation_live_blocks();
    }
    // The pet is freed and the active script cleared before the block count is compared, and the
    // counters are reset again so that a failure scheduled by the test's last load is not left
    // pending.
    void TearDown() override
    {
        free_test_pet();
        set_active_script(nullptr);
        allocation_reset(0, 0);
        EXPECT_EQ(nullptr, pet_state);
        EXPECT_EQ(live_at_start, allocation_live_blocks()) << "blocks left after free_pet_state";
        EXPECT_TRUE(recorded_messages.empty()) << "the loader shows no box itself";
    }

    // Loads the actions and then the sequences, as start-up does, into a fresh state. The
    // allocation numbered fail_at (counted from the load's first) fails.
    load_outcome load(core_script &script, long fail_at = 0)
    {
        // Tests that load several times, such as the failure loops, each start from a bare state,
        // so a row left from the previous load cannot show through and the leak check stays
        // meaningful.
        free_test_pet();
        // The bare state is built from this script's tables, so the loaders below read the cells
        // the test changed.
        make_bare_pet_state(script.tables());
        // The failure counter is set only after the bare state is built, so its allocations are
        // not counted and fail_at 1 is the loaders' first allocation; 0 schedules no failure.
        allocation_reset(fail_at, 0);
        char diagnostic[diagnostic_size] = "";  // exactly sized, so a sanitizer sees overruns
        // The && short-circuits: when load_actions fails, sequences are never loaded and the
        // action loader's message stays in diagnostic.
        int ok = load_actions(pet_state, diagnostic) && load_about_sequences(pet_state, diagnostic);
        return {ok, diagnostic};
    }

    // Script action numbers start at 1, so action n is stored at index n - 1: action(1) is
    // actions[0].
    const action_record &action(int32_t number) { return pet_state->actions[number - 1]; }

    long live_at_start = 0;
};

// Builds the long texts for the buffer-limit cases: repeated("1,", 100) is 200 characters, one
// more than the 199 that still load.
std::string repeated(const char *piece, int times)
{
    std::string text;
    for (int i = 0; i < times; i++)
        text += piece;
    return text;
}

TEST_F(Loader, BuiltInScriptLoadsWithoutError)
{
    core_script script;
    load_outcome outcome = load(script);
    ASSERT_EQ(1, outcome.ok) << outcome.diagnostic;
    EXPECT_EQ("", outcome.diagnostic);
    EXPECT_EQ(65, pet_state->action_count);
    EXPECT_EQ(35, pet_state->about_sequence_count);

    // longest becomes the largest count over every action's next, X-bound and Y-bound lists; the
    // built-in script's largest is 16, in action 10's next list.
    int32_t longest = 0;
    for (int32_t n = 1; n <= 65; n++) {
        EXPECT_GE(action(n).image_count, 1) << "action " << n;
        const choice_item_list *lists[] = {&action(n).next_list, &action(n).xbound_list,
                                           &action(n).ybound_list};
        for (const choice_item_list *list : lists)
            longest = list->count > longest ? list->count : longest;
    }
    for (int32_t k = 0; k < 35; k++)
        EXPECT_GE(pet_state->about_sequences[k].image_count, 1) << "sequence " << k + 1;
    EXPECT_EQ(16, longest);
    EXPECT_EQ(16, action(10).next_list.count);
    // Weights exist only after a successful load, and writing 16 entries requires the array to
    // hold at least as many entries as the longest choice list.
    ASSERT_NE(nullptr, pet_state->weights);
    for (int k = 0; k < 16; k++)  // a sanitizer build catches a shorter array here
        pet_state->weights[k] = k;
}

// An R prefix stores an image or drag action negated (action 5 has images 10, -9, -8, -1 and drag
// start -56), and ratios are stored ten times their text, so action 1's fourteen next ratios sum
// to 1000.
TEST_F(Loader, BuiltInRecordsOfNote)
{
    core_script script;
    ASSERT_EQ(1, load(script).ok);

    const action_record &five = action(5);
    ASSERT_EQ(4, five.image_count);
    const int16_t five_images[] = {10, -9, -8, -1};
    for (int k = 0; k < 4; k++)
        EXPECT_EQ(five_images[k], five.images[k]) << "action 5 image " << k;
    ASSERT_EQ(1, five.next_list.count);
    EXPECT_EQ(1000, five.next_list.items[0].ratio);
    EXPECT_EQ(1, five.next_list.items[0].action);
    EXPECT_EQ(1, five.next_list.items[0].flip);
    EXPECT_EQ(0, five.next_list.items[0].excluded);
    EXPECT_EQ(0, five.dx);
    EXPECT_EQ(0, five.dy);
    EXPECT_EQ(0, five.needed_dx);
    EXPECT_EQ(0, five.needed_dy);
    EXPECT_EQ(0, five.same_ratio);
    EXPECT_EQ(0, five.xbound_list.count);
    EXPECT_EQ(nullptr, five.xbound_list.items);
    EXPECT_EQ(0, five.ybound_list.count);
    ASSERT_EQ(1, five.dislike_list.count);
    const dislike_item &five_dislike = five.dislike_list.items[0];
    EXPECT_EQ(3, five_dislike.action);
    EXPECT_EQ(1, five_dislike.action_facing);
    EXPECT_EQ(20, five_dislike.level);
    EXPECT_EQ(0, five_dislike.previous_action);
    EXPECT_EQ(0, five_dislike.previous_facing);
    EXPECT_EQ(-56, five.drag_start_action);
    EXPECT_EQ(-1, five.drag_end_action);

    const action_record &one = action(1);
    ASSERT_EQ(14, one.next_list.count);
    int sum = 0;
    for (int k = 0; k < one.next_list.count; k++)
        sum += one.next_list.items[k].ratio;
    EXPECT_EQ(1000, sum);
    EXPECT_EQ(10, one.same_ratio);
    ASSERT_EQ(1, one.dislike_list.count);
    EXPECT_EQ(10, one.dislike_list.items[0].action);
    EXPECT_EQ(0, one.dislike_list.items[0].action_facing);
    EXPECT_EQ(20, one.dislike_list.items[0].level);
    EXPECT_EQ(10, one.dislike_list.items[0].previous_action);
    EXPECT_EQ(0, one.dislike_list.items[0].previous_facing);
    EXPECT_EQ(56, one.drag_start_action);
    EXPECT_EQ(0, one.drag_end_action);

    const action_record &twenty_nine = action(29);
    EXPECT_EQ(-5, twenty_nine.dx);
    EXPECT_EQ(10, twenty_nine.dy);
    const choice_item_list *bounds[] = {&twenty_nine.xbound_list, &twenty_nine.ybound_list};
    for (const choice_item_list *list : bounds) {
        ASSERT_EQ(1, list->count);
        EXPECT_EQ(1000, list->items[0].ratio);
        EXPECT_EQ(30, list->items[0].action);
        EXPECT_EQ(0, list->items[0].flip);
    }

    // Action 48 names action 25 twice, once plain and once flipped, and the loader keeps both as
    // separate items.
    const choice_item_list &forty_eight = action(48).next_list;
    ASSERT_EQ(6, forty_eight.count);
    EXPECT_EQ(25, forty_eight.items[1].action);
    EXPECT_EQ(0, forty_eight.items[1].flip);
    EXPECT_EQ(25, forty_eight.items[2].action);
    EXPECT_EQ(1, forty_eight.items[2].flip);

    // Sequence 13 is stored at index 12; its negative entries are R-prefixed images, decoded the
    // same way as in action rows.
    const about_sequence_record &thirteen = pet_state->about_sequences[12];
    const int16_t thirteen_images[] = {10, 9, 8, 1, 25, 26, 27, -26, -25, -1, -8, -9};
    ASSERT_EQ(12, thirteen.image_count);
    for (int k = 0; k < 12; k++)
        EXPECT_EQ(thirteen_images[k], thirteen.images[k]) << "sequence 13 image " << k;
}

// One cell of the built-in script replaced (action 0: the sequence of that number).
struct failure_case {
    // action selects the row to change and column the cell in it, text replaces that cell, and
    // expected is the exact diagnostic the load must leave.
    const char *what;
    int32_t action;
    int32_t sequence;
    int column;
    std::string text;
    std::string expected;
};

TEST_F(Loader, EveryFailureWithItsText)
{
    // Every syntax failure, whether in a next, bound or dislike list, uses this same prefix; the
    // offending item is appended with its surrounding blanks trimmed, and a blank item appends
    // nothing.
    const std::string syntax = "** ERROR : For action 1, syntax error for dislike action : ";
    // Range messages show the stored ratio, ten times the text kept to 16 bits: "66-10" reports
    // 100, and "1-4000" gives 40000, which as a signed 16-bit value is 40000 - 65536 = -25536. A
    // bad previous action in a dislike reports the level and the main action instead. Whole
    // columns of 200 characters and single items of 100 are refused as too long.
    const failure_case cases[] = {
        {"empty images", 1, 0, column_images, "", "** ERROR : Not define images for animation action : 1 ..."},
        {"images of commas only", 7, 0, column_images, " ,,, ", "** ERROR : Not define images for animation action : 7 ..."},
        {"image 0", 1, 0, column_images, "1,0", "** ERROR : Invalid image no. for animation action : 1 ..."},
        {"image 109", 2, 0, column_images, "109", "** ERROR : Invalid image no. for animation action : 2 ..."},
        {"image R109", 2, 0, column_images, "2,R109", "** ERROR : Invalid image no. for animation action : 2 ..."},
        {"image R alone", 2, 0, column_images, "R", "** ERROR : Invalid image no. for animation action : 2 ..."},
        {"image of blanks", 2, 0, column_images, "2, ,3", "** ERROR : Invalid image no. for animation action : 2 ..."},
        {"empty next", 5, 0, column_next, "", "** ERROR : Invalid next action list syntax for action 5"},
        {"blank X-bound", 3, 0, column_xbound, "  ", "** ERROR : Invalid next action list syntax for action 3"},
        {"Y-bound of commas", 3, 0, column_ybound, " , ", "** ERROR : Invalid next action list syntax for action 3"},
        {"second dash", 1, 0, column_next, "1-50, 3-20-5 ,2-50", syntax + "3-20-5"},
        {"space before dash", 1, 0, column_next, "3 -20", syntax + "3 -20"},
        {"letter prefix", 1, 0, column_next, "x3-20", syntax + "x3-20"},
        {"no ratio", 1, 0, column_next, "3-", syntax + "3-"},
        {"no action", 1, 0, column_next, "-20", syntax + "-20"},
        {"no dash", 1, 0, column_next, "3", syntax + "3"},
        {"prefix alone", 1, 0, column_next, "r-20", syntax + "r-20"},
        {"blank item", 1, 0, column_next, "1-50, ,2-50", syntax},
        {"bad X-bound item", 1, 0, column_xbound, "2-1.5", syntax + "2-1.5"},
        {"either-facing prefix is for dislikes only", 1, 0, column_next, "1-50,*2-50", syntax + "*2-50"},
        // A bad item ends its list: the items after it are never parsed, so a later item's
        // own failure cannot replace the message.
        {"bad item ends the next list", 1, 0, column_next, "x3-20,5-0", syntax + "x3-20"},
        {"bad item ends the Y-bound list", 1, 0, column_ybound, "3-1x,0-20", syntax + "3-1x"},
        {"bad item ends the dislike list", 1, 0, column_dislike, "x3-20,5-0", syntax + "x3-20"},
        {"ratio 0", 1, 0, column_next, "5-0", "** ERROR : For action 1, invalid ratio 0, or next action 5"},
        {"action 66", 1, 0, column_next, "66-10", "** ERROR : For action 1, invalid ratio 100, or next action 66"},
        {"action 0", 1, 0, column_next, "0-10", "** ERROR : For action 1, invalid ratio 100, or next action 0"},
        {"ratio wraps negative", 1, 0, column_next, "1-4000", "** ERROR : For action 1, invalid ratio -25536, or next action 1"},
        {"dislike without dash", 1, 0, column_dislike, "10", syntax + "10"},
        {"dislike without level", 1, 0, column_dislike, "10-", syntax + "10-"},
        {"dislike empty level", 1, 0, column_dislike, "10-:3", syntax + "10-:3"},
        {"dislike without action", 1, 0, column_dislike, "*-20", syntax + "*-20"},
        {"dislike bad previous", 1, 0, column_dislike, "10-20:x", syntax + "10-20:x"},
        {"dislike previous prefix alone", 1, 0, column_dislike, " 10-20:r ", syntax + "10-20:r"},
        {"dislike level 0", 1, 0, column_dislike, "10-0", "** ERROR : For action 1, invalid level 0, or dislike action 10"},
        {"dislike previous 66", 1, 0, column_dislike, "10-20:66", "** ERROR : For action 1, invalid level 20, or dislike action 10"},
        {"dislike previous wraps negative", 1, 0, column_dislike, "10-20:40000", "** ERROR : For action 1, invalid level 20, or dislike action 10"},
        {"dislike action 66", 1, 0, column_dislike, "r66-20", "** ERROR : For action 1, invalid level 20, or dislike action 66"},
        {"empty sequence", 0, 4, 0, "", "** ERROR : Not define images for dialog animation action : 4 ..."},
        {"sequence image 109", 0, 13, 0, "1,109,2", "** ERROR : Invalid image no. for dialog animation action : 13 ..."},
        {"sequence image 0", 0, 35, 0, "0", "** ERROR : Invalid image no. for dialog animation action : 35 ..."},
        // Texts beyond the work buffers are refused instead of overrunning them.
        {"images of 200", 2, 0, column_images, repeated("1,", 100), "** ERROR : Text too long for action 2 ..."},
        {"next of 200", 2, 0, column_next, "1-100" + std::string(195, ','), "** ERROR : Text too long for action 2 ..."},
        {"next item of 100", 2, 0, column_next, "1-50," + std::string(96, ' ') + "2-50", "** ERROR : Text too long for action 2 ..."},
        {"X-bound of 200", 2, 0, column_xbound, "6-100" + std::string(195, ' '), "** ERROR : Text too long for action 2 ..."},
        {"dislike item of 100", 2, 0, column_dislike, "3-10," + std::string(96, ' ') + "3-10", "** ERROR : Text too long for action 2 ..."},
        {"sequence of 200", 0, 3, 0, repeated("1,", 100), "** ERROR : Text too long for dialog animation action : 3 ..."},
    };
    // A fresh copy of the built-in script for each case, so each load differs from the built-in
    // script in the one cell the case changes.
    for (const failure_case &c : cases) {
        core_script script;
        if (c.action)
            script.set(c.action, c.column, c.text);
        else
            script.set_sequence(c.sequence, c.text);
        load_outcome outcome = load(script);
        EXPECT_EQ(0, outcome.ok) << c.what;
        EXPECT_EQ(c.expected, outcome.diagnostic) << c.what;
    }
}

// Each text is one character shorter than a refused case above, 199 for a whole column and 99 for
// one list item, so together the two tests pin the exact buffer limits.
TEST_F(Loader, TextsUpToTheBufferLimitsLoad)
{
    struct limit_case {
        const char *what;
        int column;
        std::string text;
    } cases[] = {
        {"images of 199", column_images, repeated("1,", 99) + "1"},
        {"next of 199", column_next, "1-100" + std::string(194, ',')},
        {"next item of 99", column_next, "1-50," + std::string(95, ' ') + "2-50"},
        {"dislike item of 99", column_dislike, "3-10," + std::string(95, ' ') + "3-10"},
    };
    for (const limit_case &c : cases) {
        core_script script;
        script.set(2, c.column, c.text);
        load_outcome outcome = load(script);
        EXPECT_EQ(1, outcome.ok) << c.what << ": " << outcome.diagnostic;
    }
    core_script script;
    script.set_sequence(3, repeated("1,", 99) + "1");
    EXPECT_EQ(1, load(script).ok) << "sequence of 199";
}

// The message echoes the item; a long one is cut at the end of the diagnostic text.
TEST_F(Loader, LongSyntaxMessageIsCutToTheDiagnosticText)
{
    // The item is 1 + 40 + 3 = 44 characters; with the 60-character prefix the whole message is
    // 104, which the diagnostic cuts to its first 80.
    const std::string item = "x" + std::string(40, '9') + "-10";
    core_script script;
    script.set(12, column_next, item);
    load_outcome outcome = load(script);
    EXPECT_EQ(0, outcome.ok);
    const std::string whole = "** ERROR : For action 12, syntax error for dislike action : " + item;
    // Guards the test itself: if the whole message fitted in 80 characters, comparing it with its
    // first 80 would show no cutting.
    ASSERT_GT(whole.size(), 80u);
    EXPECT_EQ(whole.substr(0, 80), outcome.diagnostic);
}

TEST_F(Loader, FailingRowIsParsedToItsEndAndTheLoadStopsAfterIt)
{
    core_script script;
    // Action 29's built-in row sets dx, dy and both bound lists, so the test can see that those
    // columns are still filled after the image column fails.
    script.set(29, column_images, "42,0,42");
    load_outcome outcome = load(script);
    EXPECT_EQ(0, outcome.ok);
    EXPECT_EQ("** ERROR : Invalid image no. for animation action : 29 ...", outcome.diagnostic);
    const action_record &row = action(29);
    ASSERT_EQ(3, row.image_count);
    EXPECT_EQ(42, row.images[0]);
    EXPECT_EQ(0, row.images[2]) << "entries after the invalid one keep 0";
    EXPECT_EQ(-5, row.dx) << "the row's other columns are still parsed";
    EXPECT_EQ(10, row.dy);
    EXPECT_EQ(1, row.xbound_list.count);
    EXPECT_EQ(1, row.ybound_list.count);
    EXPECT_EQ(0, action(30).image_count) << "rows after the failing one are not parsed";
    // Weights are allocated only after every action row has loaded, so a failing row leaves none.
    EXPECT_EQ(nullptr, pet_state->weights);

    // Several failures in one row: the last one in parse order is the one shown.
    core_script twice;
    // Images are parsed before the next list, so the next list's syntax message replaces the image
    // message; in thrice the dislike column is parsed last, after the next and X-bound failures.
    twice.set(1, column_images, "1,0").set(1, column_next, "3-");
    EXPECT_EQ("** ERROR : For action 1, syntax error for dislike action : 3-", load(twice).diagnostic);
    core_script thrice;
    thrice.set(2, column_next, "0-10").set(2, column_xbound, "x").set(2, column_dislike, "2-0");
    EXPECT_EQ("** ERROR : For action 2, invalid level 0, or dislike action 2", load(thrice).diagnostic);
}

TEST_F(Loader, NoChoiceItemAnywhereIsAnInvalidFormat)
{
    // A script with no action rows and one sequence; having no choice item anywhere is reported as
    // an invalid format, not loaded as an empty success.
    core_script empty({}, {"1"});
    load_outcome outcome = load(empty);
    EXPECT_EQ(0, outcome.ok);
    EXPECT_EQ("** ERROR : Invalid format", outcome.diagnostic);
}

// Blanks around an item are trimmed, empty items between commas are skipped, an r or R prefix sets
// flip, and ratios are ten times the text kept to 16 bits: 6554 × 10 = 65540, and 65540 - 65536 =
// 4.
TEST_F(Loader, ChoiceListsParsed)
{
    struct item {
        int16_t ratio, action;
        uint8_t flip;
    };
    struct list_case {
        const char *text;
        std::vector<item> items;
    } cases[] = {
        {" 1-20 , r2-80 ", {{200, 1, 0}, {800, 2, 1}}},
        {"1-20,,2-80,", {{200, 1, 0}, {800, 2, 0}}},
        {",R65-100", {{1000, 65, 1}}},
        {"1-6554", {{4, 1, 0}}},  // 65540 kept to 16 bits
    };
    for (const list_case &c : cases) {
        core_script script;
        script.set(1, column_next, c.text);
        ASSERT_EQ(1, load(script).ok) << c.text;
        const choice_item_list &list = action(1).next_list;
        ASSERT_EQ((int32_t)c.items.size(), list.count) << c.text;
        for (size_t k = 0; k < c.items.size(); k++) {
            EXPECT_EQ(c.items[k].ratio, list.items[k].ratio) << c.text << " item " << k;
            EXPECT_EQ(c.items[k].action, list.items[k].action) << c.text << " item " << k;
            EXPECT_EQ(c.items[k].flip, list.items[k].flip) << c.text << " item " << k;
        }
    }
    // A blank dislike text or an empty X-bound text gives a list of count 0, whereas an empty next
    // text is refused.
    core_script blank_dislike;
    blank_dislike.set(1, column_dislike, "  ").set(2, column_xbound, "");
    ASSERT_EQ(1, load(blank_dislike).ok);
    EXPECT_EQ(0, action(1).dislike_list.count) << "a blank dislike text is no list";
    EXPECT_EQ(0, action(2).xbound_list.count) << "an empty X-bound text is no list";
}

// No prefix gives facing 0, r or R gives 1, and * gives 2; the level is stored as written, not
// scaled like ratios, and an empty previous action after the colon leaves 0.
TEST_F(Loader, DislikeItemsParsed)
{
    struct dislike_case {
        const char *text;
        dislike_item expected;
    } cases[] = {
        {"10-20:10", {10, 0, 20, 10, 0}},
        {"*11-20", {11, 2, 20, 0, 0}},
        {"r3-20", {3, 1, 20, 0, 0}},
        {"10-20:", {10, 0, 20, 0, 0}},
        {" R4-7:*9 ", {4, 1, 7, 9, 2}},
        {"4-7:r65", {4, 0, 7, 65, 1}},
    };
    for (const dislike_case &c : cases) {
        core_script script;
        script.set(1, column_dislike, c.text);
        ASSERT_EQ(1, load(script).ok) << c.text;
        ASSERT_EQ(1, action(1).dislike_list.count) << c.text;
        const dislike_item &got = action(1).dislike_list.items[0];
        EXPECT_EQ(c.expected.action, got.action) << c.text;
        EXPECT_EQ(c.expected.action_facing, got.action_facing) << c.text;
        EXPECT_EQ(c.expected.level, got.level) << c.text;
        EXPECT_EQ(c.expected.previous_action, got.previous_action) << c.text;
        EXPECT_EQ(c.expected.previous_facing, got.previous_facing) << c.text;
    }
}

// The same text is given to action 3 and to sequence 2, so both image parsers are checked to
// agree: r or R negates, blanks are trimmed, anything after the digits is ignored ("5x" is 5), and
// 108 is accepted while 109 is refused.
TEST_F(Loader, ImageListsParsed)
{
    struct image_case {
        const char *text;
        std::vector<int16_t> images;
    } cases[] = {
        {"1, r9 ,R8,-5", {1, -9, -8, -5}},
        {"5x", {5}},
        {" 108 ,r108", {108, -108}},
    };
    for (const image_case &c : cases) {
        core_script script;
        script.set(3, column_images, c.text).set_sequence(2, c.text);
        ASSERT_EQ(1, load(script).ok) << c.text;
        const about_sequence_record &sequence = pet_state->about_sequences[1];
        ASSERT_EQ((int32_t)c.images.size(), action(3).image_count) << c.text;
        ASSERT_EQ((int32_t)c.images.size(), sequence.image_count) << c.text;
        for (size_t k = 0; k < c.images.size(); k++) {
            EXPECT_EQ(c.images[k], action(3).images[k]) << c.text << " image " << k;
            EXPECT_EQ(c.images[k], sequence.images[k]) << c.text << " sequence image " << k;
        }
    }
}

// The numeric columns never fail: anything out of range or malformed leaves the field 0.
TEST_F(Loader, NumericColumnsOnA1024By768Screen)
{
    // On this screen |dx| must be under 512 and |dy| under 384. A sign of +, any blank, a lone
    // minus or an overflowing number gives 0. same_ratio is stored ten times its text. Drag
    // columns accept 1 to 65, negated by R, and R0 or a minus sign gives 0.
    struct numeric_case {
        int column;
        const char *text;
        int32_t expected;
    } cases[] = {
        {column_dx, "-511", -511}, {column_dx, "511", 511},   {column_dx, "-512", 0},
        {column_dx, "600", 0},     {column_dx, "+5", 0},      {column_dx, " 5", 0},
        {column_dx, "5 ", 0},      {column_dx, "-", 0},       {column_dx, "99999999999", 0},
        {column_dy, "383", 383},   {column_dy, "-384", 0},    {column_needed_dx, "-20", -20},
        {column_needed_dy, "12", 12}, {column_needed_dy, "400", 0},
        {column_same_ratio, "10", 100}, {column_same_ratio, "-1", 0}, {column_same_ratio, "1.5", 0},
        {column_drag_start, "r56", -56}, {column_drag_start, "66", 0}, {column_drag_start, "r66", 0},
        {column_drag_start, "R0", 0},   {column_drag_start, "65", 65}, {column_drag_end, "R65", -65},
        {column_drag_end, "-5", 0},
    };
    for (const numeric_case &c : cases) {
        core_script script;
        script.set(2, c.column, c.text);
        ASSERT_EQ(1, load(script).ok) << c.text;
        const action_record &row = action(2);
        // Picks the field for the case's column; any column not named earlier in the chain falls
        // through to drag_end_action.
        int32_t got = c.column == column_dx          ? row.dx
                      : c.column == column_dy        ? row.dy
                      : c.column == column_needed_dx ? row.needed_dx
                      : c.column == column_needed_dy ? row.needed_dy
                      : c.column == column_same_ratio ? row.same_ratio
                      : c.column == column_drag_start ? row.drag_start_action
                                                      : row.drag_end_action;
        EXPECT_EQ(c.expected, got) << "column " << c.column << " text '" << c.text << "'";
    }
}

// A drag column must not name an action the script does not have.
TEST_F(Loader, DragActionsBoundedByTheScriptsActions)
{
    // With two actions, a drag end of 3 is out of range and becomes 0 without failing the load, so
    // the bound is the script's own action count, not 65.
    core_script small({{"1", "1-50,2-50"}, {"2", "1-100"}}, {"1"});
    small.set(1, column_drag_start, "2").set(1, column_drag_end, "3").set(2, column_drag_start, "r2");
    ASSERT_EQ(1, load(small).ok);
    EXPECT_EQ(2, action(1).drag_start_action);
    EXPECT_EQ(0, action(1).drag_end_action);
    EXPECT_EQ(-2, action(2).drag_start_action);
}

// Every allocation of a small script failed in turn, with the message each one leaves.
TEST_F(Loader, EveryAllocationFailureWithItsText)
{
    // Allocations run in this order: the action array, then for each action its images followed by
    // each non-empty list, then the weights, the sequence array and each sequence's images. Only
    // failures on images name the action or sequence.
    core_script small({{"1,2", "1-50,2-50"}, {"3", "1-100"}}, {"1", "2,3"});
    small.set(1, column_xbound, "2-100").set(1, column_dislike, "2-10").set(2, column_ybound, "1-100");
    const std::string memory = "** ERROR : Fail to allocate memory ...";
    const std::string expected[] = {
        memory,                                                             // action array
        "** ERROR : Fail to allocate memory for animation action : 1 ...",  // images of 1
        memory, memory, memory,                                             // next, X-bound, dislike
        "** ERROR : Fail to allocate memory for animation action : 2 ...",  // images of 2
        memory, memory,                                                     // next, Y-bound
        memory,                                                             // weights
        memory,                                                             // sequence array
        "** ERROR : Fail to allocate memory for dialog animation action : 1 ...",
        "** ERROR : Fail to allocate memory for dialog animation action : 2 ...",
    };
    // Counting starts at 1 because fail_at 0 schedules no failure; after the twelve expected
    // failures, failing allocation 13 must leave the load successful, proving the load makes
    // exactly twelve.
    long n = 1;
    for (const std::string &text : expected) {
        load_outcome outcome = load(small, n);
        EXPECT_EQ(0, outcome.ok) << "allocation " << n;
        EXPECT_EQ(text, outcome.diagnostic) << "allocation " << n;
        // After each partial load the pet is freed and the block count must return to the
        // baseline, so every failure path has to leave its earlier allocations reachable for
        // freeing.
        free_test_pet();
        EXPECT_EQ(live_at_start, allocation_live_blocks()) << "leak after failing allocation " << n;
        n++;
    }
    load_outcome outcome = load(small, n);
    EXPECT_EQ(1, outcome.ok) << "no allocation " << n << ": " << outcome.diagnostic;
}

}  // namespace
