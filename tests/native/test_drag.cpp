// Carrying the pet: the grab/release state machine with its drag-start and drag-end
// actions, the animation while held, the pointer arithmetic inside the margins, and the
// platform calls each step makes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "behaviour/drag.h"
#include "behaviour/pet_state.h"
#include "support/test_pet.h"
#include "behaviour/tick.h"
#include "support/recorders.h"
#include "test_tick_script.h"

// Holds the platform calls the recorders saw, in order. A braced list such as calls{"capture",
// "cursor drag"} builds the expected sequence that is compared with recorded_drag_calls.
typedef std::vector<std::string> calls;


// Drag columns the built-in script does not show.
static const script_tables *drag_script(void)
{
    // Each row is one action. The eleventh column is its drag start and the twelfth its drag end:
    // row 2 leaves the start empty and names 3 as the end. An "r" before a number mirrors the
    // facing, as the r-self case shows. Because the object is static, the tables it returns stay
    // valid for every case that uses them.
    static const fixture_script script = {
        /* 1 grab flips to itself   */ {"1,2,3", "1-100", "", "", "", "", "", "", "", "", "r1"},
        /* 2 drag end, no start     */ {"4,5", "1-100", "", "", "", "", "", "", "", "", "", "3"},
        /* 3 starts and ends itself */ {"6,6,6", "1-100", "", "", "", "", "", "", "", "", "3", "3"},
        /* 4 ends as itself         */ {"7,8", "1-100", "", "", "", "", "", "", "", "", "1", "4"},
    };
    // Returns the tables of the static script, so the pointer stays valid after this function
    // returns.
    return script.tables();
}

// Each test starts the engine through start. The looping tests also stop it at the end of every
// case, so no state carries over from one case to the next.
class Drag : public ::testing::Test {
protected:
    void start(const script_tables *script, engine_setup setup)
    {
        // An ASSERT inside a helper returns only from the helper, so a failed start-up is reported
        // but the test body still runs. Clearing the recorders afterwards keeps the start-up's own
        // calls out of every expected call list.
        ASSERT_EQ(1, start_engine(script, setup, 3)) << "start-up failed";
        clear_recorders();
    }
    // Releases a pet that is still held so that a failing test does not leave a capture behind.
    // pet_state is checked first because cases that end with their own stop_engine reach here as
    // well.
    void TearDown() override
    {
        if (pet_state && pet_state->dragging)
            release_pet(pet_state);
        stop_engine();
    }
};

// Actions are one-based here, checked against current_action + 1. The three groups hold the placed
// state, the expected state while held, and the expected state after the release.
struct grab_case {
    const script_tables *script;  // none: the built-in script
    int32_t action, facing, frame;
    // while held
    int32_t held_action, held_facing, held_frame, drag_state, repeat_count;
    // after the release
    int32_t end_action, end_facing, end_frame, end_repeat_count;
    const char *what;
};

