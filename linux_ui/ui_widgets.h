// Small pieces the FLTK dialogs share: the desktop's DPI and lengths at it, the Win32-style
// group box, centring, and the program's icon on their windows.
#pragma once

#include <stdint.h>

#include <FL/Fl_Box.H>

// A frame with its caption on the top edge, as a Win32 group box draws it.
class ui_group_frame : public Fl_Box {
public:
    ui_group_frame(int x, int y, int w, int h, const char *caption);
    void draw();
};

// Places a window of the given size in the middle of the work area of the screen the pointer
// is on, its corner never above or left of it.
void ui_centre_window(class Fl_Window *window);

// Reads the desktop's DPI (Xft.dpi) anew; each menu and dialog calls it as it opens, so that
// it follows the desktop's scaling as it is then.
void ui_follow_dpi(void);
int32_t ui_dpi(void);
// After ui_follow_dpi, for a dialog of base_width by base_height at 96 DPI: the DPI it is
// laid out at stepped down until it and a window manager's frame fit the work area of the
// screen the pointer is on (behaviour/dialog_scale).
void ui_fit_dpi(int base_width, int base_height);
// A length laid out at 96 DPI, at the DPI last read: in proportion (behaviour/dialog_scale).
int ui_length(int pixels);

// The dialogs' font size in pixels at the DPI last read: 12 at 96 DPI.
extern int ui_text_size;

// Every FLTK window shown from now on carries the program's icon (_NET_WM_ICON).
void ui_use_program_icon(void);
