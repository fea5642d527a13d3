// A cat's picture: its frame composed into a surface and painted into its window, and in
// mode 0 the backdrop it is composed over, the screen beneath the window.
#pragma once

#include <windows.h>

#include "win32/program.h"

// Composes the cat's view (its cell, mirrored or not) into target (the view's size, default
// colours) by the run's mode: over the backdrop with the key colour transparent in mode 0,
// the plain cell otherwise (the window's shape hides the key colour).
void compose_frame(const cat_record *cat, HDC target);

// The paint of the cat's window: the frame composed into its compose buffer, then copied
// to the window in one blit. Once stopped nothing is drawn; a copy that fails is fatal.
void paint_pet(cat_record *cat);

// Mode 0: the backdrop becomes the screen where the view puts the window now, for a window
// still hidden or about to jump there; nothing of the old place is kept. Nothing in the
// modes without a backdrop.
void capture_backdrop_at_pet(cat_record *cat);

// Mode 0, with the window still at the old place (screen pixels): a screen capture at the
// view's place, where the part the old place covered comes from the old backdrop.
void recapture_backdrop(cat_record *cat, int32_t old_x, int32_t old_y);
