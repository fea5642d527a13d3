// A pet pack's folder on Linux: its three files read whole but bounded, nothing outside the
// folder and no link followed; and the three files written, for exporting the built-in cat.
#pragma once

#include <stddef.h>

#include "behaviour/pack.h"

struct pack_folder_bytes {
    pack_files files;  // point into the buffers below
    char *buffers[3];  // owned: pet.ini, script.txt, sheet.png
};

// Reads folder's files into bytes; a file that is missing, a link, not a plain file or over
// its limit is marked so in bytes->files (read_pet_pack names it). 0, with a line in
// messages, when the folder itself cannot be opened.
int read_pack_folder(const char *folder, pack_folder_bytes *bytes, pack_messages *messages);
void free_pack_folder(pack_folder_bytes *bytes);

// Makes folder (its parent must exist) and writes the pack's files into it; 1 on success,
// else 0 with the reason in error.
int write_pack_folder(const char *folder, const written_pack *pack, char *error, size_t error_size);
