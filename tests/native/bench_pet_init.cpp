// Cost of start-up's engine part: pet_init parses the built-in script and runs the dead-lock
// check and the warnings; each iteration frees the state again.
#include <benchmark/benchmark.h>

#include "behaviour/pet_state.h"
#include "behaviour/random.h"
#include "behaviour/settings_values.h"

static void pet_init_builtin_script(benchmark::State &state)
{
    screen_width = 1024;
    screen_height = 768;
    cell_width = frame_cell_size;
    cell_height = frame_cell_size;
    set_default_settings(&current_settings);
    random_use_fixed_seed(1);
    for (auto _ : state) {
        if (!pet_init()) {
            state.SkipWithError("pet_init failed");
            break;
        }
        benchmark::DoNotOptimize(pet_state);
        free_pet_state();
    }
}
BENCHMARK(pet_init_builtin_script);