TEST_F(Drag, GrabAndReleaseSwitchActions)
{
    // In the expected data, drag_state is 1 when the action is kept, 2 when the grab switches to a
    // drag start, and 0 when the action has no drag start. The repeat count, set to 4, drops to 0
    // only on a switch. For example, action 5 facing 0 is held as r56 facing 1. The release then
    // restores 5 with facing 0, and its drag end r1 flips the pet to facing 1.
    const grab_case cases[] = {
        {nullptr, 2, 0, 3, 2, 0, 3, 1, 4, 2, 0, 3, 4, "walk keeps walking; the release changes nothing"},
        {nullptr, 1, 0, 1, 56, 0, 0, 2, 0, 1, 0, 0, 0, "action 1 plays 56, restored at position 0"},
        {nullptr, 1, 1, 1, 56, 1, 0, 2, 0, 1, 1, 0, 0, "the saved facing comes back"},
        {nullptr, 3, 0, 2, 55, 0, 0, 2, 0, 8, 0, 0, 0, "drag end 8 follows the restored 3"},
        {nullptr, 5, 0, 2, 56, 1, 0, 2, 0, 1, 1, 0, 0, "r56 while held, r1 after facing 0 is restored"},
        {nullptr, 5, 1, 2, 56, 0, 0, 2, 0, 1, 0, 0, 0, "the same from facing 1"},
        {nullptr, 6, 1, 4, 6, 1, 4, 0, 4, 6, 1, 4, 4, "no drag start: nothing changes"},
        {nullptr, 18, 0, 2, 18, 0, 2, 1, 4, 10, 0, 0, 0, "kept action, then its drag end"},
        {drag_script(), 1, 0, 2, 1, 1, 0, 2, 0, 1, 0, 0, 0, "r-self: mirrored from 0, facing restored"},
        {drag_script(), 2, 0, 1, 2, 0, 1, 0, 4, 2, 0, 1, 4, "a drag end without a drag start never runs"},
        {drag_script(), 3, 1, 2, 3, 1, 2, 1, 4, 3, 1, 2, 4, "a drag end naming the action itself"},
        {drag_script(), 4, 0, 1, 1, 0, 0, 2, 0, 4, 0, 0, 0, "restored action equal to its drag end"},
    };
    for (const grab_case &c : cases) {
        start(c.script, engine_setup{1024, 768, 0, 0, 0, 0});
        place_pet(c.action, c.frame, c.facing, 500, 300);
        // Any value other than 0 would do; 4 shows whether the grab resets the count or keeps it.
        pet_state->repeat_count = 4;
        // Taken before the grab to prove that neither the grab nor the release draws a new image.
        int32_t image = pet_state->draw_image, mirrored = pet_state->draw_mirrored;

        // The pointer (10, 20) lies inside the cell, so it becomes the grab offset unchanged. The
        // release sets it back to 0.
        grab_pet(pet_state, 10, 20);
        EXPECT_EQ(1, pet_state->dragging) << c.what;
        EXPECT_EQ(c.held_action, pet_state->current_action + 1) << c.what;
        EXPECT_EQ(c.held_facing, pet_state->facing) << c.what;
        EXPECT_EQ(c.held_frame, pet_state->frame_index) << c.what;
        EXPECT_EQ(c.drag_state, pet_state->drag_state) << c.what;
        EXPECT_EQ(c.repeat_count, pet_state->repeat_count) << c.what;
        EXPECT_EQ(image, pet_state->draw_image) << c.what << ": the grab draws nothing new";
        EXPECT_EQ(mirrored, pet_state->draw_mirrored) << c.what;
        EXPECT_EQ((calls{"capture", "cursor drag"}), recorded_drag_calls) << c.what;

        release_pet(pet_state);
        EXPECT_EQ(0, pet_state->dragging) << c.what;
        EXPECT_EQ(c.end_action, pet_state->current_action + 1) << c.what;
        EXPECT_EQ(c.end_facing, pet_state->facing) << c.what;
        EXPECT_EQ(c.end_frame, pet_state->frame_index) << c.what;
        EXPECT_EQ(c.end_repeat_count, pet_state->repeat_count) << c.what;
        EXPECT_EQ(0, pet_state->drag_state) << c.what;
        EXPECT_EQ(0, pet_state->grab_offset_x) << c.what;
        EXPECT_EQ(0, pet_state->grab_offset_y) << c.what;
        EXPECT_EQ(500, pet_state->x) << c.what << ": a click does not move the pet";
        // The recorders are not cleared between the grab and the release, so the list keeps
        // growing. The release adds exactly one cursor restore and one release, in that order.
        EXPECT_EQ((calls{"capture", "cursor drag", "cursor restore", "release"}), recorded_drag_calls)
            << c.what;
        stop_engine();
    }
}

