// Composing the current frame, and painting it into the pet window.
#include "win32/pet_picture.h"

#include "behaviour/placement.h"
#include "behaviour/pet_state.h"
#include "behaviour/settings_values.h"
#include "win32/drawing_surfaces.h"
#include "win32/desktop.h"
#include "win32/shell.h"
#include "win32/artwork.h"

enum { cell = frame_cell_size };

// Above scale 1 the cell is copied whole-pixel into the larger frame: each sprite pixel
// becomes an s by s block, never a blend.
static void compose_scaled_frame(HDC target, int size)
{
    if (current_settings.mode != 0) {
        copy_cell(unscaled_cell, pet_state->draw_image, pet_state->draw_mirrored);
        SetStretchBltMode(target, COLORONCOLOR);
        StretchBlt(target, 0, 0, size, size, unscaled_cell, 0, 0, cell, cell, SRCCOPY);
        return;
    }
    BitBlt(target, 0, 0, size, size, backdrop, 0, 0, SRCCOPY);
    draw_scaled_keyed_cell(target, size, pet_state->draw_image, pet_state->draw_mirrored, unscaled_cell, sprite_scratch,
                           mask_scratch);
}

void compose_frame(HDC target)
{
    int size = pet_window_size();
    if (size != cell) {
        compose_scaled_frame(target, size);
        return;
    }
    if (current_settings.mode != 0) {
        copy_cell(target, pet_state->draw_image, pet_state->draw_mirrored);
        return;
    }
    BitBlt(target, 0, 0, cell, cell, backdrop, 0, 0, SRCCOPY);
    draw_keyed_cell(target, 0, 0, pet_state->draw_image, pet_state->draw_mirrored, sprite_scratch, mask_scratch);
}

void paint_pet(HWND window, HDC frame_buffer)
{
    if (stop_flag) {
        // Validated all the same: an area left invalid would be asked for again and again
        // while the fatal box is up.
        ValidateRect(window, NULL);
        return;
    }
    compose_frame(frame_buffer);
    PAINTSTRUCT paint;
    HDC target = BeginPaint(window, &paint);
    if (!target) {
        fatal_warning(window, "Fail to identify the window for painting");
        return;
    }
    // The frame reaches the window in one blit, never half composed.
    int size = pet_window_size();
    BOOL copied = BitBlt(target, 0, 0, size, size, frame_buffer, 0, 0, SRCCOPY);
    EndPaint(window, &paint);
    if (!copied)
        fatal_warning(window, "Insufficient memory, fail to continue painting");
}
