// Stand-in for the FLTK menu and dialogs until they land: the menu always answers
// Continue and messages go to standard error.
#include "x11/ui.h"

#include <stdio.h>

int ui_popup_menu(int, int) { return ui_continue; }
void ui_open_option_dialog(void) {}
void ui_open_about_box(void) {}
int ui_option_dialog_open(void) { return 0; }
int ui_about_box_open(void) { return 0; }
void ui_message(const char *text, int error)
{
    fprintf(stderr, "moony-paws: %s%s\n", error ? "error: " : "", text);
}
