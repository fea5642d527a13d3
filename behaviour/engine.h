// Everything a backend may call or read of the engine, and nothing else: starting the cats,
// the one timer's tick, the pointer, the menu, changes of the world, floors, the About box's
// film and what to show. A pet is a value: every call names the pet it is about, and a
// backend holds pets only as pointers (the record itself is the engine's). The other
// direction, every function a backend defines, is behaviour/platform.h.
#pragma once

#include <stdint.h>

#include "behaviour/about_layout.h"
#include "behaviour/cells.h"
#include "behaviour/settings_values.h"
#include "behaviour/window_stack.h"
#include "behaviour/world.h"

struct pet_state_record;
struct pet_pack;

// The cats of one program, all on one timer.
struct pet_group {
    pet_state_record *pets[max_cats];
    int32_t count;
    int32_t tick_interval;  // the run's Timer, milliseconds
    int32_t covered;        // 1 while a full-screen window hides them
    int32_t hidden;         // 1 while the user has hidden them (the tray, the hide key)
    int32_t unseen;         // 1 while nobody can see them (screen saver, locked, display off)
    pet_pack *packs[max_cats];  // the packs the pets run, each once (none: one that failed)
    int32_t pack_count;
};

// Start-up's rules, in order: the settings file read (read_start_settings) against the
// primary monitor; the world of the primary monitor (its work area with Work Area=1) at the
// scale the Scale setting and its DPI give, where margins that leave no room at that scale
// count as 0 without a box; then Cats pets in it, pet k seeded with the run's seed plus k.
// Each cat runs the pack Pet names for it (or --pack's), or the built-in cat when it names
// none or one that cannot be used (one box for it; the settings file is not changed).
// 0 when the first pet cannot start (its box has been shown); a later one that cannot is
// left out, and group->count says how many live.
int start_pet_life(pet_group *group);
// --pack: the pack in folder runs for every cat instead of those Pet names.
void use_pack_folder(const char *folder);
// Frees every pet and pack; the group is empty afterwards.
void end_pet_life(pet_group *group);
// Leaves out the pets from index on (their windows could not be made), freeing them.
void keep_first_pets(pet_group *group, int32_t count);
// The same after making the pets' windows, shown of them made: when some were left out and
// at least one lives, says so once ("Only N of M cats could be shown.", a warning).
void keep_shown_pets(pet_group *group, int32_t shown);

// The settings file read into current_settings and saved_settings, each missing key at its
// default; margins that do not fit a primary screen of width by height with the 42-pixel
// cell show "Invalid Margin Values !" and count as 0 for this run (the file keeps them).
void read_start_settings(int32_t primary_width, int32_t primary_height);

// The world of a monitor (or its work area) for the run's margins and Scale at a DPI.
int world_for_monitor(const screen_rect *area, int32_t dpi, pet_world *world);

// One tick of the one timer: each pet's behaviour or drag step, then what it changed on the
// screen, pet after pet.
void tick_pets(pet_group *group);

// Hides every pet and pauses the timer while covered (a full-screen window), shows them and
// ticks again when not; a drag in progress ends first. Nothing when the state is the same.
void set_pets_covered(pet_group *group, int covered);
// The same for the user's Hide and Show; the pets show again only when neither holds.
void set_pets_hidden(pet_group *group, int hidden);
// While nobody can see the pets (a screen saver, a locked session, the display off) the timer
// pauses and nothing else changes; they go on where they were.
void set_pets_unseen(pet_group *group, int unseen);
// Every pet back to a start place on the primary monitor (its work area with Work Area=1),
// standing, and shown: for a pet lost on a monitor that was unplugged, or off the screen.
void bring_pets_back(pet_group *group);

// The program's own commands, from its tray icon's menu: Show or Hide every pet, every pet
// back (bring_pets_back), and the Option dialog, the About box and Exit as the first pet's
// menu runs them (Exit ends the program with no pet too). The numbers are the tray's items.
enum group_command {
    group_show_hide = 1,
    group_bring_back = 2,
    group_option = 3,
    group_about = 4,
    group_exit = 5,
};
void run_group_command(pet_group *group, int command);

