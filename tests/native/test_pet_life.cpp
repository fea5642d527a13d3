// The pet's life over the platform seam, checked against the recording stand-in: which
// platform calls each kind of step makes, hiding behind a full-screen window, the menu, and
// start-up's rules for the settings file and the primary monitor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "behaviour/engine.h"
#include "behaviour/drag.h"
#include "behaviour/pet_life.h"
#include "behaviour/pet_state.h"
#include "support/test_pet.h"
#include "behaviour/placement.h"
#include "behaviour/random.h"
#include "support/recorders.h"
#include "test_core_script.h"

typedef std::vector<std::string> calls;

class PetLife : public ::testing::Test {
protected:
    void SetUp() override
    {
        use_standard_screen();
        random_use_fixed_seed(7);
        ASSERT_EQ(1, start_test_engine());
        group = pet_group();
        group.pets[group.count++] = pet_state;
        group.tick_interval = pet_state->tick_interval;
        clear_recorders();
    }
    void TearDown() override
    {
        set_pets_covered(&group, 0);
        free_test_pet();
        random_use_time_seed();
        clear_recorders();
    }
    pet_group group;  // the test's pet alone, for the calls about all pets
};

// What a step costs the window system: nothing when nothing changed; the picture and shape
// for a new frame in the shaped modes; in mode 0 a move brings a backdrop and a picture.
TEST_F(PetLife, CallsOfAStep)
{
    struct row {
        int mode, frame_changed, moved;
        calls expected;
    } rows[] = {
        {1, 0, 0, {}},
        {0, 0, 0, {}},
        {1, 1, 0, {"picture", "shape", "present picture"}},
        {2, 1, 0, {"picture", "shape", "present picture"}},
        {1, 0, 1, {"move", "present"}},
        {2, 0, 1, {"move", "present"}},
        {1, 1, 1, {"picture", "shape", "move", "present picture"}},
        {0, 1, 0, {"picture", "present picture"}},
        {0, 0, 1, {"backdrop 300,200", "picture", "move", "present picture"}},
        {0, 1, 1, {"backdrop 300,200", "picture", "move", "present picture"}},
    };
    for (const row &r : rows) {
        current_settings.mode = r.mode;
        set_position(pet_state, 300, 200 + (r.moved ? 3 : 0));
        pet_step_change change = {300, 200, r.frame_changed, r.moved};
        clear_recorders();
        show_step(pet_state, &change);
        EXPECT_EQ(r.expected, recorded_calls)
            << "mode " << r.mode << ", frame changed " << r.frame_changed << ", moved " << r.moved
            << ": expected " << joined_calls(r.expected) << ", got " << joined_calls(recorded_calls);
    }
}

// The backdrop's old place is in screen pixels: at scale 2 on a second monitor it is the
// monitor's origin plus twice the engine's position.
TEST_F(PetLife, BackdropPlaceInScreenPixels)
{
    screen_rect second = {1024, 0, 800, 600};
    screen_margins none = {0, 0, 0, 0};
    pet_world world;
    ASSERT_EQ(1, make_world(&second, &none, 2, frame_cell_size, &world));
    pet_state->world = world;
    current_settings.mode = 0;
    set_position(pet_state, 11, 20);
    pet_step_change change = {10, 20, 0, 1};
    show_step(pet_state, &change);
    EXPECT_EQ((calls{"backdrop 1044,40", "picture", "move", "present picture"}), recorded_calls)
        << joined_calls(recorded_calls);
}

