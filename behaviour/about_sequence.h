// The About box's platform-free part: which sequence plays and where in it the box is, and
// the box's layout, which both programs draw to.
#pragma once

void pick_about_sequence(void);   // a random sequence, from its first image
void advance_about_frame(void);   // the next image, back to the first after the last
int current_about_image(void);    // signed one-based image: negative is drawn mirrored

// One tick of the About box: the next image, unless the first of a sequence has not been
// shown yet, and the film's holes scroll_step rows up, wrapping every hole_pitch rows.
void about_tick(int first_frame_pending);

// The About box's layout, the same on every platform: its size and the film's and logo's
// places in the dialog template's units, which each platform scales to pixels.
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
