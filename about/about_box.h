// The About box: the logo and a film strip in which the cat plays a random sequence.
#pragma once

#include <windows.h>

extern int scroll_offset;  // perforation scroll, never reset: a reopened box continues it

void open_about_box(HWND owner);
void pick_about_sequence(void);
void advance_about_frame(void);
int current_about_image(void);
