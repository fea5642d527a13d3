// The menu, the two modeless dialogs and the message box of the Linux programs, with FLTK:
// the toolkit module's (module.cpp), which the programs reach through its table.
#pragma once

#include "behaviour/engine.h"  // the menu's commands, the About box's film

// The pop-up menu at a root-window point ("&Continue", separator, "&Option", "&About Moony Paws",
// separator, "&Exit"); returns the chosen command, menu_continue when dismissed.
int ui_popup_menu(int root_x, int root_y);
// Ends the menu ui_popup_menu shows as a click outside it would; nothing when none is up.
void ui_close_popup_menu(void);
void ui_open_option_dialog(void);  // at most one open; a second call does nothing
// At most one open, playing pet's film (none: the holes alone); its tick is three halves
// of current_settings.timer (capped).
void ui_open_about_box(pet_state_record *pet);
int ui_option_dialog_open(void);
// From now on the Option dialog shows Walk On Windows off and disabled, with `why` (static
// text) on a line under it; OK keeps the file's value.
void ui_refuse_walk_on_windows(const char *why);
int ui_about_box_open(void);
// A message box captioned "Moony Paws" with one OK button; error 1 for an error icon, 0 warning.
void ui_message(const char *text, int error);
