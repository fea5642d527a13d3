// The Option dialog with FLTK: a modeless window that shows saved_settings, checks the
// entries on OK in the same order and with the same messages as the Win32 dialog, then the
// Cats field (the Desktop group's last), and saves every key when a value differs from what
// is saved (nothing when none does). The running cats are not touched; the values apply at
// the next start.
#include "linux_ui/ui.h"
#include "linux_ui/ui_toolkit.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Round_Button.H>
#include <FL/x.H>

#include "behaviour/option_rules.h"
#include "behaviour/settings_values.h"
#include "linux_common/settings_store.h"
#include "linux_ui/ui_widgets.h"

// The Win32 template's dialog units, scaled to pixels for a 12-pixel font at 96 DPI, and
// in proportion at the desktop's DPI.
static int px(int units) { return ui_length(units * 7 / 4); }

// The open dialog and its controls; none while it is closed.
struct option_controls {
    Fl_Double_Window *window;
    Fl_Round_Button *modes[3];
    Fl_Input *margins[4];
    Fl_Input *speed;
    Fl_Input *scale;
    Fl_Input *cats;
    Fl_Check_Button *switches[3];
    Fl_Check_Button *start_at_login;
};
static option_controls dialog;
// Why Walk On Windows cannot work on this desktop, or none: the box is then shown off and
// disabled with this line under it, and OK keeps the file's value.
static const char *no_window_floors;
// The line's height in dialog units, and what the Desktop group and the dialog gain by it.
enum { floors_note_units = 11 };
// The Cats row, under Scale as the template has it: its field's top, and what the rows
// below it, the group and the dialog are moved down by.
enum { cats_top_units = 201, cats_row_units = 15 };

// The radio buttons and the display modes they stand for, in the order OK reads them: when
// several are checked, the last one wins.
struct mode_button {
    const char *text;
    int top_units;
};
static const mode_button mode_buttons[] = {  // modes 1, 2 and 0 (option_button_modes)
    {"Better, require more memory", 18},
    {"Better, require faster CPU", 31},
    {"Normal, require less resource", 44},
};

// The margin fields in the order OK reads them, with their labels' places on the dialog.
struct margin_field {
    const char *text;
    int top_units;
};
static const margin_field margin_fields[] = {  // as option_margin_fields
    {"Top Margin", 78},
    {"Bottom Margin", 108},
    {"Left Margin", 93},
    {"Right Margin", 123},
};

// The switches of the desktop: checked means 1.
struct switch_box {
    const char *text;
    int top_units;
};
static const switch_box switch_boxes[] = {  // Work Area, Full Screen, Walk On Windows
    {"Stay above the taskbar (use the work area)", 203 + cats_row_units},
    {"Hide while a full-screen program shows", 217 + cats_row_units},
    {"Walk On Windows", 245 + cats_row_units},
};

static void show_number(Fl_Input *field, int32_t value)
{
    char text[16];
    snprintf(text, sizeof text, "%d", (int)value);
    field->value(text);
}

static void fetch_text(Fl_Input *field, char *text)
{
    snprintf(text, option_field_size, "%s", field->value() ? field->value() : "");
}

// Reads and checks every field; on the first failing check the user is told and 0 is
// returned with the dialog left as it is.
static int read_entries(Settings *values)
{
    option_entries entries;
    for (int i = 0; i < 4; i++)
        fetch_text(dialog.margins[i], entries.margins[i]);
    fetch_text(dialog.speed, entries.speed);
    fetch_text(dialog.scale, entries.scale);
    fetch_text(dialog.cats, entries.cats);
    for (int i = 0; i < 3; i++)
        entries.mode_checked[i] = dialog.modes[i]->value() != 0;
    entries.work_area_checked = dialog.switches[0]->value() != 0;
    entries.full_screen_checked = dialog.switches[1]->value() != 0;
    entries.walk_on_windows_checked = no_window_floors ? walk_on_windows_shown_on(&saved_settings)
                                                       : dialog.switches[2]->value() != 0;
    const char *refusal = check_option_entries(&entries, &saved_settings, values,
                                               margins_fit_screen);
    if (refusal)
        ui_message(refusal, 1);
    return refusal == 0;
}

static void close_dialog(void)
{
    if (!dialog.window)
        return;
    dialog.window->hide();
    Fl::delete_widget(dialog.window);
    memset(&dialog, 0, sizeof dialog);
}

static void cancel(Fl_Widget *, void *) { close_dialog(); }

static void accept(Fl_Widget *, void *)
{
    Settings entries;
    if (!read_entries(&entries))
        return;
    const char *failure = accept_option_values(&entries, dialog.start_at_login->value() != 0);
    if (failure) {
        ui_message(failure, 1);
        return;
    }
    close_dialog();
}

static Fl_Input *make_field(int left_units, int top_units, int width_units)
{
    Fl_Input *field = new Fl_Input(px(left_units), px(top_units), px(width_units), px(12));
    field->textsize(ui_text_size);
    return field;
}

