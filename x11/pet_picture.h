// The pet's frame on the server, shown as the window's background pixmap.
#pragma once

#include <X11/Xlib.h>

// The buffers, image and pictures at the window's size on its visual and depth (alpha 1:
// the visual has alpha and the cat's surroundings are drawn clear); 0 when memory runs out.
int make_pictures(Visual *visual, int depth, int alpha);
void free_pictures(void);
// free_pictures, and the drawing context too: the window is going.
void forget_pictures(void);
// The drawn cell's picture as the window's background; it shows where the window repaints,
// which the caller asks for.
void set_frame_picture(void);
// Mode 0: what the screen shows at the pet's place now, under the frame.
void capture_backdrop(void);
