// The Option dialog with FLTK: a modeless window that shows saved_settings, checks the
// entries on OK in the same order and with the same messages as the Win32 dialog, then the
// Cats field, and saves every key when a value differs from what is saved (nothing when none
// does), Pet as the Pet and Cat drop-downs left it. The running cats are not touched; the
// values apply at the next start.
#include "linux_ui/ui.h"
#include "linux_ui/ui_toolkit.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Round_Button.H>
#include <FL/x.H>

#include "behaviour/option_rules.h"
#include "behaviour/settings_values.h"
#include "linux_common/pack_list.h"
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
    Fl_Choice *pet;  // the pet of the cat (or cats) the Cat drop-down names
    Fl_Choice *cat;  // "All", then "1" to max_cats
    Fl_Check_Button *switches[3];
    Fl_Check_Button *start_at_login;
    Fl_Check_Button *tray_icon;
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
// The Pet row under it, in the same way; the rows under both are moved down by both.
enum { pet_top_units = 216, pet_row_units = 15, rows_added_units = cats_row_units + pet_row_units };
// The Tray Icon box under Start at login: Walk On Windows, its note, the group and the
// dialog are moved down by its row as well.
enum { tray_top_units = 245 + rows_added_units, tray_row_units = 14,
       below_tray_units = rows_added_units + tray_row_units };

// The Pet drop-down's items: the built-in cat, the packs found, then each name the Pet list
// gives a cat that no pack found has, shown as it is so that OK keeps it. Made as the dialog
// opens; the list the drop-downs edit is saved on OK.
enum { most_pet_items = 1 + pack_list_max + max_cats, pet_label_size = 2 * pack_text_size + 80 };
struct pet_choices {
    pack_list_entry packs[pack_list_max];
    char missing[max_cats][pet_list_size];
    const char *folders[most_pet_items];  // each item's folder name; "" for the built-in cat
    char labels[most_pet_items][pet_label_size];
    Fl_Menu_Item items[most_pet_items + 1];
    int item_count;
    char list[pet_list_size];
};
static pet_choices pets;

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
    {"Stay above the taskbar (use the work area)", 203 + rows_added_units},
    {"Hide while a full-screen program shows", 217 + rows_added_units},
    {"Walk On Windows", 245 + below_tray_units},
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

// A label FLTK shows as it is: '&' would underline the next letter, '@' start a symbol.
static void menu_label(char *label, size_t size, const char *text, const char *folder)
{
    size_t used = 0;
    for (const char *c = text; *c && used + 3 < size; c++) {
        if (*c == '&' || *c == '@')
            label[used++] = *c;
        label[used++] = *c;
    }
    label[used] = 0;
    if (folder) {
        char escaped[pet_label_size];
        menu_label(escaped, sizeof escaped, folder, 0);
        size_t length = strlen(escaped);
        if (used + length + 4 < size)
            snprintf(label + used, size - used, " (%s)", escaped);
    }
}

static int add_pet_item(const char *folder, const char *label_text, const char *bracketed)
{
    if (pets.item_count >= most_pet_items)
        return 0;
    int item = pets.item_count++;
    pets.folders[item] = folder;
    menu_label(pets.labels[item], sizeof pets.labels[item], label_text, bracketed);
    pets.items[item].label(pets.labels[item]);
    pets.items[item].labelsize(ui_text_size);
    return 1;
}

static int pet_item_of(const char *folder)
{
    for (int item = 0; item < pets.item_count; item++)
        if (strcmp(pets.folders[item], folder) == 0)
            return item;
    return -1;
}

