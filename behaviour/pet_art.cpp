// What a pet's cells are drawn from, for the backends: the built-in cat or its pack's sheet.
#include "behaviour/engine.h"
#include "behaviour/pack.h"
#include "behaviour/pet_state.h"

// Without a pet or pack this returns the built-in cat's cell count and size with a null rgba, for
// which pack_art_pixel reports every pixel as clear black.
pet_art_record pet_art(const pet_state_record *pet)
{
    pet_art_record art;
    art.rgba = 0;
    art.sheet_width = 0;
    art.sheet_height = 0;
    art.columns = 0;
    art.cells = sheet_image_count;
    art.cell_width = frame_cell_size;
    art.cell_height = frame_cell_size;
    if (!pet || !pet->pack)
        return art;
    const pet_pack *pack = pet->pack;
    art.rgba = pack->sheet.rgba;
    art.sheet_width = pack->sheet.width;
    art.sheet_height = pack->sheet.height;
    art.columns = pack->columns;
    art.cells = pack->cells;
    art.cell_width = pack->cell_width;
    art.cell_height = pack->cell_height;
    return art;
}

int pack_art_pixel(const pet_art_record *art, int32_t cell, int32_t x, int32_t y, uint32_t *rgb)
{
    *rgb = 0;
    if (!art->rgba || art->columns <= 0 || cell < 0 || cell >= art->cells || x < 0 || y < 0 ||
        x >= art->cell_width || y >= art->cell_height)
        return 0;
    // Cells count from 0, left to right and then down. With 4 columns and 32 by 32 cells, cell 6
    // sits at column 2 and row 1, giving px = 64 + x and py = 32 + y.
    int64_t px = (int64_t)(cell % art->columns) * art->cell_width + x;
    int64_t py = (int64_t)(cell / art->columns) * art->cell_height + y;
    // A cell lying past the sheet's edge reads as empty.
    if (px >= art->sheet_width || py >= art->sheet_height)
        return 0;
    const uint8_t *p = art->rgba + ((size_t)py * (size_t)art->sheet_width + (size_t)px) * 4;
    *rgb = (uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2];
    // The colour comes out as 0xRRGGBB without alpha. An alpha of 128 or more counts as inside the
    // silhouette.
    return p[3] >= 128;
}
