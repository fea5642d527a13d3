// Pet pack folders through Win32 calls: where the program keeps packs (pets\NAME beside the
// exe), the engine's reading of a pack's three files (behaviour/platform.h), the writing of
// one, and the folders found for the Option dialog's list.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <wchar.h>

#include "behaviour/pack.h"

enum { wide_path_size = 32768 };  // the longest path Windows takes with the \\?\ prefix

// A UTF-8 path as a full wide path that CreateFileW takes at any length (the \\?\ form for
// a drive or a share, forward slashes turned into backslashes); 0 when it is not UTF-8 or
// too long. wide holds wide_path_size characters.
int wide_pack_path(const char *path, wchar_t *wide);

// The folder beside the exe that holds the packs (pets), as UTF-8 in folder; 0 when it
// cannot be told or would not fit.
int pets_folder(char *folder, int32_t size);

// The pack's one file name of file_name (pet.ini, script.txt, sheet.png) in folder, read as
// the engine reads it: not a link, a plain file, at most limit bytes. file->data is a new
// block in *buffer (block_free it), or none.
void read_pack_file(const char *folder, const char *file_name, size_t limit, pack_file *file,
                    char **buffer);

// Writes the three files of pack into folder (made when it is not there); 0 with the reason
// in error when one cannot be written.
int write_pack_files(const char *folder, const written_pack *pack, char *error, size_t size);

// Each folder of the packs folder (pets beside the exe) whose name is a valid Pet name, as
// UTF-8, with the Name its pet.ini gives (empty when none); at most max_count, in the order
// found. Returns the count.
struct found_pack {
    char folder[2 * pack_text_size];
    char name[pack_text_size];
};
int32_t find_pack_folders(found_pack *found, int32_t max_count);
