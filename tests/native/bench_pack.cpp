// The cost of reading and checking a pack of the built-in cat's size (its 108 cells of 42
// on an 840 by 252 sheet, its script of 65 actions), as a program pays it at start-up.
#include <benchmark/benchmark.h>

#include <vector>

#include "behaviour/pack.h"

static void read_builtin_sized_pack(benchmark::State &state)
{
    std::vector<uint8_t> rgba(840 * 252 * 4);
    for (size_t i = 0; i < rgba.size(); i++)
        rgba[i] = (uint8_t)(i * 7 / 5);
    written_pack written;
    if (!write_builtin_pack(rgba.data(), 840, 252, &written)) {
        state.SkipWithError("no pack");
        return;
    }
    pack_files files = {};
    files.ini = {written.ini, written.ini_size, 0, 0, 0};
    files.script = {written.script, written.script_size, 0, 0, 0};
    files.sheet = {(const char *)written.sheet, written.sheet_size, 0, 0, 0};
    static pack_messages messages;
    for (auto _ : state) {
        clear_pack_messages(&messages);
        pet_pack pack;
        if (!read_pet_pack(&files, &pack, &messages)) {
            state.SkipWithError("the pack did not read");
            break;
        }
        free_pet_pack(&pack);
    }
    free_written_pack(&written);
}
BENCHMARK(read_builtin_sized_pack)->Unit(benchmark::kMillisecond);
