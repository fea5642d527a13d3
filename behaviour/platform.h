// The whole seam between the engine and a platform backend: every function a backend
// defines, and nothing else. The engine calls out only through these; a backend that lacks
// one does not link. A call about one pet names it; the backend finds its window with
// pet_host. Positions and sizes are screen pixels unless a line says otherwise; what to show
// (place, size, cell, mirroring) is read with pet_view (behaviour/engine.h). The native
// tests define a recording stand-in, the simulator quiet ones.
#pragma once

#include <stdint.h>

#include "behaviour/settings_values.h"
#include "behaviour/world.h"

struct pet_state_record;
struct pack_files;
struct pack_messages;

enum message_kind { message_error = 0, message_warning = 1 };

// A modal box captioned "Moony Paws" with one OK button and an error or warning sign, owned
// by the pet window when there is one; returns when the user has dismissed it.
void platform_message(const char *text, int kind);

// Fills settings from the settings file, each key the file lacks at its default; 1 when
// the file was read, 0 when there is none or it cannot be read (defaults everywhere).
int platform_load_settings(Settings *settings);
// Writes every key of settings to the file, all at once or not at all; 1 on success.
int platform_save_settings(const Settings *settings);

// Pet packs (behaviour/pack.h). The folder of the pack called name (a plain folder name,
// already checked): the first of the places this platform keeps packs that holds a folder
// of that name, into folder; 0 when none does or the path would not fit.
int platform_find_pack(const char *name, char *folder, int32_t folder_size);
// The three files of the pack in folder, each read whole but bounded, nothing outside the
// folder and no link followed, into files; *kept owns their bytes until
// platform_free_pack_files (which takes none too). 0, with a line in messages, when the
// folder itself cannot be opened.
int platform_read_pack_files(const char *folder, pack_files *files, void **kept,
                             pack_messages *messages);
void platform_free_pack_files(void *kept);

// The monitors, the primary first; each its work area when work_area is 1 (the monitor
// where it has none). At least one, the whole screen, unless the screen cannot be read (0).
int platform_read_monitors(screen_rect *monitors, int max_count, int work_area);
// The DPI of the monitor at index in the last platform_read_monitors; base_dpi when unknown.
int32_t platform_monitor_dpi(int index);

// The pointer: held by the pet from a grab until the release, and the cursor it shows;
// held 1 shows the drag cursor, remembering the one in use, held 0 puts that one back.
void platform_grab_pointer(pet_state_record *pet);
void platform_release_pointer(pet_state_record *pet);
void platform_show_drag_cursor(pet_state_record *pet, int held);

// Showing a step, in this order, each call only when the step needs it:
// mode 0 after a move: the backdrop becomes the screen under the new place, with the part
// that the old place (old_x, old_y, screen pixels) covered taken from the old backdrop
// (backdrop_shift);
void platform_capture_backdrop(pet_state_record *pet, int32_t old_x, int32_t old_y);
// a new frame, or mode 0 after a move: the window's picture becomes the view's cell;
void platform_set_picture(pet_state_record *pet);
// a new frame in modes 1 and 2: the window's shape becomes the cell's silhouette;
void platform_set_shape(pet_state_record *pet);
// a move: the window goes to the view's place;
void platform_move_window(pet_state_record *pet);
// always last: what the calls above changed reaches the screen.
void platform_present(pet_state_record *pet, int picture_changed);

// A carried pet moved (old_x, old_y in the engine's units): the backend shows the move,
// or, with the pointer over another monitor, takes the pet into that monitor's world.
void platform_drag_moved(pet_state_record *pet, int32_t old_x, int32_t old_y);

// A new world (another monitor, a display or DPI change): after a change of scale the
// window and everything sized by it are made anew (0 when that fails: the failure has been
// reported and the program ends, as at start-up); then the window goes to the view's place
// and size, with a fresh backdrop in mode 0.
int platform_remake_window(pet_state_record *pet);
void platform_place_window(pet_state_record *pet);

// Hiding the pet (a full-screen window covers its monitor) and showing it again.
void platform_hide_window(pet_state_record *pet);
void platform_show_window(pet_state_record *pet);

// The program's one periodic tick, which calls tick_pets for all its pets; 0 when no timer
// can be had.
int platform_start_timer(int32_t milliseconds);
void platform_stop_timer(void);

// Starting with the user's session, as the system itself records it for this program (a
// value of the Run key on Windows, an XDG autostart entry on Linux): 1 when it does; and
// recording it (on 1) or removing the record (on 0), 1 on success.
int platform_starts_at_login(void);
int platform_start_at_login(int on);

// The menu's commands, from the menu of pet: each dialog opens at most once and is modeless
// (the About box plays pet's film); quitting ends the program's loop after every pet window
// is gone.
void platform_open_option_dialog(pet_state_record *pet);
void platform_open_about_box(pet_state_record *pet);
void platform_quit(void);
