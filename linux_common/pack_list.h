// The packs the Option dialog offers: every folder of the pack places (pack_places.h) that
// Pet= can name and that holds a pet.ini, with the Name it gives, for its drop-down.
#pragma once

#include <stdint.h>

#include "behaviour/pack.h"

enum {
    pack_list_max = 64,           // packs listed at most, the first by Name
    pack_folder_name_size = 65,   // a folder name Pet= takes (pack_name_valid) and its NUL
};

struct pack_list_entry {
    char folder[pack_folder_name_size];
    char name[pack_text_size];  // pet.ini's Name; the folder name when it gives none
};

// Up to max_entries packs into entries, sorted by Name (then folder); returns how many.
// A folder name found in several places is the first place's, as a pet would load it. A
// name Pet= cannot hold (pack_name_valid, or with a comma) is left out, and so is a folder
// whose pet.ini is missing, a link, not a plain file or too large.
int32_t list_packs(pack_list_entry *entries, int32_t max_entries);
