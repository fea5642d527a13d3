// A pet pack: a character as data. Three files of a folder, read by the program as bytes
// and checked here to the line: pet.ini (its name and the sizes of its art), script.txt (its
// behaviour, behaviour/pack_script.h) and sheet.png (its cells in rows, RGBA; the alpha is
// the silhouette). Nothing in a pack is run. Platform-free: the programs read the files
// (bounded) and hand their bytes in; the built-in cat is written out as a pack here too.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "behaviour/pack_messages.h"
#include "behaviour/pack_script.h"
#include "behaviour/png_reader.h"
#include "behaviour/world.h"

enum {
    pack_min_cell = 16,         // a cell's side in pixels, each way
    pack_max_cell = 256,
    pack_max_cells = 1024,
    pack_ini_max_bytes = 64 * 1024,
    pack_sheet_max_bytes = 64 * 1024 * 1024,
    pack_text_size = 64,        // Name, Author and License, cut to 63 bytes
};

struct pet_pack {
    char name[pack_text_size];
    char author[pack_text_size];
    char license[pack_text_size];
    int32_t cell_width;
    int32_t cell_height;
    int32_t columns;      // cells in a row of the sheet
    int32_t cells;        // cells in use, row by row; image numbers 1..cells
    int32_t paws_row;     // from a cell's top to the row under the cat's paws
    int32_t paws_left;    // the columns holding the paws of every standing pose
    int32_t paws_right;
    pack_script script;
    png_image sheet;
};

// The three files as read: bytes and size of each; a file that is missing has none (a null
// data pointer), one over its limit has too_large set (and need not be read at all), one
// the program would not read (a link, a device) says why in refused.
struct pack_file {
    const char *data;
    size_t size;
    int missing;
    int too_large;
    const char *refused;
};
struct pack_files {
    pack_file ini;
    pack_file script;
    pack_file sheet;
};

// Reads and checks a pack: pet.ini, the script's text, the sheet, then the script through
// the loader and its checks in a 1024 by 768 world, exactly as a pet would start from it.
// Every error and warning goes to messages. 1 when the pack would run (pack filled; release
// it with free_pet_pack), 0 when not (nothing kept).
int read_pet_pack(const pack_files *files, pet_pack *pack, pack_messages *messages);
void free_pet_pack(pet_pack *pack);

// The Name a pet.ini gives (for the Option dialog's list of packs), into name cut to size;
// 0, with name empty, when the file has none or cannot be read.
int pack_display_name(const pack_file *ini, char *name, int32_t size);

// A pack's folder name as Pet= gives it: 1 when it is a plain name (no path separator, no
// "..", not empty, at most 64 bytes of printable characters).
int pack_name_valid(const char *name);

// The built-in cat as a pack's three files (write_pack_script and write_png_rgba); the
// sheet from its RGBA pixels, cells_per_row cells of 42 a row. Each in a new buffer
// (block_free them); 0 when out of memory.
struct written_pack {
    char *ini;
    size_t ini_size;
    char *script;
    size_t script_size;
    uint8_t *sheet;
    size_t sheet_size;
};
int write_builtin_pack(const uint8_t *rgba, int32_t width, int32_t height, written_pack *out);
void free_written_pack(written_pack *out);