// The items for saved_settings' Pet, into pets.
static void make_pet_items(void)
{
    memset(&pets, 0, sizeof pets);
    snprintf(pets.list, sizeof pets.list, "%s", saved_settings.pet);
    add_pet_item("", "Moony (built-in)", 0);
    int32_t found = list_packs(pets.packs, pack_list_max);
    for (int32_t k = 0; k < found; k++) {
        const pack_list_entry *pack = &pets.packs[k];
        // The list is sorted by Name: a Name shared comes with its neighbours.
        int shared = (k > 0 && strcmp(pets.packs[k - 1].name, pack->name) == 0) ||
                     (k + 1 < found && strcmp(pets.packs[k + 1].name, pack->name) == 0);
        add_pet_item(pack->folder, pack->name, shared ? pack->folder : 0);
    }
    int missing = 0;
    for (int32_t cat = 0; cat < max_cats; cat++) {
        char *name = pets.missing[missing];
        pet_for_cat(pets.list, cat, name, pet_list_size);
        if (pet_item_of(name) < 0 && add_pet_item(name, name, 0))
            missing++;
    }
}

// The pet of the cat the Cat drop-down names ("All": the first cat's).
static void show_cat_pet(void)
{
    char name[pet_list_size];
    int32_t cat = dialog.cat->value() > 0 ? dialog.cat->value() - 1 : 0;
    pet_for_cat(pets.list, cat, name, sizeof name);
    int item = pet_item_of(name);
    dialog.pet->value(item >= 0 ? item : 0);
}

static void cat_chosen(Fl_Widget *, void *) { show_cat_pet(); }

// A pet chosen for the cat named, or for every cat under "All".
static void pet_chosen(Fl_Widget *, void *)
{
    int item = dialog.pet->value();
    if (item < 0 || item >= pets.item_count)
        return;
    if (!set_pet_for_cat(pets.list, max_cats, dialog.cat->value() - 1, pets.folders[item]))
        show_cat_pet();  // a list that would not fit: it stays as it was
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
    snprintf(entries.pet, sizeof entries.pet, "%s", pets.list);
    // Left as shown, the file's value stays (as the switches do).
    int tray_checked = dialog.tray_icon->value() != 0;
    if (tray_checked != tray_icon_shown_on(&saved_settings))
        entries.tray_icon = tray_checked;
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
    int extra_units = (no_window_floors ? floors_note_units : 0) + below_tray_units;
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
    make_label("Pet:", 11, pet_top_units + 2, 18, 11);
    dialog.pet = new Fl_Choice(px(30), px(pet_top_units), px(112), px(12));
    dialog.pet->textsize(ui_text_size);
    dialog.pet->menu(pets.items);
    dialog.pet->callback(pet_chosen);
    make_label("Cat:", 148, pet_top_units + 2, 16, 11);
    dialog.cat = new Fl_Choice(px(165), px(pet_top_units), px(40), px(12));
    dialog.cat->textsize(ui_text_size);
    dialog.cat->add("All");
    for (int cat = 1; cat <= max_cats; cat++) {
        char number[4];
        snprintf(number, sizeof number, "%d", cat);
        dialog.cat->add(number);
    }
    dialog.cat->value(0);
    dialog.cat->callback(cat_chosen);
    show_cat_pet();
    // Made top to bottom for Tab: the two switches, Start at login, Tray Icon, then Walk On
    // Windows.
    for (int i = 0; i < 3; i++) {
        if (i == 2) {
            // Not a key of the file: the autostart entry's own state, read as the dialog opens.
            dialog.start_at_login =
                new Fl_Check_Button(px(11), px(231 + rows_added_units), px(200), px(10),
                                    "Start at login");
            dialog.start_at_login->labelsize(ui_text_size);
            dialog.start_at_login->value(start_at_login_shown_on());
            dialog.tray_icon = new Fl_Check_Button(px(11), px(tray_top_units), px(200), px(10),
                                                   "Icon in the notification area (tray)");
            dialog.tray_icon->labelsize(ui_text_size);
            dialog.tray_icon->value(tray_icon_shown_on(&saved_settings));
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
        make_label(no_window_floors, 22, 257 + below_tray_units, 200, 10);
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
    int extra_units = (no_window_floors ? floors_note_units : 0) + below_tray_units;
    ui_fit_dpi(231 * 7 / 4, (264 + extra_units) * 7 / 4);  // px() of the window's size at 96 DPI
    make_pet_items();
    build_dialog();
}

void ui_refuse_walk_on_windows(const char *why) { no_window_floors = why; }

int ui_option_dialog_open(void) { return dialog.window != 0; }