static void make_label(const char *text, int left_units, int top_units, int width_units,
                       int height_units)
{
    Fl_Box *label =
        new Fl_Box(px(left_units), px(top_units), px(width_units), px(height_units), text);
    label->labelsize(ui_text_size);
    label->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_TOP | FL_ALIGN_WRAP);
}

static void build_dialog(void)
{
    int extra_units = (no_window_floors ? floors_note_units : 0) + cats_row_units;
    Fl_Double_Window *window =
        new Fl_Double_Window(px(231), px(264 + extra_units), "Moony Paws - Option");
    dialog.window = window;
    // In the template's order, so that OK is the first to take the keyboard focus.
    Fl_Return_Button *ok = new Fl_Return_Button(px(165), px(11), px(50), px(17), "OK");
    ok->labelsize(ui_text_size);
    ok->callback(accept);
    Fl_Button *cancel_button = new Fl_Button(px(165), px(36), px(50), px(17), "Cancel");
    cancel_button->labelsize(ui_text_size);
    cancel_button->callback(cancel);

    new ui_group_frame(px(4), px(4), px(137), px(57), "Display Mode");
    Fl_Group *modes = new Fl_Group(px(5), px(12), px(135), px(48));
    for (int i = 0; i < 3; i++) {
        Fl_Round_Button *button = new Fl_Round_Button(px(11), px(mode_buttons[i].top_units),
                                                      px(120), px(9), mode_buttons[i].text);
        button->type(FL_RADIO_BUTTON);
        button->labelsize(ui_text_size);
        // A mode that is none of the three (only a hand-edited file gives one) checks none.
        button->value(option_button_modes[i] == saved_settings.mode);
        dialog.modes[i] = button;
    }
    modes->end();

    new ui_group_frame(px(4), px(66), px(137), px(76), "Boundary");
    for (int i = 0; i < 4; i++)
        make_label(margin_fields[i].text, 11, margin_fields[i].top_units + 2, 60, 11);
    // Fields made top to bottom, so that Tab walks them down the dialog.
    static const int on_screen[4] = {0, 2, 1, 3};
    for (int row = 0; row < 4; row++) {
        int i = on_screen[row];
        dialog.margins[i] = make_field(81, margin_fields[i].top_units, 31);
        show_number(dialog.margins[i], saved_settings.*option_margin_fields[i]);
    }

    make_label("Speed (ms)", 11, 157, 44, 11);
    dialog.speed = make_field(67, 155, 45);
    show_number(dialog.speed, saved_settings.timer);
    make_label("These changes will apply the next time this program runs", 145, 137, 82, 31);

    new ui_group_frame(px(4), px(174), px(223), px(86 + extra_units), "Desktop");
    make_label("Scale (0 = from the screen's DPI, 1 to 4)", 11, 188, 150, 11);
    dialog.scale = make_field(165, 186, 31);
    show_number(dialog.scale, saved_settings.scale);
    make_label("Cats (1 to 16)", 11, cats_top_units + 2, 150, 11);
    dialog.cats = make_field(165, cats_top_units, 31);
    show_number(dialog.cats, saved_settings.cats);
    // Made top to bottom for Tab: the two switches, Start at login, then Walk On Windows.
    for (int i = 0; i < 3; i++) {
        if (i == 2) {
            // Not a key of the file: the autostart entry's own state, read as the dialog opens.
            dialog.start_at_login =
                new Fl_Check_Button(px(11), px(231 + cats_row_units), px(200), px(10),
                                    "Start at login");
            dialog.start_at_login->labelsize(ui_text_size);
            dialog.start_at_login->value(start_at_login_shown_on());
        }
        Fl_Check_Button *box = new Fl_Check_Button(px(11), px(switch_boxes[i].top_units),
                                                   px(200), px(10), switch_boxes[i].text);
        box->labelsize(ui_text_size);
        box->value(i == 0   ? work_area_shown_on(&saved_settings)
                   : i == 1 ? full_screen_shown_on(&saved_settings)
                            : walk_on_windows_shown_on(&saved_settings));
        dialog.switches[i] = box;
    }
    if (no_window_floors) {
        dialog.switches[2]->value(0);
        dialog.switches[2]->deactivate();
        make_label(no_window_floors, 22, 257 + cats_row_units, 200, 10);
    }

    window->end();
    window->callback(cancel);  // the close box and Escape
    ui_centre_window(window);
    window->show();
}

void ui_open_option_dialog(void)
{
    if (dialog.window)
        return;
    ui_open_toolkit();
    ui_follow_dpi();
    int extra_units = (no_window_floors ? floors_note_units : 0) + cats_row_units;
    ui_fit_dpi(231 * 7 / 4, (264 + extra_units) * 7 / 4);  // px() of the window's size at 96 DPI
    build_dialog();
}

void ui_refuse_walk_on_windows(const char *why) { no_window_floors = why; }

int ui_option_dialog_open(void) { return dialog.window != 0; }
