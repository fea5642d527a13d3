// Dialogs that fit the work area of their monitor at any DPI: made from their template with
// its font stepped down, a point at a time, while the system would lay them out larger.
#pragma once

#include <windows.h>

// Creates the modeless dialog of template id, owned by owner, as CreateDialogParamA does,
// but with the template's font made smaller until the whole window fits the work area of
// the monitor it opens on (down to a smallest size, where it goes as it is). Its
// WM_INITDIALOG brings, as lparam, the DPI its lengths were fitted to: the monitor's, or in
// proportion below it when the font was stepped down; the pictures follow that one.
HWND create_fitting_dialog(HINSTANCE instance, int id, HWND owner, DLGPROC procedure);

// The point size of template id's font as the last create_fitting_dialog made it, and the
// template's own; 0 for both before any. For tests and screenshots.
void last_dialog_points(int *made, int *template_points);
