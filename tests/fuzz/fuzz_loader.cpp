// The loader's fuzz harness: builds a table set from the fuzzer's bytes (the text form of
// script_text.h), runs the program's start-up on it (load, dead-lock check, warnings,
// About-box sequences), with one allocation failing when the input asks for it, and, when
// it loads, a few ticks. Every input must load, or fail with an error message and leave
// nothing allocated; a broken rule aborts the run.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "behaviour/allocation.h"
#include "behaviour/pet_state.h"
#include "behaviour/platform.h"
#include "behaviour/random.h"
#include "behaviour/tick.h"
#include "script_text.h"

enum { ticks_after_start = 64, warning_text_size = 100 };

static int messages_shown;          // script messages of the current input
static char last_message[warning_text_size + 1];
static size_t longest_message;

static void fail(const char *what)
{
    fprintf(stderr, "fuzz_loader: %s (last message: \"%s\")\n", what, last_message);
    abort();
}

void platform_message(const char *text, int)
{
    messages_shown++;
    size_t length = strlen(text);
    if (length > longest_message)
        longest_message = length;
    if (length >= warning_text_size)
        fail("a script message longer than its text");
    memcpy(last_message, text, length + 1);
}


static void check_running_state(const pet_state_record *pet)
{
    if (pet->current_action < 0 || pet->current_action >= pet->action_count)
        fail("running action outside the script");
    if (pet->frame_index < 0 || pet->frame_index >= pet->actions[pet->current_action].image_count)
        fail("frame outside the running action's images");
    if (pet->x < 0 || pet->x > pet->world.logical_width - pet->cell_width || pet->y < 0 ||
        pet->y > pet->world.logical_height - pet->cell_height)
        fail("pet outside the screen");
    if (pet->draw_image < 0 || pet->draw_image >= sheet_image_count || (pet->draw_mirrored & ~1))
        fail("draw values outside the sprite sheet");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    text_script script(data, size);
    set_active_script(script.tables());
    screen_rect screen = {0, 0, 1024, 768};
    screen_margins margins = {0, 0, 0, 0};
    pet_world world;
    make_world(&screen, &margins, 1, frame_cell_size, &world);
    random_use_fixed_seed((uint32_t)size);
    allocation_reset(script.failing_allocation(), 0);
    messages_shown = 0;
    last_message[0] = 0;

    pet_state_record *pet = pet_start(&world, &current_settings, 0);
    if (pet) {
        check_running_state(pet);
        for (int t = 0; t < ticks_after_start; t++) {
            pet_tick(pet);
            check_running_state(pet);
        }
        free_pet_state(pet);
    } else {
        if (messages_shown == 0 || strncmp(last_message, "** ERROR : ", 11) != 0)
            fail("a failed start-up without an error message");
        if (strlen(last_message) >= diagnostic_size)
            fail("an error message longer than the diagnostic text");
    }
    if (allocation_live_blocks() != 0)
        fail("blocks left after free_pet_state");
    set_active_script(0);
    allocation_reset(0, 0);
    return 0;
}
