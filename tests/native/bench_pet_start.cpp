// Cost of start-up's engine part: pet_start parses the built-in script and runs the dead-lock
// check and the warnings; each iteration frees the state again.
#include <benchmark/benchmark.h>

#include "behaviour/pet_state.h"
#include "support/test_pet.h"
#include "behaviour/random.h"
#include "behaviour/settings_values.h"
#include "test_core_script.h"

static void pet_start_builtin_script(benchmark::State &state)
{
    test_screen_width = 1024;
    test_screen_height = 768;
    set_default_settings(&current_settings);
    random_use_fixed_seed(1);
    for (auto _ : state) {
        if (!start_test_engine()) {
            state.SkipWithError("pet_start failed");
            break;
        }
        benchmark::DoNotOptimize(pet_state);
        free_test_pet();
    }
}
BENCHMARK(pet_start_builtin_script);
