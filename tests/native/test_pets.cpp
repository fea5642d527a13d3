// Several pets in one program: Cats starts that many, each lives the life of its own seed
// in the same world, one timer ticks them in turn, every platform call names its pet, and
// the full-screen courtesy, the menu and a failed window treat them as the program's cats.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "behaviour/engine.h"
#include "behaviour/floors.h"
#include "behaviour/pet_life.h"
#include "behaviour/pet_state.h"
#include "behaviour/random.h"
#include "behaviour/script_tables.h"
#include "behaviour/tick.h"
#include "support/recorders.h"
#include "support/test_pet.h"
#include "test_core_script.h"

typedef std::vector<std::string> calls;

// The states a pet goes through, one line a tick, as the simulator prints them.
static std::string life_of(pet_state_record *pet, int ticks)
{
    std::string text;
    for (int t = 0; t <= ticks; t++) {
        if (t > 0)
            pet_tick(pet);
        text += std::to_string(pet->current_action) + " " + std::to_string(pet->frame_index) + " " +
                std::to_string(pet->facing) + " " + std::to_string(pet->x) + "," +
                std::to_string(pet->y) + " " + std::to_string(pet->draw_image) + "\n";
    }
    return text;
}

class Pets : public ::testing::Test {
protected:
    void SetUp() override
    {
        clear_recorders();
        set_active_script(nullptr);
        stand_in_desktop.has_file = 1;
        set_default_settings(&stand_in_desktop.file);
    }
    void TearDown() override
    {
        end_pet_life(&group);
        random_use_time_seed();
        clear_recorders();
    }
    // Starts the program's pets from a file with Cats=cats and the run's seed.
    int start(int32_t cats, uint32_t seed)
    {
        stand_in_desktop.file.cats = cats;
        random_use_fixed_seed(seed);
        return start_pet_life(&group);
    }
    pet_group group = pet_group();
};

// Cats in range starts that many pets; out of range one, with no box; the saved copy keeps
// the file's value for the Option dialog.
TEST_F(Pets, CatsStartsThatManyPets)
{
    const struct {
        int32_t cats, started;
    } rows[] = {{1, 1}, {3, 3}, {16, 16}, {0, 1}, {17, 1}, {-4, 1}, {2147483647, 1}};
    for (const auto &r : rows) {
        recorded_messages.clear();
        ASSERT_EQ(1, start(r.cats, 9)) << "Cats=" << r.cats;
        EXPECT_EQ(r.started, group.count) << "Cats=" << r.cats;
        EXPECT_EQ(r.cats, saved_settings.cats) << "Cats=" << r.cats;
        EXPECT_EQ(calls{}, recorded_messages) << "Cats=" << r.cats;
        EXPECT_EQ(150, group.tick_interval);
        end_pet_life(&group);
        EXPECT_EQ(0, group.count);
    }
}

// Pet k of seed S lives exactly the life of the one pet of seed S+k, in the same world,
// whatever the others do; the seed wraps as the generator's arithmetic does.
TEST_F(Pets, PetKLivesTheLifeOfSeedSPlusK)
{
    const uint32_t seed = 4294967295u;
    ASSERT_EQ(1, start(3, seed));
    ASSERT_EQ(3, group.count);
    std::string lives[3];
    for (int k = 0; k < 3; k++)
        lives[k] = life_of(group.pets[k], 600);
    end_pet_life(&group);
    for (int k = 0; k < 3; k++) {
        ASSERT_EQ(1, start(1, seed + (uint32_t)k));
        EXPECT_EQ(lives[k], life_of(group.pets[0], 600)) << "pet " << k;
        end_pet_life(&group);
    }
    EXPECT_NE(lives[0], lives[1]);
}

// One tick of the one timer steps each pet in turn, and each call names the pet it shows:
// the calls for pet k are exactly those its own tick makes.
TEST_F(Pets, OneTickStepsEveryPetAndEachCallNamesItsPet)
{
    ASSERT_EQ(1, start(3, 42));
    int changed_pets = 0;
    for (int t = 0; t < 200; t++) {
        clear_recorders();
        tick_pets(&group);
        ASSERT_EQ(recorded_calls.size(), recorded_call_pets.size());
        size_t at = 0;
        for (int k = 0; k < 3; k++) {
            size_t first = at;
            while (at < recorded_call_pets.size() && recorded_call_pets[at] == group.pets[k])
                at++;
            changed_pets += at > first;
            if (at > first) {
                EXPECT_TRUE(recorded_calls[at - 1] == "present" || recorded_calls[at - 1] == "present picture")
                    << "pet " << k << "'s calls end with its present: " << joined_calls(recorded_calls);
            }
        }
        EXPECT_EQ(recorded_calls.size(), at)
            << "tick " << t << ": calls in pet order, each naming a pet: " << joined_calls(recorded_calls);
    }
    EXPECT_LT(200, changed_pets);
    EXPECT_EQ(calls{}, recorded_messages);
}

