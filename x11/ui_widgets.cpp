// The group box frame the dialogs draw around related controls, and window centring.
#include "x11/ui_widgets.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

ui_group_frame::ui_group_frame(int x, int y, int w, int h, const char *caption)
    : Fl_Box(x, y, w, h, caption)
{
    box(FL_NO_BOX);
    labelsize(ui_text_size);
}

void ui_group_frame::draw()
{
    // The frame's top edge runs through the middle of the caption's line.
    int line = labelsize() / 2;
    fl_draw_box(FL_ENGRAVED_FRAME, x(), y() + line, w(), h() - line, color());
    const char *caption = label();
    if (!caption || !*caption)
        return;
    fl_font(labelfont(), labelsize());
    int text_width = 0, text_height = 0;
    fl_measure(caption, text_width, text_height, 0);
    int left = x() + 8;
    fl_color(color());
    fl_rectf(left - 2, y(), text_width + 4, labelsize() + 2);
    fl_color(labelcolor());
    fl_draw(caption, left, y(), text_width, labelsize() + 2, FL_ALIGN_LEFT | FL_ALIGN_INSIDE, 0, 0);
}

void ui_centre_window(Fl_Window *window)
{
    int x = 0, y = 0, w = 0, h = 0;
    Fl::screen_xywh(x, y, w, h);
    window->position(x + (w - window->w()) / 2, y + (h - window->h()) / 2);
}
