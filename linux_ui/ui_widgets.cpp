// The dialogs' DPI and lengths at it, the group box frame they draw around related
// controls, window centring, and the program's icon on their windows.
#include "linux_ui/ui_widgets.h"

#include <stdlib.h>

#include <FL/Fl.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include "behaviour/dialog_scale.h"
#include "behaviour/world.h"
#include "resources/resource_ids.h"
#include "linux_common/artwork.h"
#include "linux_common/xft_dpi.h"

// A window manager's frame around a dialog at 96 DPI, room kept for it: borders and a title
// bar, which some managers draw larger on a scaled desktop.
enum { base_text_size = 12, frame_room_width = 12, frame_room_height = 40 };

int ui_text_size = base_text_size;
static int32_t dialog_dpi = base_dpi;  // Xft.dpi as the last menu or dialog opened

void ui_follow_dpi(void)
{
    dialog_dpi = fl_display ? xft_dpi(fl_display, RootWindow(fl_display, fl_screen)) : base_dpi;
    ui_text_size = ui_length(base_text_size);
}

int32_t ui_dpi(void) { return dialog_dpi; }

int ui_length(int pixels) { return dialog_length(pixels, dialog_dpi); }

void ui_fit_dpi(int base_width, int base_height)
{
    int x = 0, y = 0, w = 0, h = 0;
    Fl::screen_work_area(x, y, w, h);
    dialog_dpi = dialog_fitting_dpi(dialog_dpi, base_width + frame_room_width,
                                    base_height + frame_room_height, w, h);
    ui_text_size = ui_length(base_text_size);
}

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
    int left = x() + ui_length(8);
    fl_color(color());
    fl_rectf(left - 2, y(), text_width + 4, labelsize() + 2);
    fl_color(labelcolor());
    fl_draw(caption, left, y(), text_width, labelsize() + 2, FL_ALIGN_LEFT | FL_ALIGN_INSIDE, 0, 0);
}

void ui_centre_window(Fl_Window *window)
{
    int x = 0, y = 0, w = 0, h = 0;
    Fl::screen_work_area(x, y, w, h);
    // A window manager puts the frame's corner where the window is asked to be (the default
    // gravity): the window and its frame's room centred, never above or left of the area,
    // so that the title bar can be reached.
    int left = x + (w - window->w() - ui_length(frame_room_width)) / 2;
    int top = y + (h - window->h() - ui_length(frame_room_height)) / 2;
    window->position(left > x ? left : x, top > y ? top : y);
}

enum { most_icon_images = 8 };

void ui_use_program_icon(void)
{
    const art_image *images[most_icon_images];
    int count = artwork_icon_images(IDI_MOONY_PAWS, images, most_icon_images);
    const Fl_RGB_Image *icons[most_icon_images];
    unsigned char *pixels[most_icon_images];
    int made = 0;
    for (int i = 0; i < count; i++) {
        size_t size = (size_t)images[i]->width * images[i]->height;
        pixels[made] = (unsigned char *)malloc(size * 4);
        if (!pixels[made])
            continue;  // an icon without one of its sizes is still an icon
        for (size_t p = 0; p < size; p++) {
            uint32_t argb = art_pixel(images[i], p);
            unsigned char *rgba = pixels[made] + p * 4;
            rgba[0] = (unsigned char)(argb >> 16);
            rgba[1] = (unsigned char)(argb >> 8);
            rgba[2] = (unsigned char)argb;
            rgba[3] = (unsigned char)(argb >> 24);
        }
        icons[made] = new Fl_RGB_Image(pixels[made], images[i]->width, images[i]->height, 4);
        made++;
    }
    // FLTK keeps copies of its own.
    if (made)
        Fl_Window::default_icons(icons, made);
    for (int i = 0; i < made; i++) {
        delete icons[i];
        free(pixels[i]);
    }
}
