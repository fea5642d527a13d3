// The whole pack reader under the fuzzer: pet.ini, script.txt and sheet.png together, each
// in a heap buffer of exactly its length, through every check and the loader. A pack that
// reads must start a pet that lives a few ticks inside its world; one that does not must say
// why; nothing may be left allocated. A sanitizer's report, or a broken rule, aborts the run.
//
// Input: two little-endian uint16 lengths (pet.ini's, script.txt's), then those bytes, then
// the rest as sheet.png; an input too short for its lengths is all sheet.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "behaviour/allocation.h"
#include "behaviour/pack.h"
#include "behaviour/pet_state.h"
#include "behaviour/platform.h"
#include "behaviour/random.h"
#include "behaviour/tick.h"

void platform_message(const char *, int) {}

static void fail(const char *what)
{
    fprintf(stderr, "fuzz_pack: %s\n", what);
    abort();
}

static char *exact(const uint8_t *data, size_t size)
{
    char *copy = (char *)malloc(size ? size : 1);
    memcpy(copy, data, size);
    return copy;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    size_t ini_size = 0, script_size = 0;
    if (size >= 4) {
        ini_size = (size_t)data[0] | (size_t)data[1] << 8;
        script_size = (size_t)data[2] | (size_t)data[3] << 8;
        if (4 + ini_size + script_size > size)
            ini_size = script_size = 0;
        else
            data += 4, size -= 4;
    }
    char *ini = exact(data, ini_size);
    char *script = exact(data + ini_size, script_size);
    char *sheet = exact(data + ini_size + script_size, size - ini_size - script_size);
    pack_files files = {};
    files.ini = {ini, ini_size, 0, 0, 0};
    files.script = {script, script_size, 0, 0, 0};
    files.sheet = {sheet, size - ini_size - script_size, 0, 0, 0};

    static pack_messages messages;
    clear_pack_messages(&messages);
    pet_pack pack;
    if (read_pet_pack(&files, &pack, &messages)) {
        if (messages.errors != 0)
            fail("a pack that reads with errors");
        if (pack.cells < 1 || pack.cells > pack_max_cells || pack.cell_width < pack_min_cell)
            fail("a pack that reads with cells out of range");
        screen_rect screen = {0, 0, 1024, 768};
        screen_margins none = {0, 0, 0, 0};
        pet_world world;
        make_world(&screen, &none, 1, 256, &world);
        Settings settings;
        set_default_settings(&settings);
        random_use_fixed_seed((uint32_t)size);
        pet_state_record *pet = pet_start_pack(&world, &settings, 0, &pack);
        if (!pet)
            fail("a pack that reads does not start");
        for (int t = 0; t < 50; t++) {
            pet_tick(pet);
            if (pet->draw_image < 0 || pet->draw_image >= pack.cells)
                fail("a cell outside the sheet");
        }
        free_pet_state(pet);
        free_pet_pack(&pack);
    } else if (messages.errors == 0) {
        fail("a refused pack without an error");
    }
    free(ini);
    free(script);
    free(sheet);
    if (allocation_live_blocks() != 0)
        fail("blocks left allocated");
    return 0;
}
