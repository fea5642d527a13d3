// The pet window's drawing surfaces and frame composition, shared with the About box,
// which draws from the same sprite sheet.
#pragma once

#include <windows.h>

extern HDC sheet_surface;     // holds the sprite sheet (bitmap 103)
extern int sheet_columns;     // sheet width div 42
extern int sheet_rows;        // sheet height div 42
extern HCURSOR drag_cursor;   // cursor 109, shown while the pet is held

int create_drawing_surfaces(HWND window);
void prepare_backdrop(void);
void paint_pet(HWND window);
void move_pet_window(HWND window, int old_x, int old_y, int repaint_if_unmoved);
void release_drawing_surfaces(void);

// Copies the cell of a zero-based image into a 42 by 42 target at (0,0), mirrored left to
// right when asked (column k receives the cell's column 41 - k).
void copy_cell(HDC target, int image, int mirrored);
