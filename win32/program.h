// The program's state in two records, as a toolkit hangs a platform record off each window:
// one for the program (the cats' group, the timer's window, the shared pictures, the menu,
// the dialogs) and one for each cat (its window, shape, picture surfaces and backdrop), hung
// off its pet with set_pet_host. Also the services every part uses: fatal and out-of-memory
// reporting, and the open-dialog list for keyboard navigation.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <windows.h>

#include "behaviour/engine.h"
#include "win32/pack_pictures.h"
#include "win32/silhouette.h"

// One cat: its window and everything drawn for it, made at its window's size.
struct cat_record {
    pet_state_record *pet;  // the engine's pet this window shows
    HWND window;            // none until created
    pack_pictures *pictures;  // a pack's cat: its sheet's pictures (program.pack_sheets)
    HRGN current_region;    // last region given to the window; the system owns it
    // The memory surfaces, each holding the bitmap beside it, both released together.
    HDC backdrop;        // mode 0: the screen beneath the window at the last move
    HDC sprite_scratch;  // mode 0: the cell, then the cell on black; the old backdrop
    HDC mask_scratch;    // mode 0: monochrome, 1 where the cell shows the key colour
    HDC compose_buffer;  // the finished frame, copied to the window in one blit
    HDC unscaled_cell;   // the built-in cat above scale 1: the 42 by 42 cell before it is enlarged
    HBITMAP backdrop_bitmap;
    HBITMAP scratch_bitmap;
    HBITMAP mask_bitmap;
    HBITMAP compose_bitmap;
    HBITMAP unscaled_bitmap;
    int moved_this_step;  // the step moved the window: its paint comes with the move
    RECT monitor_rect;    // the full-screen watch: the whole monitor the cat is on
    int monitor_known;
};

// The program: made once, shared by every cat.
struct program_record {
    HINSTANCE instance;  // every resource load and dialog creation uses it
    pet_group group;     // the engine's pets, cat k showing pets[k]
    cat_record cats[max_cats];
    int live_windows;    // cat windows not yet destroyed; the program ends at none
    int stop_flag;       // set by fatal_warning, never cleared: ticks and paints stop
    // The primary monitor's size in screen pixels, the screen the next start checks the
    // settings file's margins against (win32/desktop.h).
    int32_t primary_width;
    int32_t primary_height;
    // The sprite sheet (bitmap 103), shared by every cat and the About box.
    HDC sheet_surface;
    HBITMAP sheet_bitmap;
    int sheet_columns;  // sheet width div 42
    int sheet_rows;
    HDC screen_surface;  // mode 0: the whole display, source of backdrop captures
    // Modes 1 and 2: the silhouette mask, its pixels read once.
    HDC silhouette_surface;
    HBITMAP silhouette_bitmap;
    silhouette_image silhouette;
    // Mode 1: one region per cell as drawn and mirrored, at regions_scale.
    HRGN *regions_as_drawn;
    HRGN *regions_mirrored;
    int region_count;
    int32_t regions_scale;
    // The packs' sheets the cats show, each made once, with their own mode 1 shapes.
    pack_pictures pack_sheets[max_cats];
    int pack_sheet_count;
    HCURSOR drag_cursor;   // cursor 109, shown while a cat is carried
    HCURSOR saved_cursor;  // the one in use at the grab, put back at the release
    HMENU loaded_menu;     // menu 105, destroyed with the last cat window
    HMENU popup_menu;      // its submenu 0, the one every cat shows
    int options_open;      // 1 while the Option dialog exists
    int about_open;        // 1 while the About box exists
};

extern program_record program;

// The window that owns boxes, dialogs and the menu and holds the one timer: the first
// cat's, none before it exists.
HWND owner_window(void);
// The cat hung off pet (set_pet_host); none for a pet without a window, or whose window is
// gone: a platform call for it then does nothing.
cat_record *cat_of(const pet_state_record *pet);
// The cat whose window this is; none for any other window.
cat_record *cat_of_window(HWND window);

// Sets stop_flag, shows text with MB_ICONWARNING, then destroys window (when given and not
// a cat window) and every cat window. Given no window it destroys nothing.
void fatal_warning(HWND window, const char *text);
// Destroys every cat window still there: the program ends with the last one.
void destroy_cat_windows(void);

// A block from the allocation seam, or none after "Out of memory" was shown and the cat
// windows destroyed.
void *alloc_or_quit(size_t size);

void register_dialog(HWND dialog);
void unregister_dialog(HWND dialog);
int route_dialog_message(MSG *message);  // 1 when an open dialog took it
