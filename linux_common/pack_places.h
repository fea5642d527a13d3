// Where the Linux programs find pet packs: $XDG_DATA_HOME/moony-paws/pets/ (by default
// ~/.local/share/moony-paws/pets/), then moony-paws/pets/ in each folder of $XDG_DATA_DIRS
// (by default /usr/local/share and /usr/share, where the package installs its packs).
#pragma once

#include <stdint.h>

// The folders that may hold packs, the user's first, into places (each of place_size bytes);
// returns how many. Relative entries of the variables are ignored, as XDG asks.
int32_t pack_places(char (*places)[4096], int32_t max_places);