// A seeded run: every tick's calls agree with what the tick changed, and a tick that changed
// nothing makes no call at all.
TEST_F(PetLife, TicksCallOnlyForChanges)
{
    current_settings.mode = 1;
    int quiet_ticks = 0, frames = 0;
    for (int tick = 0; tick < 400; tick++) {
        int32_t x = pet_state->x, y = pet_state->y;
        int32_t cell = pet_state->draw_image, mirrored = pet_state->draw_mirrored;
        clear_recorders();
        pet_timer_tick(pet_state);
        int frame_changed = cell != pet_state->draw_image || mirrored != pet_state->draw_mirrored;
        int moved = x != pet_state->x || y != pet_state->y;
        calls expected;
        if (frame_changed)
            expected = {"picture", "shape"};
        if (moved)
            expected.push_back("move");
        if (frame_changed || moved)
            expected.push_back(frame_changed ? "present picture" : "present");
        ASSERT_EQ(expected, recorded_calls) << "tick " << tick << ": " << joined_calls(recorded_calls);
        quiet_ticks += !frame_changed && !moved;
        frames += frame_changed;
    }
    EXPECT_LT(0, quiet_ticks) << "seed 7 has ticks that change nothing";
    EXPECT_LT(0, frames);
}

// Covered by a full-screen window the pet lets go of a drag, stops ticking and hides; the
// same news again changes nothing; uncovered it shows and ticks at its own interval.
TEST_F(PetLife, CoveredAndUncovered)
{
    grab_pet(pet_state, 10, 10);
    clear_recorders();
    set_pets_covered(&group, 1);
    EXPECT_EQ((calls{"cursor restore", "release", "timer stop", "hide"}), recorded_calls)
        << joined_calls(recorded_calls);
    EXPECT_EQ(0, pet_state->dragging);
    EXPECT_EQ(1, group.covered);

    clear_recorders();
    set_pets_covered(&group, 1);
    int32_t frame = pet_state->frame_index;
    pet_timer_tick(pet_state);
    EXPECT_EQ(calls{}, recorded_calls) << "covered again, and a tick while covered";
    EXPECT_EQ(frame, pet_state->frame_index) << "no step while hidden";

    set_pets_covered(&group, 0);
    EXPECT_EQ((calls{"show", "timer 150"}), recorded_calls) << joined_calls(recorded_calls);
    clear_recorders();
    set_pets_covered(&group, 0);
    EXPECT_EQ(calls{}, recorded_calls);
}

TEST_F(PetLife, MenuCommands)
{
    struct row {
        int command;
        calls expected;
    } rows[] = {
        {menu_continue, {}},
        {menu_option, {"option dialog"}},
        {menu_about, {"about box"}},
        {menu_exit, {"quit"}},
        {99, {}},
    };
    for (const row &r : rows) {
        clear_recorders();
        run_menu_command(pet_state, r.command);
        EXPECT_EQ(r.expected, recorded_calls) << "command " << r.command;
    }
}

