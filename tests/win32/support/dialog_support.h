// Helpers of the dialog tests: the dialog templates of this executable, and a file read
// back whole. (Their message loop is pump_until, in support/pump.h.)
#pragma once

#include <windows.h>

#include <string>

// The template of a dialog resource of this executable, or none.
const DLGTEMPLATE *find_dialog_template(int id);

// The bytes of a file, or "(missing)" when it cannot be opened.
std::string read_whole_file(const std::string &path);

// The names in a folder, "." and ".." left out, separated by blanks, in the order the file
// system lists them: for checking that nothing was left behind.
std::string folder_listing(const std::string &folder);
