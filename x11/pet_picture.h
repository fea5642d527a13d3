// A cat's frame on the server, shown as its window's background pixmap.
#pragma once

#include "x11/program.h"

// The cat's buffers, image and scratch picture at its window's size on the program's visual
// and depth (clear around the cat on a visual with alpha); 0 when memory runs out.
int make_pictures(x11_cat *cat);
void free_pictures(x11_cat *cat);
// Mode 1's pictures kept for every cat, and the drawing context: the program is ending.
void free_shared_pictures(void);
// The drawn cell's picture as the window's background; it shows where the window repaints,
// which the caller asks for.
void set_frame_picture(x11_cat *cat);
// Mode 0: what the screen shows at the cat's place now, under the frame; with the window
// still at old_x, old_y (screen pixels) the part both places share comes from the old
// backdrop.
void capture_backdrop(x11_cat *cat);
void recapture_backdrop(x11_cat *cat, int32_t old_x, int32_t old_y);