// Start-up's one margin rule: the file's margins are checked on the primary monitor with the
// 42-pixel cell, and a box says when they do not fit; margins that fit there but leave no
// room at the monitor's scale count as 0 without a box.
TEST(StartPetLife, MarginsAndScale)
{
    struct row {
        const char *what;
        int32_t width, height, dpi, scale_setting, work_area;
        int32_t top, left, bottom, right;
        int box;
        int32_t scale, logical_width, left_margin, right_margin;
    } rows[] = {
        {"no margins", 1024, 768, 96, 0, 0, 0, 0, 0, 0, 0, 1, 1024, 0, 0},
        {"margins that fit", 1024, 768, 96, 0, 0, 10, 20, 30, 40, 0, 1, 1024, 20, 40},
        {"no room: a box, and none for this run", 1024, 768, 96, 0, 0, 0, 500, 0, 483, 1, 1, 1024, 0, 0},
        {"a negative margin: a box", 1024, 768, 96, 0, 0, -5, 0, 0, 0, 1, 1, 1024, 0, 0},
        {"a negative right margin the left one makes up for: a box", 1024, 768, 96, 0, 0, 0, 30,
         0, -30, 1, 1, 1024, 0, 0},
        {"Scale=2 fits the screen, not the scale: no box, none", 1024, 768, 96, 2, 0, 0, 500, 0,
         480, 0, 2, 512, 0, 0},
        {"192 DPI: scale 2, margins rounded up", 1024, 768, 192, 0, 0, 0, 101, 0, 3, 0, 2, 512, 51, 2},
        {"a work area smaller than the monitor", 1024, 768, 96, 0, 1, 0, 0, 0, 0, 0, 1, 1000, 0, 0},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        clear_recorders();
        stand_in_desktop.monitors[0] = {0, 0, r.width, r.height};
        stand_in_desktop.work_areas[0] = {24, 0, r.width - 24, r.height - 30};
        stand_in_desktop.dpi[0] = r.dpi;
        stand_in_desktop.has_file = 1;
        set_default_settings(&stand_in_desktop.file);
        stand_in_desktop.file.scale = r.scale_setting;
        stand_in_desktop.file.work_area = r.work_area;
        stand_in_desktop.file.top_margin = r.top;
        stand_in_desktop.file.left_margin = r.left;
        stand_in_desktop.file.bottom_margin = r.bottom;
        stand_in_desktop.file.right_margin = r.right;
        set_active_script(nullptr);
        random_use_fixed_seed(1);
        pet_group started;
        ASSERT_EQ(1, start_pet_life(&started));
        ASSERT_EQ(1, started.count);
        pet_state = started.pets[0];
        EXPECT_EQ(r.box ? calls{"Invalid Margin Values !"} : calls{}, recorded_messages);
        EXPECT_EQ(r.scale, pet_state->world.scale);
        EXPECT_EQ(r.logical_width, pet_state->world.logical_width);
        EXPECT_EQ(r.left_margin, pet_state->world.left_margin);
        EXPECT_EQ(r.right_margin, pet_state->world.right_margin);
        EXPECT_EQ(r.box ? 0 : r.left, saved_settings.left_margin) << "the saved copy";
        EXPECT_EQ(r.work_area ? 24 : 0, pet_state->world.monitor.left);
        free_test_pet();
    }
    clear_recorders();
    random_use_time_seed();
}

// A desktop that reports no monitor at all: the pet still starts, in the screen as read
// (nothing; the margins cannot fit it, so their box shows), and lives on there.
TEST(StartPetLife, NoMonitorAtAll)
{
    clear_recorders();
    stand_in_desktop.monitor_count = 0;
    set_active_script(nullptr);
    random_use_fixed_seed(3);
    pet_group started;
    ASSERT_EQ(1, start_pet_life(&started));
    ASSERT_LE(1u, recorded_messages.size());
    EXPECT_EQ("Invalid Margin Values !", recorded_messages[0]);
    const pet_world *world = pet_world_of(started.pets[0]);
    EXPECT_EQ(0, world->monitor.width);
    EXPECT_EQ(0, world->monitor.height);
    for (int t = 0; t < 50; t++)
        tick_pets(&started);
    end_pet_life(&started);
    clear_recorders();
    random_use_time_seed();
}

// The backdrop kept from the old place: the old backdrop's pixel (x + shift) is the new
// one's (x), over the overlap only; places a cell or more apart keep nothing.
TEST(Placement, BackdropShift)
{
    struct row {
        int32_t old_x, old_y, new_x, new_y, size;
        int overlap;
        backdrop_overlap expected;
    } rows[] = {
        {100, 100, 103, 100, 42, 1, {3, 0, 0, 0, 39, 42}},
        {100, 100, 97, 102, 42, 1, {-3, 2, 3, 0, 39, 40}},
        {100, 100, 100, 100, 84, 1, {0, 0, 0, 0, 84, 84}},
        {100, 100, 142, 100, 42, 0, {}},
        {100, 100, 141, 141, 42, 1, {41, 41, 0, 0, 1, 1}},
        {INT32_MIN, 0, INT32_MAX, 0, 42, 0, {}},
    };
    for (const row &r : rows) {
        backdrop_overlap got = {};
        EXPECT_EQ(r.overlap, backdrop_shift(r.old_x, r.old_y, r.new_x, r.new_y, r.size, &got))
            << r.old_x << "," << r.old_y << " -> " << r.new_x << "," << r.new_y;
        if (!r.overlap)
            continue;
        EXPECT_EQ(r.expected.shift_x, got.shift_x);
        EXPECT_EQ(r.expected.shift_y, got.shift_y);
        EXPECT_EQ(r.expected.left, got.left);
        EXPECT_EQ(r.expected.top, got.top);
        EXPECT_EQ(r.expected.width, got.width);
        EXPECT_EQ(r.expected.height, got.height);
    }
}

