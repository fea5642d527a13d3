// Speed of the behaviour tick: the mean cost of a tick over a long run of the built-in
// script (choices included), and of one choice on the longest list with a full history.
#include <benchmark/benchmark.h>

#include "behaviour/engine.h"
#include "behaviour/pet_state.h"
#include "behaviour/random.h"
#include "support/test_pet.h"
#include "behaviour/tick.h"
#include "test_tick_script.h"

static void pet_tick_mean(benchmark::State &state)
{
    if (!start_engine(nullptr, engine_setup{1024, 768, 0, 0, 0, 0}, 1)) {
        state.SkipWithError("start-up failed");
        return;
    }
    for (auto _ : state)
        pet_tick(pet_state);
    state.SetItemsProcessed(state.iterations());
    stop_engine();
}
BENCHMARK(pet_tick_mean)->MinTime(2.0);

// The one timer's tick of a program with Arg pets, per pet: ten cats should cost ten single
// ticks and no more.
static void tick_pets_per_pet(benchmark::State &state)
{
    pet_world world = test_world();
    pet_group group = pet_group();
    random_use_fixed_seed(1);
    for (int64_t k = 0; k < state.range(0); k++)
        group.pets[group.count++] = pet_start(&world, &current_settings, (int32_t)k);
    for (auto _ : state)
        tick_pets(&group);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    end_pet_life(&group);
    random_use_time_seed();
}
BENCHMARK(tick_pets_per_pet)->Arg(1)->Arg(10)->MinTime(2.0);

static void choose_next_longest_list(benchmark::State &state)
{
    if (!start_engine(nullptr, engine_setup{1024, 768, 0, 0, 0, 0}, 1)) {
        state.SkipWithError("start-up failed");
        return;
    }
    // Action 10 chooses among 16 items; a full history of actions that own dislike lists
    // makes every candidate scan all 30 entries.
    place_pet(10, 1, 0, 500, 300);
    const int32_t owners[] = {10, 1, 8, 9, 11, 12, 13, 14, 16, 22, 45, 47, 56, 57, 58};
    for (int j = 0; j < history_length; j++) {
        pet_state->history_action[j] = owners[j % 15] - 1;
        pet_state->history_facing[j] = (uint8_t)(j % 2);
    }
    choice_item_list *list = &pet_state->actions[9].next_list;
    for (auto _ : state)
        benchmark::DoNotOptimize(choose_next(pet_state, list->items, list->count));
    state.SetItemsProcessed(state.iterations());
    stop_engine();
}
BENCHMARK(choose_next_longest_list);
