// One step of the cat's life: advance the frame, move inside the margins, and choose
// the next action by weighted chance when the images run out or a margin is met.
#pragma once

#include <stdint.h>

struct pet_state_record;

struct choice_item;
struct choice_item_list;

enum move_result { move_ok = 0, move_end_of_list = 1, move_x_bound = 2, move_y_bound = 3 };

struct step_result {
    int result;  // a move_result
    int32_t dx;
    int32_t dy;
    // With floors: a downward move answered at the ground still sets the pet down on it.
    int32_t landing_dy;
};

struct choice_result {
    int32_t action;  // zero-based
    int32_t facing;
    int32_t index;   // item chosen
};

void pet_tick(pet_state_record *pet);
step_result move_test(pet_state_record *pet, int32_t action, int32_t frame, int32_t facing, int strict);
int room_test(pet_state_record *pet, int32_t action, int32_t facing);
const choice_item_list *choose_list(pet_state_record *pet, int result, int32_t action);
choice_result choose_next(pet_state_record *pet, choice_item *items, int32_t count);
int is_loop(pet_state_record *pet, int32_t action, int32_t facing);
// is_loop over a history of length entries, newest first: 1 when choosing (action, facing)
// completes a cycle that the history already holds twice in a row. Reads no entry at or past
// length, whatever the longest cycle looked for.
int loop_in_history(const int32_t *history, const uint8_t *facings, int length, int32_t action,
                    int32_t facing);
