// Creating the pet state at start-up: seed the generator, place the pet at random inside
// the margins, load and check the behaviour script, set the first frame. Also the rule that
// turns the running action's image into the cell and mirroring a backend draws.
#include <stdint.h>

#include "behaviour/allocation.h"
#include "behaviour/checks.h"
#include "behaviour/loader.h"
#include "behaviour/pet_state.h"
#include "behaviour/script_message.h"
#include "behaviour/random.h"
#include "behaviour/script_tables.h"

// A random start inside low .. low + room - 1; no draw at all when there is no room, so
// the other axis then gets the first number.
static int32_t random_start(int32_t low, int64_t room)
{
    if (room <= 0)
        return low;
    return low + (int32_t)(random_draw() % room);
}

static int fail_start_up(const char *diagnostic)
{
    script_message(diagnostic);
    free_pet_state();
    return 0;
}

int pet_start(const pet_world *world, const Settings *settings)
{
    char diagnostic[diagnostic_size];
    diagnostic[0] = 0;
    random_seed_for_start();

    pet_state = (pet_state_record *)seam_alloc(sizeof(pet_state_record));
    if (!pet_state) {
        script_message("** ERROR : Fail to allocate memory ...");
        return 0;
    }
    *pet_state = pet_state_record();
    pet_state->world = *world;

    // Summed in 64 bits so that no margins can wrap the room; x is always drawn first.
    int32_t start_x = random_start(world->left_margin, (int64_t)world->logical_width - frame_cell_size -
                                                           world->left_margin - world->right_margin);
    int32_t start_y = random_start(world->top_margin, (int64_t)world->logical_height - frame_cell_size -
                                                          world->top_margin - world->bottom_margin);

    const script_tables *script = active_script();
    pet_state->tick_interval = settings->timer;
    pet_state->walk_on_windows = settings->walk_on_windows == 1;
    pet_state->image_count = sheet_image_count;
    pet_state->action_count = script->action_count;
    pet_state->cell_height = frame_cell_size;
    pet_state->cell_width = frame_cell_size;
    pet_state->first_action = 1;
    pet_state->start_y = start_y;
    pet_state->start_x = start_x;
    pet_state->about_tick_interval = about_interval_for(settings->timer);
    pet_state->about_sequence_count = script->sequence_count;

    if (!load_actions(diagnostic))
        return fail_start_up(diagnostic);
    if (!check_deadlock(diagnostic))
        return fail_start_up(diagnostic);
    check_script_warnings();
    if (!load_about_sequences(diagnostic))
        return fail_start_up(diagnostic);

    pet_state->y = pet_state->start_y;
    pet_state->x = pet_state->start_x;
    pet_state->current_action = pet_state->first_action - 1;
    pet_state->frame_index = 0;
    pet_state->facing = 0;
    for (int k = 0; k < history_length; k++) {
        pet_state->history_action[k] = -1;
        pet_state->history_facing[k] = 2;
    }
    update_draw_values();
    return 1;
}

void update_draw_values(void)
{
    const action_record *action = &pet_state->actions[pet_state->current_action];
    int32_t image = action->images[pet_state->frame_index];
    // A negative image is stored mirrored, so it turns the facing's mirroring round once more.
    pet_state->draw_mirrored = image > 0 ? pet_state->facing : 1 - pet_state->facing;
    pet_state->draw_image = (image > 0 ? image : -image) - 1;
}
