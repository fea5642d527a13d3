// Where the Linux programs find pet packs: $XDG_DATA_HOME/moony-paws/pets/ (by default
// ~/.local/share/moony-paws/pets/), then moony-paws/pets/ in each folder of $XDG_DATA_DIRS
// (by default /usr/local/share and /usr/share, where the package installs its packs).
#pragma once

#include <stdint.h>

// The folders that may hold packs, the user's first, into places (each of place_size bytes);
// returns how many. Relative entries of the variables are ignored, as XDG asks.
int32_t pack_places(char (*places)[4096], int32_t max_places);

// A pack found in the places, for the Option dialog's list: its folder's name (a valid Pet
// name without a comma) and the Name its pet.ini gives (the folder's name when it gives
// none).
struct found_pack {
    char folder[65];
    char name[64];
};

// The packs of every place into packs, at most max_packs, sorted by Name (whatever its
// letters' case) and then folder; a folder name found in two places is the first place's.
// Returns how many.
int32_t list_packs(found_pack *packs, int32_t max_packs);