TEST_F(Drag, HeldAnimationLoopsFromTheFrameReached)
{
    start(nullptr, engine_setup{1024, 768, 0, 0, 0, 0});
    // Position 3 of the walk is where the held animation starts counting.
    place_pet(2, 3, 0, 500, 300);  // walk: images 2..7, position 3 showing image 5
    // History slot 2 starts empty (-1). If it is still -1 after the drag steps, no step added a
    // history entry.
    set_history({{2, 0}, {1, 0}});
    pet_state->repeat_count = 2;
    grab_pet(pet_state, 5, 5);
    // Five steps from position 3 reach position 5 and then wrap to 0, so the held animation loops
    // over the walk's own images.
    const int32_t shown[] = {5, 6, 1, 2, 3};  // zero-based cells of positions 4, 5, 0, 1, 2
    for (int32_t cell : shown) {
        drag_step(pet_state);
        EXPECT_EQ(cell, pet_state->draw_image) << "frame " << pet_state->frame_index;
    }
    EXPECT_EQ(500, pet_state->x) << "the held pet does not walk";
    EXPECT_EQ(2, pet_state->repeat_count) << "drag steps leave the repeat count";
    EXPECT_EQ(1, pet_state->history_action[0]);
    EXPECT_EQ(0, pet_state->history_action[1]);
    EXPECT_EQ(-1, pet_state->history_action[2]) << "and the history";
    release_pet(pet_state);
    // Five steps from position 3 end at position 2, and the release keeps that frame instead of
    // resetting it.
    EXPECT_EQ(2, pet_state->frame_index) << "the walk goes on from the frame reached";
    EXPECT_EQ(2, pet_state->repeat_count);
}

TEST_F(Drag, SwitchingGrabShowsPositionOneFirst)
{
    start(nullptr, engine_setup{1024, 768, 0, 0, 0, 0});
    place_pet(1, 1, 0, 500, 300);
    // Action 1 switches to its drag start 56 at frame 0, so the first drag step shows position 1.
    grab_pet(pet_state, 5, 5);
    drag_step(pet_state);
    EXPECT_EQ(1, pet_state->frame_index);
    EXPECT_EQ(88, pet_state->draw_image) << "action 56's image at position 1 (89)";
    release_pet(pet_state);
    EXPECT_EQ(88, pet_state->draw_image) << "the release draws nothing new";
    // After the release, action 1 is restored at frame 0, so this tick moves it to position 1,
    // which shows cell 0.
    pet_tick(pet_state);
    EXPECT_EQ(0, pet_state->current_action);
    EXPECT_EQ(1, pet_state->frame_index) << "the first tick after the release shows position 1";
    EXPECT_EQ(0, pet_state->draw_image);
}

TEST_F(Drag, StillGrabShowsTheSameImage)
{
    start(nullptr, engine_setup{1024, 768, 0, 0, 0, 0});
    // Action 6 has no drag start, so drag steps leave frame 4 where it is and nothing is redrawn.
    place_pet(6, 4, 0, 500, 300);
    int32_t image = pet_state->draw_image, mirrored = pet_state->draw_mirrored;
    grab_pet(pet_state, 5, 5);
    for (int i = 0; i < 10; i++)
        drag_step(pet_state);
    EXPECT_EQ(4, pet_state->frame_index);
    EXPECT_EQ(image, pet_state->draw_image);
    EXPECT_EQ(mirrored, pet_state->draw_mirrored);
}

struct offset_case {
    int32_t pointer_x, pointer_y, offset_x, offset_y;
};

// The offset is clamped to 0..42 on each axis. For example, x -3 becomes 0, y 50 becomes 42 and x
// 43 becomes 42. The same holds for the extreme 16-bit pointer values.
TEST_F(Drag, GrabOffsetStaysInsideTheCell)
{
    start(nullptr, engine_setup{1024, 768, 0, 0, 0, 0});
    const offset_case cases[] = {
        {10, 20, 10, 20}, {0, 0, 0, 0}, {-3, 50, 0, 42}, {42, 42, 42, 42}, {43, -1, 42, 0}, {-32768, 32767, 0, 42},
    };
    for (const offset_case &c : cases) {
        grab_pet(pet_state, c.pointer_x, c.pointer_y);
        EXPECT_EQ(c.offset_x, pet_state->grab_offset_x) << "pointer x " << c.pointer_x;
        EXPECT_EQ(c.offset_y, pet_state->grab_offset_y) << "pointer y " << c.pointer_y;
        // Released each time because a press while held keeps the first grab's offset.
        release_pet(pet_state);
    }
}

