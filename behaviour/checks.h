// The two passes over a loaded script: the dead-lock check, which refuses a script that can
// get stuck at a margin, and the warnings, which point out parts that can never take effect.
#pragma once

#include <stdint.h>

struct pet_state_record;

struct choice_item_list;

// 1 when every list can settle; 0 at the first that cannot, its message in diagnostic.
int check_deadlock(pet_state_record *pet, char *diagnostic);
int list_can_settle(pet_state_record *pet, const choice_item_list *list);

// Shows each finding at once with script_message; never fails.
void check_script_warnings(pet_state_record *pet);
void check_ratio_sum(int32_t action_index, const choice_item_list *list);
int list_names_action(int32_t action_index, const choice_item_list *list);
int list_reaches_action(int32_t action_number, int32_t relation, const choice_item_list *list);
