// Helpers of the dialog tests: the dialog templates of this executable, and a file read
// back whole. (Their message loop is pump_until, in support/pump.h.)
#pragma once

#include <windows.h>

#include <string>

// The template of a dialog resource of this executable, or none.
const DLGTEMPLATE *find_dialog_template(int id);

// The bytes of a file, or "(missing)" when it cannot be opened.
std::string read_whole_file(const std::string &path);
