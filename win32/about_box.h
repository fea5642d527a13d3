// The About box: the logo and a film strip in which the cat plays a random sequence.
#pragma once

#include <windows.h>

struct pet_state_record;

// Opens the box over owner, playing pet's film, unless it is open already.
void open_about_box(HWND owner, pet_state_record *pet);
