// Putting the current frame on the screen: the cell copy (mirrored or not), the mode 0
// composition over the captured backdrop, the paint, and the move with its backdrop patch.
#include <stdint.h>
#include <stdlib.h>

#include "app/shell.h"
#include "behaviour/pet_state.h"
#include "render/drawing.h"
#include "render/drawing_surfaces.h"
#include "settings/settings_values.h"

static const COLORREF key_colour = RGB(255, 255, 0);
enum { cell = frame_cell_size };

void copy_cell(HDC target, int image, int mirrored)
{
    if (sheet_columns <= 0 || image < 0)
        return;
    int column = image % sheet_columns;
    int row = image / sheet_columns;
    if (!mirrored) {
        BitBlt(target, 0, 0, cell, cell, sheet_surface, column * cell, row * cell, SRCCOPY);
        return;
    }
    // A negative source width walks the cell from its right edge: column k gets 41 - k.
    StretchBlt(target, 0, 0, cell, cell, sheet_surface, (column + 1) * cell - 1, row * cell, -cell,
               cell, SRCCOPY);
}

// Mode 0: the cell over the backdrop, with exactly the key colour transparent. Relies on the
// blit rules: colour to monochrome gives 1 where a pixel equals the source's background
// colour; monochrome to colour gives 0 the text colour and 1 the background colour.
static void compose_over_backdrop(void)
{
    BitBlt(compose_buffer, 0, 0, cell, cell, backdrop, 0, 0, SRCCOPY);
    copy_cell(sprite_scratch, draw_image, draw_mirrored);
    SetBkColor(sprite_scratch, key_colour);
    BitBlt(mask_scratch, 0, 0, cell, cell, sprite_scratch, 0, 0, SRCCOPY);
    // Black under the cat (compose_buffer's text colour), the backdrop elsewhere.
    BitBlt(compose_buffer, 0, 0, cell, cell, mask_scratch, 0, 0, SRCAND);
    // The cat on black: 0 bits keep the cell (white text), 1 bits blacken it.
    SetTextColor(sprite_scratch, RGB(255, 255, 255));
    SetBkColor(sprite_scratch, RGB(0, 0, 0));
    BitBlt(sprite_scratch, 0, 0, cell, cell, mask_scratch, 0, 0, SRCAND);
    BitBlt(compose_buffer, 0, 0, cell, cell, sprite_scratch, 0, 0, SRCPAINT);
}

void compose_frame(void)
{
    if (current_settings.mode == 0)
        compose_over_backdrop();
    else
        copy_cell(compose_buffer, draw_image, draw_mirrored);  // the shape hides the key colour
}

void paint_pet(HWND window)
{
    if (stop_flag) {
        // Validated all the same: an area left invalid would be asked for again and again
        // while the fatal box is up.
        ValidateRect(window, NULL);
        return;
    }
    compose_frame();
    PAINTSTRUCT paint;
    HDC target = BeginPaint(window, &paint);
    if (!target) {
        fatal_warning(window, "Fail to identify the window for painting");
        return;
    }
    // The frame reaches the window in one blit, never half composed.
    BOOL copied = BitBlt(target, 0, 0, cell, cell, compose_buffer, 0, 0, SRCCOPY);
    EndPaint(window, &paint);
    if (!copied)
        fatal_warning(window, "Insufficient memory, fail to continue painting");
}

// Mode 0, with the window still at the old place: the new backdrop is a screen capture,
// but where the old and new rectangles overlap the capture shows the pet itself, so that
// part comes from the old backdrop.
static void recapture_backdrop(int old_x, int old_y)
{
    BitBlt(sprite_scratch, 0, 0, cell, cell, backdrop, 0, 0, SRCCOPY);
    BitBlt(backdrop, 0, 0, cell, cell, screen_surface, window_x, window_y, SRCCOPY);
    // In 64 bits: positions far apart must not wrap into a small move.
    int64_t dx = (int64_t)window_x - old_x;
    int64_t dy = (int64_t)window_y - old_y;
    if (llabs(dx) >= cell || llabs(dy) >= cell)
        return;
    int shift_x = (int)dx;
    int shift_y = (int)dy;
    BitBlt(backdrop, shift_x < 0 ? -shift_x : 0, shift_y < 0 ? -shift_y : 0, cell - abs(shift_x),
           cell - abs(shift_y), sprite_scratch, shift_x > 0 ? shift_x : 0, shift_y > 0 ? shift_y : 0,
           SRCCOPY);
}

void move_pet_window(HWND window, int old_x, int old_y, int repaint_if_unmoved)
{
    if (window_x == old_x && window_y == old_y) {
        // Same place, new frame: no capture, repaint at once over the backdrop we have.
        if (repaint_if_unmoved) {
            InvalidateRgn(window, NULL, FALSE);
            UpdateWindow(window);
        }
        return;
    }
    if (current_settings.mode == 0)
        recapture_backdrop(old_x, old_y);
    InvalidateRgn(window, NULL, FALSE);
    MoveWindow(window, window_x, window_y, cell, cell, TRUE);
}
