// The drawing of one cell of the sprite sheet (program.sheet_surface, win32/program.h), shared
// by the cats' frames and the About box's film, and bitmaps enlarged in blocks. The sheet is
// made with the shared pictures (win32/drawing_surfaces.h).
#pragma once

#include <windows.h>

// The colour that is transparent in a cell: where the cat is not.
static const COLORREF key_colour = RGB(255, 255, 0);

// Copies the cell of a zero-based image into a 42 by 42 target at (0,0), mirrored left to
// right when asked (column k receives the cell's column 41 - k).
void copy_cell(HDC target, int image, int mirrored);

// Draws the cell at (x, y) of target with exactly the key colour transparent. scratch is a
// 42 by 42 colour surface, mask a 42 by 42 monochrome one; target must keep its default
// colours (black text, white background).
void draw_keyed_cell(HDC target, int x, int y, int image, int mirrored, HDC scratch, HDC mask);

// The same at (0, 0) of target, the cell enlarged to size by size, every sprite pixel an
// exact block: cell is a 42 by 42 colour surface, scratch and mask are size by size.
void draw_scaled_keyed_cell(HDC target, int size, int image, int mirrored, HDC cell, HDC scratch,
                            HDC mask);

// A copy of bitmap enlarged scale times, each of its pixels an exact block (the dialogs'
// rule, behaviour/dialog_scale.h), in the screen's format; none when the bitmap cannot be
// read or the memory cannot be had.
HBITMAP enlarged_bitmap(HBITMAP bitmap, int scale);

// The format of 32-bit top-down pixel rows, width by height, without a palette.
BITMAPINFO top_down_format(int width, int height);
