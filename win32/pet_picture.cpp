// A cat's picture: the backdrop it is composed over in mode 0, the frame composed from its
// view, and the paint of its window; the engine's picture calls (behaviour/platform.h).
#include "win32/pet_picture.h"

#include "behaviour/engine.h"
#include "behaviour/settings_values.h"
#include "win32/artwork.h"
#include "win32/program.h"

enum { cell = frame_cell_size };

// Above scale 1 the cell is copied whole-pixel into the larger frame: each sprite pixel
// becomes an s by s block, never a blend.
static void compose_scaled_frame(const cat_record *cat, const pet_view_record &view, HDC target)
{
    if (current_settings.mode != 0) {
        copy_cell(cat->unscaled_cell, view.cell, view.mirrored);
        SetStretchBltMode(target, COLORONCOLOR);
        StretchBlt(target, 0, 0, view.size, view.size, cat->unscaled_cell, 0, 0, cell, cell,
                   SRCCOPY);
        return;
    }
    BitBlt(target, 0, 0, view.size, view.size, cat->backdrop, 0, 0, SRCCOPY);
    draw_scaled_keyed_cell(target, view.size, view.cell, view.mirrored, cat->unscaled_cell,
                           cat->sprite_scratch, cat->mask_scratch);
}

void compose_frame(const cat_record *cat, HDC target)
{
    pet_view_record view = pet_view(cat->pet);
    if (view.size != cell) {
        compose_scaled_frame(cat, view, target);
        return;
    }
    if (current_settings.mode != 0) {
        copy_cell(target, view.cell, view.mirrored);
        return;
    }
    BitBlt(target, 0, 0, cell, cell, cat->backdrop, 0, 0, SRCCOPY);
    draw_keyed_cell(target, 0, 0, view.cell, view.mirrored, cat->sprite_scratch,
                    cat->mask_scratch);
}

void paint_pet(cat_record *cat)
{
    HWND window = cat->window;
    if (program.stop_flag) {
        // Validated all the same: an area left invalid would be asked for again and again
        // while the fatal box is up.
        ValidateRect(window, NULL);
        return;
    }
    compose_frame(cat, cat->compose_buffer);
    PAINTSTRUCT paint;
    HDC target = BeginPaint(window, &paint);
    if (!target) {
        fatal_warning(window, "Fail to identify the window for painting");
        return;
    }
    // The frame reaches the window in one blit, never half composed.
    int size = pet_view(cat->pet).size;
    BOOL copied = BitBlt(target, 0, 0, size, size, cat->compose_buffer, 0, 0, SRCCOPY);
    EndPaint(window, &paint);
    if (!copied)
        fatal_warning(window, "Insufficient memory, fail to continue painting");
}

void capture_backdrop_at_pet(cat_record *cat)
{
    if (!cat->backdrop)
        return;
    pet_view_record view = pet_view(cat->pet);
    BitBlt(cat->backdrop, 0, 0, view.size, view.size, program.screen_surface, view.x, view.y,
           SRCCOPY);
}

void recapture_backdrop(cat_record *cat, int32_t old_x, int32_t old_y)
{
    pet_view_record view = pet_view(cat->pet);
    int size = view.size;
    BitBlt(cat->sprite_scratch, 0, 0, size, size, cat->backdrop, 0, 0, SRCCOPY);
    BitBlt(cat->backdrop, 0, 0, size, size, program.screen_surface, view.x, view.y, SRCCOPY);
    backdrop_overlap keep;
    if (backdrop_shift(old_x, old_y, view.x, view.y, size, &keep))
        BitBlt(cat->backdrop, keep.left, keep.top, keep.width, keep.height, cat->sprite_scratch,
               keep.left + keep.shift_x, keep.top + keep.shift_y, SRCCOPY);
}

void platform_capture_backdrop(pet_state_record *pet, int32_t old_x, int32_t old_y)
{
    cat_record *cat = cat_of(pet);
    if (cat && cat->backdrop)
        recapture_backdrop(cat, old_x, old_y);
}

void platform_set_picture(pet_state_record *pet)
{
    cat_record *cat = cat_of(pet);
    if (cat)
        InvalidateRgn(cat->window, NULL, FALSE);
}