struct move_case {
    // The new x is the pet's x plus pointer x minus grab offset x. With offset (10, 20) from (100,
    // 50), the pointer (110, 70) gives 100 + 110 - 10 = 200 and 50 + 70 - 20 = 100. The result is
    // then clamped to the margins.
    int32_t pointer_x, pointer_y;  // client coordinates of the pet window
    int32_t x, y;
    const char *what;
};

TEST_F(Drag, PointerCarriesThePetInsideTheMargins)
{
    // 300x200 with margins top 10, left 20, bottom 30, right 40: x 20..218, y 10..128.
    start(nullptr, engine_setup{300, 200, 10, 20, 30, 40});
    // The limits are 300 - 40 - 42 = 218 for x and 200 - 30 - 42 = 128 for y. The INT32 pointers
    // show that the sum is clamped without wrapping.
    const move_case cases[] = {
        {110, 70, 200, 100, "100 right and 50 down"},
        {10, 20, 100, 50, "pointer where it was grabbed"},
        {-500, 20, 20, 50, "far past the left margin"},
        {10, -500, 100, 10, "far past the top margin"},
        {1000, 1000, 218, 128, "far past the right and bottom margins"},
        {128, 98, 218, 128, "exactly onto the right and bottom limits"},
        {INT32_MAX, INT32_MIN, 218, 10, "extreme pointer values"},
        {INT32_MIN, INT32_MAX, 20, 128, "extreme pointer values, the other way"},
    };
    for (const move_case &c : cases) {
        // Each case places the pet again and grabs afresh, so every move starts from (100, 50)
        // with offset (10, 20).
        place_pet(1, 0, 0, 100, 50);
        grab_pet(pet_state, 10, 20);
        // Clearing here leaves only the move's own calls in the recorder.
        clear_recorders();
        drag_pet(pet_state, c.pointer_x, c.pointer_y);
        EXPECT_EQ(c.x, pet_state->x) << c.what;
        EXPECT_EQ(c.y, pet_state->y) << c.what;
        EXPECT_EQ(c.x, pet_state->x) << c.what;
        EXPECT_EQ(c.y, pet_state->y) << c.what;
        // Each drag records one move that carries the pet's position from before that drag, here
        // always 100,50.
        EXPECT_EQ((calls{"move 100,50"}), recorded_drag_calls) << c.what;
        release_pet(pet_state);
    }
}

TEST_F(Drag, PetFollowsAgainOnlyOnceThePointerIsBack)
{
    start(nullptr, engine_setup{300, 200, 10, 20, 30, 40});
    place_pet(1, 0, 0, 100, 50);
    grab_pet(pet_state, 10, 10);
    // Pointer x -500 clamps the pet to the left limit 20.
    drag_pet(pet_state, -500, 10);
    EXPECT_EQ(20, pet_state->x);
    // Client x 5 is screen x 25; less the offset 10 it is still left of the margin.
    drag_pet(pet_state, 5, 10);
    EXPECT_EQ(20, pet_state->x);
    // Client x 10 is screen 30, and less the offset 10 it gives exactly 20.
    drag_pet(pet_state, 10, 10);
    EXPECT_EQ(20, pet_state->x) << "back exactly at the margin";
    drag_pet(pet_state, 12, 10);
    EXPECT_EQ(22, pet_state->x) << "following again";
    release_pet(pet_state);
    // The recorded moves lag one drag behind the resulting x: the last move still reads 20,50
    // although the pet is now at 22.
    EXPECT_EQ((calls{"capture", "cursor drag", "move 100,50", "move 20,50", "move 20,50", "move 20,50",
                     "cursor restore", "release"}),
              recorded_drag_calls);
}

TEST_F(Drag, NoRoomLeavesOnePosition)
{
    // Left 100 and right 158 on a 300-pixel screen leave exactly x = 100.
    start(nullptr, engine_setup{300, 200, 0, 100, 0, 158});
    place_pet(1, 0, 0, 100, 50);
    grab_pet(pet_state, 0, 0);
    const int32_t pointers[] = {-100, 0, 1, 100};
    for (int32_t px : pointers) {
        drag_pet(pet_state, px, 0);
        EXPECT_EQ(100, pet_state->x) << "pointer x " << px;
    }
}