// A full-screen window hides every pet and stops the one timer; a held pet is let go first.
// Uncovered, each shows again and the timer ticks at the run's interval.
TEST_F(Pets, CoveredHidesEveryPetOnOneTimer)
{
    ASSERT_EQ(1, start(3, 5));
    grab_pet(group.pets[1], 10, 10);
    clear_recorders();
    set_pets_covered(&group, 1);
    EXPECT_EQ((calls{"cursor restore", "release", "timer stop", "hide", "hide", "hide"}), recorded_calls)
        << joined_calls(recorded_calls);
    const std::vector<const pet_state_record *> named = {group.pets[1], group.pets[1], 0, group.pets[0],
                                                         group.pets[1], group.pets[2]};
    EXPECT_EQ(named, recorded_call_pets);
    EXPECT_EQ(0, group.pets[1]->dragging);

    int32_t frame = group.pets[0]->frame_index;
    clear_recorders();
    tick_pets(&group);
    EXPECT_EQ(calls{}, recorded_calls) << "no pet ticks while covered";
    EXPECT_EQ(frame, group.pets[0]->frame_index);

    set_pets_covered(&group, 0);
    EXPECT_EQ((calls{"show", "show", "show", "timer 150"}), recorded_calls) << joined_calls(recorded_calls);
}

// The menu of any pet: its dialogs name that pet (the About box plays its film), Exit ends
// the program.
TEST_F(Pets, MenuOfAnyPet)
{
    ASSERT_EQ(1, start(3, 5));
    clear_recorders();
    run_menu_command(group.pets[2], menu_about);
    run_menu_command(group.pets[1], menu_option);
    run_menu_command(group.pets[2], menu_exit);
    EXPECT_EQ((calls{"about box", "option dialog", "quit"}), recorded_calls);
    const std::vector<const pet_state_record *> named = {group.pets[2], group.pets[1], 0};
    EXPECT_EQ(named, recorded_call_pets);
}

// The tray's commands: Hide and Show every pet (the timer stopped while hidden), Bring back,
// and the dialogs and Exit as the first pet's menu runs them; Exit ends a program with no pet.
TEST_F(Pets, GroupCommands)
{
    ASSERT_EQ(1, start(2, 5));
    const struct {
        int command;
        calls expected;
        const pet_state_record *named;
    } rows[] = {
        {group_show_hide, {"timer stop", "hide", "hide"}, 0},
        {group_show_hide, {"show", "show", "timer 150"}, 0},
        {group_option, {"option dialog"}, group.pets[0]},
        {group_about, {"about box"}, group.pets[0]},
        {group_exit, {"quit"}, 0},
        {0, {}, 0},
    };
    for (const auto &r : rows) {
        clear_recorders();
        run_group_command(&group, r.command);
        EXPECT_EQ(r.expected, recorded_calls) << r.command << ": " << joined_calls(recorded_calls);
        if (!r.expected.empty() && r.named)
            EXPECT_EQ(r.named, recorded_call_pets.back()) << r.command;
    }
    run_group_command(&group, group_show_hide);
    clear_recorders();
    run_group_command(&group, group_bring_back);
    EXPECT_EQ(0, group.hidden) << "Bring back shows the pets";
    end_pet_life(&group);
    clear_recorders();
    run_group_command(&group, group_exit);
    run_group_command(&group, group_option);
    EXPECT_EQ(calls{"quit"}, recorded_calls);
}

// A window that could not be made for pet k leaves the first k: the rest are freed, and the
// one timer ticks only those.
TEST_F(Pets, KeepFirstPets)
{
    ASSERT_EQ(1, start(4, 5));
    pet_state_record *first = group.pets[0];
    keep_first_pets(&group, 1);
    EXPECT_EQ(1, group.count);
    EXPECT_EQ(first, group.pets[0]);
    clear_recorders();
    for (int t = 0; t < 20; t++)
        tick_pets(&group);
    for (const pet_state_record *pet : recorded_call_pets)
        EXPECT_EQ(first, pet);
    keep_first_pets(&group, 5);
    EXPECT_EQ(1, group.count) << "keeping more than there are keeps them all";
}

