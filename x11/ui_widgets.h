// Small pieces the FLTK dialogs share: dialog units to pixels and the Win32-style group box.
#pragma once

#include <FL/Fl_Box.H>

// A frame with its caption on the top edge, as a Win32 group box draws it.
class ui_group_frame : public Fl_Box {
public:
    ui_group_frame(int x, int y, int w, int h, const char *caption);
    void draw();
};

// Places a window of the given size in the middle of the screen.
void ui_centre_window(class Fl_Window *window);

// The dialogs' font size in pixels.
enum { ui_text_size = 12 };