TEST_F(Drag, IgnoredMessages)
{
    start(nullptr, engine_setup{1024, 768, 0, 0, 0, 0});
    place_pet(3, 2, 0, 500, 300);

    // Neither call is held, so neither reaches the platform and action 3 is not replaced by its
    // drag end 8.
    release_pet(pet_state);
    drag_pet(pet_state, 100, 100);
    EXPECT_EQ((calls{}), recorded_drag_calls) << "release and move while not held";
    EXPECT_EQ(2, pet_state->current_action) << "action 3's drag end was not started";
    EXPECT_EQ(500, pet_state->x);

    grab_pet(pet_state, 10, 10);
    clear_recorders();
    drag_pet(pet_state, 100, 100);
    // With offset 10: 500 + 100 - 10 = 590.
    EXPECT_EQ(590, pet_state->x) << "a move while held";
}

// Giving up the capture makes the platform report a capture change at once, and that
// report ends a drag as well; the release it lands in must run only once. (A capture given
// up a second time reports nothing, so the stand-in reports only the first.)
static void release_again(void)
{
    // Clearing the hook before the nested release keeps it from calling itself again. The nested
    // release_pet then runs from inside the outer one's release call.
    on_drag_release_pointer = nullptr;
    release_pet(pet_state);
}

TEST_F(Drag, ReleaseReenteredFromTheCaptureChangeRunsOnce)
{
    const struct {
        int32_t action, end_action;
        const char *what;
    } cases[] = {
        {3, 8, "drag end 8 started once, from the restored 3"},
        {5, 1, "a flipping drag end flips the facing once"},
        {6, 6, "no drag start: nothing"},
    };
    // The cases cover a drag end that changes the action (3 to 8), one that flips the facing (5),
    // and an action with no drag start (6). Each must apply exactly once.
    for (const auto &c : cases) {
        start(nullptr, engine_setup{1024, 768, 0, 0, 0, 0});
        place_pet(c.action, 2, 0, 500, 300);
        grab_pet(pet_state, 10, 20);
        // Set after the grab so that only the release's call triggers it.
        on_drag_release_pointer = release_again;
        release_pet(pet_state);
        EXPECT_EQ(0, pet_state->dragging) << c.what;
        EXPECT_EQ(c.end_action, pet_state->current_action + 1) << c.what;
        EXPECT_EQ(c.action == 5 ? 1 : 0, pet_state->facing) << c.what;
        // A single cursor restore and a single release prove that the nested release made no
        // platform calls.
        EXPECT_EQ((calls{"capture", "cursor drag", "cursor restore", "release"}), recorded_drag_calls)
            << c.what;
        stop_engine();
    }
}

// A press while held (a second button press, or one the capture's owner passed on) keeps the
// action and facing saved at the first grab, and the release still brings them back.
TEST_F(Drag, PressWhileHeldIsIgnored)
{
    start(nullptr, engine_setup{1024, 768, 0, 0, 0, 0});
    place_pet(5, 2, 0, 500, 300);  // drag start r56, drag end r1
    grab_pet(pet_state, 10, 20);
    // Moves the held animation to position 1 before the second press.
    drag_step(pet_state);
    grab_pet(pet_state, 30, 5);
    EXPECT_EQ(10, pet_state->grab_offset_x) << "the first grab's offset stays";
    EXPECT_EQ(20, pet_state->grab_offset_y);
    EXPECT_EQ(56, pet_state->current_action + 1);
    EXPECT_EQ(1, pet_state->facing);
    EXPECT_EQ(1, pet_state->frame_index) << "the held animation goes on";
    // grab_saved_action is zero-based, so 4 is action 5.
    EXPECT_EQ(4, pet_state->grab_saved_action) << "action 5 still saved";
    EXPECT_EQ(0, pet_state->grab_saved_facing);
    EXPECT_EQ((calls{"capture", "cursor drag"}), recorded_drag_calls) << "no second capture or cursor";
    release_pet(pet_state);
    EXPECT_EQ(1, pet_state->current_action + 1) << "action 5's drag end, r1";
    EXPECT_EQ(1, pet_state->facing) << "flipped from the restored facing 0";
}
