// The About box: the logo and a film strip in which the cat plays a random sequence.
#pragma once

#include <windows.h>


// Opens the box over owner, unless it is open already.
void open_about_box(HWND owner);
