// The packs a program's cats run: found by the names Pet gives (or the one folder of
// --pack), read through the platform, checked, and kept for the group's life; a pack that
// cannot be used gets one box and its cats run the built-in cat.
#pragma once

#include <stdint.h>

#include "behaviour/engine.h"

struct pet_pack;

// Loads the pack of each of the first cats cats (pet_for_cat on settings' Pet, or the folder
// set by use_pack_folder for all of them) into group, once per distinct name; packs[k] is
// cat k's, none for the built-in cat. A name that is refused, not found or fails its checks
// shows one box and leaves its cats at the built-in cat.
void load_group_packs(pet_group *group, const char *pet_list, int32_t cats,
                      const pet_pack *packs[max_cats]);
// Frees the group's packs (after its pets).
void free_group_packs(pet_group *group);
