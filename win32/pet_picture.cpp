// A cat's picture: the backdrop it is composed over in mode 0, the frame composed from its
// view, and the paint of its window; the engine's picture calls (behaviour/platform.h).
#include "win32/pet_picture.h"

#include "behaviour/engine.h"
#include "behaviour/settings_values.h"
#include "win32/artwork.h"
#include "win32/pack_pictures.h"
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

// A pack's cat: its cell from the sheet's pictures, enlarged in blocks, over the backdrop
// in mode 0 with the alpha's outside transparent.
static void compose_pack_frame(const cat_record *cat, const pet_view_record &view, HDC target)
{
    int keyed = current_settings.mode == 0;
    if (keyed)
        BitBlt(target, 0, 0, view.width, view.height, cat->backdrop, 0, 0, SRCCOPY);
    draw_pack_cell(cat->pictures, target, 0, 0, view.width, view.height, view.cell,
                   view.mirrored, keyed);
}

void compose_frame(const cat_record *cat, HDC target)
{
    pet_view_record view = pet_view(cat->pet);
    if (cat->pictures) {
        compose_pack_frame(cat, view, target);
        return;
    }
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
    pet_view_record view = pet_view(cat->pet);
    BOOL copied =
        BitBlt(target, 0, 0, view.width, view.height, cat->compose_buffer, 0, 0, SRCCOPY);
    EndPaint(window, &paint);
    if (!copied)
        fatal_warning(window, "Insufficient memory, fail to continue painting");
}

void capture_backdrop_at_pet(cat_record *cat)
{
    if (!cat->backdrop)
        return;
    pet_view_record view = pet_view(cat->pet);
    BitBlt(cat->backdrop, 0, 0, view.width, view.height, program.screen_surface, view.x, view.y,
           SRCCOPY);
}

// A pack's cell need not be square: the overlap of the two squares of its longer side is
// cut to what both windows, width by height, cover; 0 when nothing is left.
static int clip_to_window(backdrop_overlap *keep, int width, int height)
{
    int left = keep->left, top = keep->top;
    int right = keep->left + keep->width, bottom = keep->top + keep->height;
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    if (left < -keep->shift_x) left = -keep->shift_x;
    if (top < -keep->shift_y) top = -keep->shift_y;
    if (right > width) right = width;
    if (bottom > height) bottom = height;
    if (right > width - keep->shift_x) right = width - keep->shift_x;
    if (bottom > height - keep->shift_y) bottom = height - keep->shift_y;
    if (right <= left || bottom <= top)
        return 0;
    keep->left = left;
    keep->top = top;
    keep->width = right - left;
    keep->height = bottom - top;
    return 1;
}

void recapture_backdrop(cat_record *cat, int32_t old_x, int32_t old_y)
{
    pet_view_record view = pet_view(cat->pet);
    int width = view.width, height = view.height;
    BitBlt(cat->sprite_scratch, 0, 0, width, height, cat->backdrop, 0, 0, SRCCOPY);
    BitBlt(cat->backdrop, 0, 0, width, height, program.screen_surface, view.x, view.y, SRCCOPY);
    backdrop_overlap keep;
    int size = width > height ? width : height;
    if (backdrop_shift(old_x, old_y, view.x, view.y, size, &keep) &&
        (width == height || clip_to_window(&keep, width, height)))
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
