// The soak: over ten million ticks of the built-in script on a table of screens and
// margins, the pet state keeps its invariants after every tick, and every action of the
// script gets chosen somewhere along the way.
#include <gtest/gtest.h>

#include <string>

#include "behaviour/pet_state.h"
#include "support/test_pet.h"
#include "behaviour/settings_values.h"
#include "behaviour/tick.h"
#include "test_tick_script.h"

// One soak run: the screen and margins given to start_engine, the random seed, how many ticks to
// run, and a label for failure messages.
struct soak_case {
    engine_setup setup;
    uint32_t seed;
    long ticks;
    const char *what;
};

// The tick counts add up to exactly 10,000,000, which the final EXPECT_GE needs. In the second and
// third cases two margins sum to 982 and 726, leaving 1024 - 982 = 42 pixels across and 768 - 726
// = 42 pixels up and down.
static const soak_case soak_cases[] = {
    {{1024, 768, 0, 0, 0, 0}, 1, 4000000, "1024x768 without margins"},
    {{1024, 768, 0, 500, 0, 482}, 2, 1200000, "no room across"},
    {{1024, 768, 363, 0, 363, 0}, 3, 1200000, "no room up and down"},
    {{1024, 42, 0, 0, 0, 0}, 4, 1000000, "a screen exactly 42 high"},
    {{1024, 768, 300, 400, 300, 500}, 5, 1000000, "large margins"},
    {{42, 42, 0, 0, 0, 0}, 6, 400000, "a screen the size of the pet"},
    {{1920, 1080, 5, 10, 15, 20}, 7, 1200000, "1920x1080 with small margins"},
};

// The first broken invariant, or an empty text.
static std::string broken_invariant(void)
{
    // Reads the global test pet; it is checked right after start-up and after every tick.
    const pet_state_record *pet = pet_state;
    if (pet->current_action < 0 || pet->current_action >= pet->action_count)
        return "current_action out of range";
    const action_record *action = &pet->actions[pet->current_action];
    if (pet->frame_index < 0 || pet->frame_index >= action->image_count)
        return "frame_index out of range";
    if (pet->facing != 0 && pet->facing != 1)
        return "facing not 0 or 1";
    const pet_world *world = &pet->world;
    // The pet's cell must lie wholly inside the margins: with a 1024 width, no margins and a
    // 42-wide cell, x runs from 0 to 982.
    if (pet->x < world->left_margin ||
        pet->x > world->logical_width - pet->cell_width - world->right_margin)
        return "x outside the margins";
    if (pet->y < world->top_margin ||
        pet->y > world->logical_height - pet->cell_height - world->bottom_margin)
        return "y outside the margins";
    // A frame entry's magnitude is the sheet image number counted from 1, and its sign chooses
    // mirroring: a positive entry draws mirrored exactly when facing is 1, a negative one the
    // other way round.
    int n = action->images[pet->frame_index];
    int magnitude = n < 0 ? -n : n;
    if (pet_state->draw_image != magnitude - 1 || pet_state->draw_image < 0 || pet_state->draw_image >= sheet_image_count)
        return "pet_state->draw_image does not match the frame";
    if (pet_state->draw_mirrored != (n > 0 ? pet->facing : 1 - pet->facing))
        return "pet_state->draw_mirrored does not match the frame and facing";
    if (pet->repeat_count < 0)
        return "negative repeat_count";
    // History slots fill from the front: an empty slot holds action -1 together with facing 2, and
    // once one slot is empty every later one must be too.
    int empty_seen = 0;
    for (int j = 0; j < history_length; j++) {
        int empty = pet->history_action[j] == -1;
        if (empty != (pet->history_facing[j] == 2))
            return "history action and facing disagree on emptiness";
        if (empty_seen && !empty)
            return "filled history entry after an empty one";
        if (!empty && (pet->history_action[j] < 0 || pet->history_action[j] >= pet->action_count ||
                       pet->history_facing[j] > 1))
            return "history entry out of range";
        empty_seen |= empty;
    }
    return std::string();
}

TEST(Soak, InvariantsHoldOverTenMillionTicks)
{
    long chosen[builtin_action_count] = {};
    long total_ticks = 0;
    // Each case starts its own engine and stops it before the next case starts.
    for (const soak_case &c : soak_cases) {
        ASSERT_EQ(1, start_engine(nullptr, c.setup, c.seed)) << c.what;
        ASSERT_EQ("", broken_invariant()) << c.what << ", after start-up";
        for (long tick = 1; tick <= c.ticks; tick++) {
            pet_tick(pet_state);
            std::string broken = broken_invariant();
            ASSERT_EQ("", broken) << c.what << ", tick " << tick << ": action "
                                  << pet_state->current_action + 1 << " frame " << pet_state->frame_index
                                  << " at " << pet_state->x << "," << pet_state->y;
            // Only a choice leaves the frame at 0: otherwise the tick advanced it from 0 or more.
            if (pet_state->frame_index == 0)
                chosen[pet_state->current_action]++;
        }
        total_ticks += c.ticks;
        stop_engine();
    }
    EXPECT_GE(total_ticks, 10000000L);
    // An action chosen in any case counts, so an action reached only on some screen shapes still
    // passes.
    for (int a = 0; a < builtin_action_count; a++)
        EXPECT_GT(chosen[a], 0) << "action " << a + 1 << " was never chosen";
}