// The floors reach each pet on its own: a pet standing on a window rides it, its neighbour
// on the bottom stays, and the ride names its pet.
TEST_F(Pets, FloorsRideOnlyThePetOnTheWindow)
{
    stand_in_desktop.file.walk_on_windows = 1;
    ASSERT_EQ(1, start(2, 5));
    pet_state_record *rider = group.pets[0], *other = group.pets[1];
    const floor_segment before[] = {{100, 400, 300, 100, 7}};
    const floor_segment after[] = {{150, 450, 320, 150, 7}};
    for (pet_state_record *pet : {rider, other})
        set_pet_floors(pet, before, 1);
    rider->x = 200;
    rider->y = 300 - feet_height;
    other->x = 600;
    other->y = 768 - 42;
    clear_recorders();
    for (pet_state_record *pet : {rider, other})
        set_pet_floors(pet, after, 1);
    EXPECT_EQ(250, rider->x);
    EXPECT_EQ(320 - feet_height, rider->y);
    EXPECT_EQ(600, other->x);
    EXPECT_EQ(768 - 42, other->y);
    EXPECT_EQ((calls{"move", "present"}), recorded_calls) << joined_calls(recorded_calls);
    for (const pet_state_record *pet : recorded_call_pets)
        EXPECT_EQ(rider, pet);
}

// The three reasons to stop: a full-screen window and the user's Hide hide the pets and stop
// the timer, nobody seeing them only stops the timer. The pets show while neither of the
// first two holds, and tick while none does; each change makes only the calls it needs.
TEST_F(Pets, CoveredHiddenAndUnseenTogether)
{
    ASSERT_EQ(1, start(2, 5));
    struct step {
        void (*change)(pet_group *, int);
        int on;
        calls expected;
    } steps[] = {
        {set_pets_unseen, 1, {"timer stop"}},
        {set_pets_hidden, 1, {"hide", "hide"}},
        {set_pets_covered, 1, {}},
        {set_pets_unseen, 0, {}},
        {set_pets_hidden, 0, {}},
        {set_pets_covered, 0, {"show", "show", "timer 150"}},
        {set_pets_hidden, 1, {"timer stop", "hide", "hide"}},
        {set_pets_hidden, 1, {}},
        {set_pets_hidden, 0, {"show", "show", "timer 150"}},
        {set_pets_unseen, 1, {"timer stop"}},
        {set_pets_unseen, 0, {"timer 150"}},
    };
    int n = 0;
    for (const step &s : steps) {
        clear_recorders();
        s.change(&group, s.on);
        EXPECT_EQ(s.expected, recorded_calls) << "step " << n++ << ": " << joined_calls(recorded_calls);
    }
}

// Bring back: each pet to a start place on the primary monitor's world, standing at its first
// action, its window placed (remade at a new scale), and the pets shown if they were hidden.
TEST_F(Pets, BringBackToThePrimaryMonitor)
{
    stand_in_desktop.monitor_count = 2;
    stand_in_desktop.monitors[1] = {1024, 0, 800, 600};
    stand_in_desktop.work_areas[1] = stand_in_desktop.monitors[1];
    stand_in_desktop.dpi[1] = 192;
    ASSERT_EQ(1, start(2, 5));
    pet_world second;
    ASSERT_EQ(1, world_for_monitor(&stand_in_desktop.monitors[1], 192, &second));
    for (int k = 0; k < 2; k++) {
        settle_in_world(group.pets[k], &second);
        for (int t = 0; t < 40; t++)
            pet_tick(group.pets[k]);
    }
    set_pets_hidden(&group, 1);
    clear_recorders();
    bring_pets_back(&group);
    EXPECT_EQ((calls{"remake", "place", "remake", "place", "show", "show", "timer 150"}), recorded_calls)
        << joined_calls(recorded_calls);
    for (int k = 0; k < 2; k++) {
        const pet_state_record *pet = group.pets[k];
        EXPECT_EQ(0, pet->world.monitor.left) << "pet " << k;
        EXPECT_EQ(1, pet->world.scale);
        EXPECT_EQ(0, pet->current_action) << "standing";
        EXPECT_EQ(0, pet->frame_index);
        EXPECT_LE(0, pet->x);
        EXPECT_GE(1024 - 42, pet->x);
        EXPECT_GE(768 - 42, pet->y);
    }
    EXPECT_EQ(0, group.hidden);
}
