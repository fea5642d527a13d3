// The sprite sheet's cells as every program cuts them: how many there are and their side.
#pragma once

enum {
    sheet_image_count = 108,  // frame cells in the sprite sheet
    frame_cell_size = 42,     // the pet window is one cell, 42 by 42
};
