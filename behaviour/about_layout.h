// The About box's layout, the same on every platform: its size and the film's and logo's
// places in the dialog template's units, which each platform scales to pixels.
#pragma once

enum {
    about_units_wide = 220,
    about_units_high = 150,
    film_left_units = 168,
    film_top_units = 58,
    logo_top_units = 8,
};

// Places inside the film frame, in pixels.
enum {
    cat_left = 14,
    cat_top = 11,
    left_holes_x = 2,
    right_holes_x = 61,
    hole_pitch = 10,   // from one hole to the next down a column
    scroll_step = 2,   // how far the holes move up per tick
};
