// The program's message box: captioned "Moony Paws", an error or warning sign, the text and
// one OK button. It is modal, as a Win32 message box is to its owner, and returns when the
// user has dismissed it; FLTK's loop keeps running meanwhile, so the pet keeps moving. It
// follows the desktop's DPI as the dialogs do. The text also goes to standard error, for a
// program started from a terminal or a log.
#include "linux_ui/ui.h"

#include "linux_ui/ui_toolkit.h"

#include <stdio.h>
#include <string.h>

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include "linux_ui/ui_widgets.h"

enum { text_capacity = 1024 };

// The box's lengths at 96 DPI, in proportion at the desktop's (ui_length).
enum {
    sign_size = 32,
    gap = 12,
    widest_text = 420,
    button_width = 80,
    button_height = 26,
};

// A red disc with a white cross for an error, a yellow triangle with "!" for a warning.
class message_sign : public Fl_Widget {
public:
    message_sign(int x, int y, int error)
        : Fl_Widget(x, y, ui_length(sign_size), ui_length(sign_size)), error(error)
    {
    }
    void draw()
    {
        if (error) {
            int in = ui_length(10), out = ui_length(11);
            fl_color(fl_rgb_color(200, 30, 30));
            fl_pie(x(), y(), w(), h(), 0, 360);
            fl_color(FL_WHITE);
            fl_line_style(FL_SOLID, ui_length(4));
            fl_line(x() + in, y() + in, x() + w() - out, y() + h() - out);
            fl_line(x() + w() - out, y() + in, x() + in, y() + h() - out);
            fl_line_style(0);
            return;
        }
        int edge = ui_length(1), foot = ui_length(2), drop = ui_length(8);
        fl_color(fl_rgb_color(240, 200, 40));
        fl_polygon(x() + w() / 2, y() + edge, x() + w() - edge, y() + h() - foot, x(),
                   y() + h() - foot);
        fl_color(FL_BLACK);
        fl_font(FL_HELVETICA_BOLD, ui_length(18));
        fl_draw("!", x(), y() + drop, w(), h() - drop, FL_ALIGN_CENTER, 0, 0);
    }

private:
    int error;
};

static void dismiss(Fl_Widget *widget, void *) { widget->window()->hide(); }

// FLTK reads "@" in a label as the start of a symbol; doubled it is a plain "@".
static void copy_plain_label(char *label, size_t size, const char *text)
{
    size_t n = 0;
    for (const char *c = text; *c && n + 2 < size; c++) {
        if (*c == '@')
            label[n++] = '@';
        label[n++] = *c;
    }
    label[n] = 0;
}

void ui_message(const char *text, int error)
{
    if (!text)
        text = "";
    fprintf(stderr, "moony-paws: %s\n", text);
    ui_open_toolkit();
    ui_follow_dpi();
    int sign = ui_length(sign_size), space = ui_length(gap);
    int button_w = ui_length(button_width), button_h = ui_length(button_height);

    char label[text_capacity];
    copy_plain_label(label, sizeof label, text);
    fl_font(FL_HELVETICA, ui_text_size);
    int text_width = ui_length(widest_text), text_height = 0;
    fl_measure(label, text_width, text_height, 0);
    // The label is drawn a few pixels in from the box's edges; without room for them the
    // last word would wrap onto a line of its own.
    text_width += 8;
    if (text_height < sign)
        text_height = sign;

    int width = space + sign + space + text_width + space;
    if (width < button_w + 2 * space)
        width = button_w + 2 * space;
    int height = space + text_height + space + button_h + space;

    Fl_Window box(width, height, "Moony Paws");
    new message_sign(space, space, error);
    Fl_Box *words = new Fl_Box(2 * space + sign, space, text_width, text_height);
    words->copy_label(label);
    words->labelsize(ui_text_size);
    words->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
    Fl_Return_Button *ok = new Fl_Return_Button((width - button_w) / 2,
                                                height - space - button_h, button_w, button_h, "OK");
    ok->labelsize(ui_text_size);
    ok->callback(dismiss);
    box.callback(dismiss);  // the close box and Escape
    box.end();
    box.set_modal();
    ui_centre_window(&box);
    box.show();
    while (box.shown())
        Fl::wait();
}
