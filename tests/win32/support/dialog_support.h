// Helpers of the dialog tests: the dialog templates of this executable, and a file read
// back whole. (Their message loop is pump_until, in support/pump.h.)
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The template of a dialog resource of this executable, or none.
const DLGTEMPLATE *find_dialog_template(int id);

// One control of a dialog template as the resource compiler wrote it.
struct template_control {
    int id;            // -1 for none
    DWORD style, ex_style;
    int x, y, width, height;  // dialog units
    std::string kind;  // the class, "Button", "Edit", "Static" for their atoms too, as written
    std::string text;  // the text, when not given by ordinal
    int text_ordinal;  // a resource id given as the text (a picture's bitmap), else -1
};

// The controls of a template, in template order.
std::vector<template_control> dialog_template_controls(const DLGTEMPLATE *dialog);

// The bytes of a file, or "(missing)" when it cannot be opened.
std::string read_whole_file(const std::string &path);

// The names in a folder, "." and ".." left out, separated by blanks, in the order the file
// system lists them: for checking that nothing was left behind.
std::string folder_listing(const std::string &folder);