// Pointer offsets in the window, in the engine's units at each scale: rounded towards minus
// infinity, so a pointer just left of the window is outside the cell.
TEST(Placement, LogicalPointerAndView)
{
    use_standard_screen();
    random_use_fixed_seed(3);
    ASSERT_EQ(1, start_test_engine());
    struct row {
        int32_t scale, offset, logical;
    } rows[] = {
        {1, 0, 0}, {1, 41, 41}, {1, -1, -1}, {2, 83, 41}, {2, -1, -1}, {2, -2, -1},
        {2, -3, -2}, {3, 5, 1}, {4, INT32_MIN, INT32_MIN / 4},
    };
    for (const row &r : rows) {
        pet_state->world.scale = r.scale;
        EXPECT_EQ(r.logical, logical_pointer(pet_state, r.offset)) << "scale " << r.scale << ", offset " << r.offset;
    }
    screen_rect second = {1024, 100, 800, 600};
    screen_margins none = {0, 0, 0, 0};
    ASSERT_EQ(1, make_world(&second, &none, 2, frame_cell_size, &pet_state->world));
    set_position(pet_state, 5, 7);
    pet_view_record view = pet_view(pet_state);
    EXPECT_EQ(1034, view.x);
    EXPECT_EQ(114, view.y);
    EXPECT_EQ(84, view.size);
    EXPECT_EQ(pet_state->draw_image, view.cell);
    EXPECT_EQ(pet_state->draw_mirrored, view.mirrored);
    free_test_pet();
    random_use_time_seed();
}

// The About film's holes move scroll_step rows up a tick and wrap every hole_pitch rows; the
// sequence's first image waits until it has been shown.
TEST(AboutTick, HolesScrollAndTheFirstImageWaits)
{
    use_standard_screen();
    random_use_fixed_seed(2);
    ASSERT_EQ(1, start_test_engine());
    pick_about_sequence(pet_state);
    pet_state->about_scroll = 0;
    std::vector<int> scrolls;
    for (int k = 0; k < 6; k++) {
        about_tick(pet_state, 1);
        scrolls.push_back(pet_state->about_scroll);
    }
    EXPECT_EQ((std::vector<int>{8, 6, 4, 2, 0, 8}), scrolls);
    EXPECT_EQ(0, pet_state->about_frame) << "the first image is still waiting";
    about_tick(pet_state, 0);
    EXPECT_EQ(1 % pet_state->about_sequences[pet_state->about_sequence].image_count,
              pet_state->about_frame);
    free_test_pet();
    random_use_time_seed();
}

// A new world makes the window anew only when the scale changed, and places it either way,
// keeping the pet's screen place as nearly as the new world allows.
TEST_F(PetLife, SettlingInAWorld)
{
    screen_margins none = {0, 0, 0, 0};
    screen_rect second = {1024, 0, 800, 600};
    set_position(pet_state, 500, 100);
    pet_world same_scale;
    ASSERT_EQ(1, make_world(&second, &none, 1, frame_cell_size, &same_scale));
    settle_in_world(pet_state, &same_scale);
    EXPECT_EQ(calls{"place"}, recorded_calls) << joined_calls(recorded_calls);
    EXPECT_EQ(0, pet_state->x) << "held inside the new monitor, at its left edge";
    EXPECT_EQ(100, pet_state->y);

    clear_recorders();
    pet_world doubled;
    ASSERT_EQ(1, make_world(&second, &none, 2, frame_cell_size, &doubled));
    settle_in_world(pet_state, &doubled);
    EXPECT_EQ((calls{"remake", "place"}), recorded_calls) << joined_calls(recorded_calls);
    EXPECT_EQ(1024, pet_screen_x(pet_state));
    EXPECT_EQ(100, pet_screen_y(pet_state));
}
