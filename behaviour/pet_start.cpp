// Creating the pet state at start-up: seed the generator, place the pet at random inside
// the margins, load and check the behaviour script, set the first frame. Also the rule that
// turns the running action's image into the cell and mirroring a backend draws.
#include <stdint.h>

#include "behaviour/allocation.h"
#include "behaviour/checks.h"
#include "behaviour/floors.h"
#include "behaviour/loader.h"
#include "behaviour/pack.h"
#include "behaviour/pet_state.h"
#include "behaviour/script_message.h"
#include "behaviour/random.h"
#include "behaviour/script_tables.h"

// A random start inside low .. low + room - 1; no draw at all when there is no room, so
// the other axis then gets the first number.
static int32_t random_start(pet_state_record *pet, int32_t low, int64_t room)
{
    if (room <= 0)
        return low;
    return low + (int32_t)(random_draw(&pet->random_state) % room);
}

static pet_state_record *fail_start_up(pet_state_record *pet, const char *diagnostic)
{
    script_message(diagnostic);
    free_pet_state(pet);
    return 0;
}

pet_state_record *pet_start(const pet_world *world, const Settings *settings, int32_t index)
{
    return pet_start_pack(world, settings, index, 0);
}

pet_state_record *pet_start_pack(const pet_world *world, const Settings *settings, int32_t index,
                                 const pet_pack *pack)
{
    char diagnostic[diagnostic_size];
    diagnostic[0] = 0;

    pet_state_record *pet = (pet_state_record *)block_alloc(sizeof(pet_state_record));
    if (!pet) {
        script_message("** ERROR : Fail to allocate memory ...");
        return 0;
    }
    *pet = pet_state_record();
    pet->random_state = random_seed_for_start(index);
    pet->world = *world;

    const script_tables *script = active_script();
    pet->image_count = sheet_image_count;
    pet->cell_height = frame_cell_size;
    pet->cell_width = frame_cell_size;
    pet->paws_row = feet_height;
    pet->paws_left = feet_left;
    pet->paws_right = feet_right;
    if (pack) {
        script = &pack->script.tables;
        pet->script = script;
        pet->pack = pack;
        pet->image_count = pack->cells;
        pet->cell_width = pack->cell_width;
        pet->cell_height = pack->cell_height;
        pet->paws_row = pack->paws_row;
        pet->paws_left = pack->paws_left;
        pet->paws_right = pack->paws_right;
    }

    // Summed in 64 bits so that no margins can wrap the room; x is always drawn first.
    int32_t start_x = random_start(pet, world->left_margin, (int64_t)world->logical_width - pet->cell_width -
                                                           world->left_margin - world->right_margin);
    int32_t start_y = random_start(pet, world->top_margin, (int64_t)world->logical_height - pet->cell_height -
                                                          world->top_margin - world->bottom_margin);

    pet->tick_interval = settings->timer;
    pet->walk_on_windows = settings->walk_on_windows == 1;
    pet->action_count = script->action_count;
    pet->first_action = 1;
    pet->start_y = start_y;
    pet->start_x = start_x;
    pet->about_tick_interval = about_interval_for(settings->timer);
    pet->about_sequence_count = script->sequence_count;

    if (!load_actions(pet, diagnostic))
        return fail_start_up(pet, diagnostic);
    if (!check_deadlock(pet, diagnostic))
        return fail_start_up(pet, diagnostic);
    // A pack's warnings are its author's business (--check-pack lists them), not a box.
    if (index == 0 && !pack)
        check_script_warnings(pet);
    if (!load_about_sequences(pet, diagnostic))
        return fail_start_up(pet, diagnostic);

    pet->y = pet->start_y;
    pet->x = pet->start_x;
    pet->current_action = pet->first_action - 1;
    pet->frame_index = 0;
    pet->facing = 0;
    for (int k = 0; k < history_length; k++) {
        pet->history_action[k] = -1;
        pet->history_facing[k] = 2;
    }
    update_draw_values(pet);
    return pet;
}

void place_at_start(pet_state_record *pet)
{
    const pet_world *world = &pet->world;
    pet->x = random_start(pet, world->left_margin, (int64_t)world->logical_width - pet->cell_width -
                                                     world->left_margin - world->right_margin);
    pet->y = random_start(pet, world->top_margin, (int64_t)world->logical_height - pet->cell_height -
                                                    world->top_margin - world->bottom_margin);
    pet->current_action = pet->first_action - 1;
    pet->frame_index = 0;
    pet->repeat_count = 0;
    update_draw_values(pet);
}

void update_draw_values(pet_state_record *pet)
{
    const action_record *action = &pet->actions[pet->current_action];
    int32_t image = action->images[pet->frame_index];
    // A negative image is stored mirrored, so it turns the facing's mirroring round once more.
    pet->draw_mirrored = image > 0 ? pet->facing : 1 - pet->facing;
    pet->draw_image = (image > 0 ? image : -image) - 1;
}
