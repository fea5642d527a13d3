// Helpers of the dialog tests: the program's message loop with its dialog routing, the
// dialog templates of this executable, and a file read back whole.
#pragma once

#include <windows.h>

#include <string>

// The program's message loop (every message offered to the open dialogs first) for up to
// the given time; it returns early once until_gone is no longer a window.
void run_dialog_loop(DWORD milliseconds, HWND until_gone = NULL);

// The template of a dialog resource of this executable, or none.
const DLGTEMPLATE *find_dialog_template(int id);

// The bytes of a file, or "(missing)" when it cannot be opened.
std::string read_whole_file(const std::string &path);