// The pointer on a pet. Positions are inside the pet's cell in the engine's units
// (logical_pointer). A press while the pet is held is ignored; a move counts while the left
// button is held (the caller checks the button); the release ends the drag, by the button
// going up or by the capture going elsewhere, once per grab.
void grab_pet(pet_state_record *pet, int32_t pointer_x, int32_t pointer_y);
void drag_pet(pet_state_record *pet, int32_t pointer_x, int32_t pointer_y);
void release_pet(pet_state_record *pet);
// An offset inside the pet's window in screen pixels, as the engine's pointer inside the
// cell: rounded towards minus infinity, as a pointer left of the window is outside its cell.
int32_t logical_pointer(const pet_state_record *pet, int32_t screen_offset);

// The menu's commands, in the menu's order, as chosen on a pet's menu.
enum menu_command { menu_continue = 0, menu_option = 1, menu_about = 2, menu_exit = 3 };
void run_menu_command(pet_state_record *pet, int command);

// Makes world the pet's (another monitor, a display or DPI change), keeping its screen place
// as nearly as the new scale and limits allow; the window is remade at a new scale and
// placed.
void settle_in_world(pet_state_record *pet, const pet_world *world);
const pet_world *pet_world_of(const pet_state_record *pet);

// The window tops now (Walk On Windows), the highest window first; copied. A pet standing on
// a window that moved rides with it, its window moved at once (not while it is carried or
// hidden).
void set_pet_floors(pet_state_record *pet, const floor_segment *floors, int count);

// What a backend shows for a pet after a step.
struct pet_view_record {
    int32_t x;         // the window's top-left corner, screen pixels
    int32_t y;
    int32_t size;      // the window's width, screen pixels: the cell's times the scale
    int32_t width;     // the window's width and height: a pack's cells need not be square
    int32_t height;
    int32_t scale;     // one sprite pixel is scale by scale screen pixels
    int32_t cell;      // zero-based sprite cell 0..107
    int32_t mirrored;  // 1: the cell drawn mirrored left to right
    int32_t held;      // 1 while the user carries the pet
};
// With no pet (drawing before start-up, tests): one plain cell at 0, 0, scale 1.
pet_view_record pet_view(const pet_state_record *pet);

// What a pet's cells are drawn from: the built-in cat's artwork, or a pack's sheet.
struct pet_art_record {
    // A pack's sheet, 4 bytes a pixel (red, green, blue, alpha) row by row from the top,
    // alpha below 128 outside the silhouette; pets showing the same sheet share this pointer.
    // None: the built-in cat (the sprites and silhouette bitmaps).
    const uint8_t *rgba;
    int32_t sheet_width;
    int32_t sheet_height;
    int32_t columns;      // cells in a row of the sheet
    int32_t cells;        // cells in use; a view's cell is below this
    int32_t cell_width;   // a cell's size in sprite pixels
    int32_t cell_height;
};
// With no pet: the built-in cat.
pet_art_record pet_art(const pet_state_record *pet);
// Whether the pixel (x, y) of cell (zero-based, not mirrored; x, y inside the cell) of a
// pack's sheet lies inside the silhouette, and its 0x00RRGGBB colour. Outside the sheet: no.
int pack_art_pixel(const pet_art_record *art, int32_t cell, int32_t x, int32_t y, uint32_t *rgb);

// Mode 0 after a move: the backdrop at the new place is a screen capture, but where the old
// and new places overlap the capture shows the pet itself, so that part comes from the old
// backdrop. The old backdrop's pixel (x + shift_x, y + shift_y) is the new one's (x, y);
// returns 0 when the places do not overlap (nothing to keep).
struct backdrop_overlap {
    int32_t shift_x;
    int32_t shift_y;
    int32_t left;    // the part of the new backdrop that comes from the old one
    int32_t top;
    int32_t width;
    int32_t height;
};
int backdrop_shift(int32_t old_x, int32_t old_y, int32_t new_x, int32_t new_y, int32_t size,
                   backdrop_overlap *overlap);

// The About box's film for a pet: a random sequence from its first image; one tick (the next
// image, unless the first of a sequence has not been shown yet, and the film's holes
// scroll_step rows up, wrapping every hole_pitch rows); the image to draw (signed one-based:
// negative is drawn mirrored); the holes' offset, 0..hole_pitch - 1 rows up.
void pick_about_sequence(pet_state_record *pet);
void about_tick(pet_state_record *pet, int first_frame_pending);
int current_about_image(const pet_state_record *pet);
int32_t about_film_scroll(const pet_state_record *pet);

// The backend's record of a pet's window, kept with the pet so that a platform call finds
// it at once; none until set.
void set_pet_host(pet_state_record *pet, void *host);
void *pet_host(const pet_state_record *pet);
