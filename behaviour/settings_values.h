// The user settings, their two copies, the table of their keys and defaults, and the
// margin rule. Platform-free, so the behaviour engine, the simulator and the program share
// them; the settings file reads and writes through the same table.
#pragma once

#include <stdint.h>

// The longest Pet value kept: a pack name for each cat and the commas between them.
enum { pet_list_size = 16 * 65 };

struct Settings {
    int32_t mode;  // 0 composited, 1 precomputed shapes, 2 shapes per change
    int32_t top_margin;
    int32_t bottom_margin;
    int32_t left_margin;
    int32_t right_margin;
    int32_t timer;  // tick interval in milliseconds
    int32_t scale;        // 0 from the monitor's DPI, 1..4 fixed; anything else counts as 0
    int32_t work_area;    // 1: the monitor's work area (without the taskbar) is the world
    int32_t full_screen;  // 0: stays on top of full-screen programs; else hides while one shows
    int32_t walk_on_windows;  // 1: window tops are floors the cat walks on, falls from and rides
    int32_t cats;             // how many cats live on the desktop, 1..max_cats
    int32_t tray_icon;        // 1: an icon in the notification area (the tray); 0: none; else 1
    char pet[pet_list_size];  // Pet: the packs the cats run (pet_for_cat); empty: the built-in cat
    // Hide Key: the key that hides and shows the cats (behaviour/hide_key.h), as written. As
    // large as Pet so that one table type holds both text keys.
    char hide_key[pet_list_size];
};

extern Settings current_settings;  // what this run uses, fixed after start-up
extern Settings saved_settings;    // mirrors the settings file; the Option dialog edits it

// One key of the settings file: its name, the value it holds and the value it has when the
// file lacks it. The table's order is the order in which the keys are written.
struct settings_key {
    const char *name;
    int32_t Settings::*field;
    int32_t default_value;
};
extern const settings_key settings_keys[];
extern const int settings_key_count;

// The keys whose values are text, kept as read (no longer than the field, cut at a byte
// boundary of the UTF-8 text) and written after the number keys, with the value each has
// when the file lacks it (Pet's is empty).
struct settings_text_key {
    const char *name;
    char (Settings::*field)[pet_list_size];
    const char *default_value;
};
extern const settings_text_key settings_text_keys[];
extern const int settings_text_key_count;

void set_default_settings(Settings *settings);

// Pet holds a pack's folder name for every cat, comma-separated: the k-th name is cat k's
// (counted from 0), and cats past the list's end take its last name, so that one name is
// every cat's. Each name is trimmed of spaces; an empty one is the built-in cat. Writes cat
// index's name into name (cut to size); returns its length.
int32_t pet_for_cat(const char *list, int32_t index, char *name, int32_t size);
// The Option dialog's choice: name (empty: the built-in cat) for cat index of cats, or for
// every cat when index is -1, written into list (of pet_list_size bytes) so that pet_for_cat
// gives every other cat what it gave before; the list is kept as short as that allows.
// 0, with list unchanged, when the result would not fit or name holds a comma.
int set_pet_for_cat(char *list, int32_t cats, int32_t index, const char *name);

// The tick intervals in milliseconds that the Option dialog accepts. A Timer outside them
// can only come from a hand-edited file; the run then uses the default instead.
enum { fastest_timer = 10, slowest_timer = 1000 };
int timer_valid(int32_t timer);

// How many cats one program keeps. A Cats outside 1..max_cats runs one, with no box.
enum { max_cats = 16 };
int cats_valid(int32_t cats);

// The About box's tick interval: three halves of the pet's, kept within 1..INT32_MAX so that
// no timer, however it came about, makes it negative or wraps it.
int32_t about_interval_for(int32_t tick_interval);

// 1 when all four margins are 0 or more and leave room of at least 0 pixels for the
// 42-pixel pet on both axes of a width by height screen.
int margins_fit(int32_t width, int32_t height, int32_t top, int32_t left, int32_t bottom,
                int32_t right);
// The same for a pack's cell of cell_width by cell_height.
int margins_fit_cell(int32_t width, int32_t height, int32_t top, int32_t left, int32_t bottom,
                     int32_t right, int32_t cell_width, int32_t cell_height);

// Start-up's rules for the values just read into current_settings, given whether their
// margins fit the screen: margins that do not all become 0 for this run; saved_settings
// takes the values; a Timer the Option dialog would refuse (negative, 0, text, huge: it would
// freeze the pet or race it) runs at the default while the saved copy keeps the file's
// value, so the dialog shows it and asks for a valid one; Cats out of range runs one cat in
// the same way. Returns 1 when the margins were dropped, for the caller's "Invalid Margin
// Values !" box; a bad Timer or Cats gets no box.
int settle_read_settings(int margins_fit_screen);
