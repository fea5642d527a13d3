// The move of the pet window and, in mode 0, the backdrop capture that goes with it.
#include "win32/pet_window.h"

#include <stdint.h>
#include <stdlib.h>

#include "behaviour/pet_state.h"
#include "behaviour/settings_values.h"
#include "win32/drawing_surfaces.h"
#include "win32/desktop.h"

void capture_backdrop(HWND window)
{
    if (!backdrop)
        return;
    RECT place;
    if (!GetWindowRect(window, &place))
        return;
    int size = pet_window_size();
    BitBlt(backdrop, 0, 0, size, size, screen_surface, place.left, place.top, SRCCOPY);
}

void capture_backdrop_at_pet(void)
{
    if (!backdrop)
        return;
    int size = pet_window_size();
    BitBlt(backdrop, 0, 0, size, size, screen_surface, pet_screen_x(), pet_screen_y(), SRCCOPY);
}

// Mode 0, with the window still at the old place: the new backdrop is a screen capture,
// but where the old and new rectangles overlap the capture shows the pet itself, so that
// part comes from the old backdrop. Positions are the engine's, the shift is in screen pixels.
static void recapture_backdrop(int old_x, int old_y)
{
    int cell = pet_window_size();
    int64_t scale = cell / frame_cell_size;
    BitBlt(sprite_scratch, 0, 0, cell, cell, backdrop, 0, 0, SRCCOPY);
    BitBlt(backdrop, 0, 0, cell, cell, screen_surface, pet_screen_x(), pet_screen_y(), SRCCOPY);
    // In 64 bits: positions far apart must not wrap into a small move.
    int64_t dx = ((int64_t)window_x - old_x) * scale;
    int64_t dy = ((int64_t)window_y - old_y) * scale;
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
    MoveWindow(window, pet_screen_x(), pet_screen_y(), pet_window_size(), pet_window_size(), TRUE);
}
