// The About box: a modeless dialog that opens at most once, makes its surfaces when it
// opens and releases them when it is destroyed, and on its own timer plays the chosen
// sequence while the film's holes scroll upwards. The system lays the dialog out at its
// DPI; its pictures follow by the pet's whole-number scale, each pixel an exact block.
#include "win32/about_box.h"

#include <string.h>

#include "win32/about_state.h"
#include "behaviour/dialog_scale.h"
#include "behaviour/engine.h"
#include "behaviour/settings_values.h"
#include "resources/resource_ids.h"
#include "win32/artwork.h"
#include "win32/desktop.h"
#include "win32/dialog_fit.h"
#include "win32/program.h"

about_box_state about_box;
static pet_state_record *opening_pet;  // the pet open_about_box was given, while it opens

static const UINT_PTR about_timer = 1;

static const char no_window_text[] = "Fail to identify the dialog window";
static const char no_bitmap_image_text[] = "Fail to load bitmap image";
static const char no_bitmap_memory_text[] = "Insufficient memory to create bitmap image";
static const char no_surface_text[] = "Insufficient memory to create memory device";
static const char no_timer_text[] = "Too many clocks or timers! Fail to set timer";
static const char no_paint_text[] = "Fail to identify the dialog window for painting";

// Every handle is none until made, so that this releases exactly what exists, also after
// a creation that failed half-way. A surface goes before the bitmap it holds.
static void release_surfaces(void)
{
    for (HDC surface : about_box.surfaces)
        if (surface)
            DeleteDC(surface);
    for (HBITMAP bitmap : about_box.bitmaps)
        if (bitmap)
            DeleteObject(bitmap);
    if (about_box.enlarged_film)
        DeleteDC(about_box.enlarged_film);
    if (about_box.enlarged_film_bitmap)
        DeleteObject(about_box.enlarged_film_bitmap);
    memset(&about_box, 0, sizeof about_box);
}

// The warning ends the program: it destroys the dialog, whose destruction releases what
// had been made. The window's device context goes back first.
static int creation_failed(HWND dialog, HDC window_dc, const char *text)
{
    if (window_dc)
        ReleaseDC(dialog, window_dc);
    fatal_warning(dialog, text);
    return 0;
}

// Kept in its slot at once, so that a bitmap whose size cannot be read is still released.
static int load_bitmap(int slot, int id, int *width, int *height)
{
    about_box.bitmaps[slot] = LoadBitmapA(program.instance, MAKEINTRESOURCEA(id));
    BITMAP info;
    if (!about_box.bitmaps[slot] || !GetObjectA(about_box.bitmaps[slot], sizeof info, &info))
        return 0;
    *width = info.bmWidth;
    *height = info.bmHeight;
    return 1;
}

// A 32-bit top-down DIB section of the given size, its pixels in *pixels.
static HBITMAP pixel_section(HDC reference, int width, int height, unsigned char **pixels)
{
    BITMAPINFO format = top_down_format(width, height);
    void *bits = NULL;
    HBITMAP section = CreateDIBSection(reference, &format, DIB_RGB_COLORS, &bits, NULL, 0);
    *pixels = (unsigned char *)bits;
    return section;
}

// The film buffer: as the screen's bitmaps at scale 1; above it a DIB section and the
// enlarged one beside it, with its surface.
static int create_film_buffers(HDC window_dc)
{
    about_box_state &box = about_box;
    if (box.scale == 1) {
        box.bitmaps[about_film_buffer] =
            CreateCompatibleBitmap(window_dc, box.film_width, box.film_height);
        return box.bitmaps[about_film_buffer] != NULL;
    }
    box.bitmaps[about_film_buffer] =
        pixel_section(window_dc, box.film_width, box.film_height, &box.film_pixels);
    box.enlarged_film_bitmap =
        pixel_section(window_dc, box.film_width * box.scale, box.film_height * box.scale,
                      &box.enlarged_film_pixels);
    if (!box.bitmaps[about_film_buffer] || !box.enlarged_film_bitmap)
        return 0;
    box.enlarged_film = CreateCompatibleDC(window_dc);
    if (!box.enlarged_film)
        return 0;
    SelectObject(box.enlarged_film, box.enlarged_film_bitmap);
    return 1;
}

// Above scale 1 the logo becomes its enlargement, in the same slot.
static int enlarge_logo(void)
{
    about_box_state &box = about_box;
    if (box.scale == 1)
        return 1;
    HBITMAP enlarged = enlarged_bitmap(box.bitmaps[about_logo], box.scale);
    if (!enlarged)
        return 0;
    DeleteObject(box.bitmaps[about_logo]);
    box.bitmaps[about_logo] = enlarged;
    box.logo_width *= box.scale;
    box.logo_height *= box.scale;
    return 1;
}

// The dialog's picture control, the static that shows bitmap 114; none if it has none.
static HWND picture_control(HWND dialog)
{
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char class_name[16] = "";
        GetClassNameA(child, class_name, sizeof class_name);
        if (lstrcmpiA(class_name, "Static") == 0 &&
            (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP)
            return child;
    }
    return NULL;
}

// Above scale 1 the picture control is given the portrait's enlargement; it sizes itself to
// it, at the place the template gives. The bitmap it loaded goes at once.
static int enlarge_portrait(HWND dialog)
{
    HWND control = picture_control(dialog);
    if (about_box.scale == 1 || !control)
        return 1;
    HBITMAP loaded = (HBITMAP)SendMessageA(control, STM_GETIMAGE, IMAGE_BITMAP, 0);
    HBITMAP enlarged = enlarged_bitmap(loaded, about_box.scale);
    if (!enlarged)
        return 0;
    HGDIOBJ replaced = (HGDIOBJ)SendMessageA(control, STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)enlarged);
    if (replaced)
        DeleteObject(replaced);
    return 1;
}

// fitted_dpi: the DPI the box's lengths were laid out for, below the monitor's when its
// font was stepped down to fit; the pictures take their scale from it, to keep their places.
static int create_surfaces(HWND dialog, int32_t fitted_dpi)
{
    about_box_state &box = about_box;
    memset(&box, 0, sizeof box);
    box.pet = opening_pet;
    box.scale = dialog_picture_scale(fitted_dpi > 0 ? fitted_dpi : window_dpi(dialog));
    HDC window_dc = GetWindowDC(dialog);
    if (!window_dc)
        return creation_failed(dialog, NULL, no_window_text);

    if (!load_bitmap(about_logo, IDB_LOGO, &box.logo_width, &box.logo_height))
        return creation_failed(dialog, window_dc, no_bitmap_image_text);
    if (!enlarge_logo())
        return creation_failed(dialog, window_dc, no_bitmap_memory_text);
    box.bitmaps[about_logo_mask] = CreateBitmap(box.logo_width, box.logo_height, 1, 1, NULL);
    if (!box.bitmaps[about_logo_mask])
        return creation_failed(dialog, window_dc, no_bitmap_memory_text);
    if (!load_bitmap(about_film, IDB_FILM_FRAME, &box.film_width, &box.film_height) ||
        !load_bitmap(about_perforation, IDB_PERFORATION, &box.perforation_width,
                     &box.perforation_height))
        return creation_failed(dialog, window_dc, no_bitmap_image_text);

    box.bitmaps[about_cat_mask] = CreateBitmap(frame_cell_size, frame_cell_size, 1, 1, NULL);
    if (box.bitmaps[about_cat_mask])
        box.bitmaps[about_cat_scratch] =
            CreateCompatibleBitmap(window_dc, frame_cell_size, frame_cell_size);
    if (!box.bitmaps[about_cat_scratch] || !create_film_buffers(window_dc) ||
        !enlarge_portrait(dialog))
        return creation_failed(dialog, window_dc, no_bitmap_memory_text);

    for (int i = 0; i < about_surface_count; i++) {
        box.surfaces[i] = CreateCompatibleDC(window_dc);
        if (!box.surfaces[i])
            return creation_failed(dialog, window_dc, no_surface_text);
    }
    for (int i = 0; i < about_surface_count; i++)
        SelectObject(box.surfaces[i], box.bitmaps[i]);

    RECT client;
    GetClientRect(dialog, &client);
    box.client_width = client.right;
    box.client_height = client.bottom;
    if (!SetTimer(dialog, about_timer, (UINT)about_interval_for(current_settings.timer), NULL))
        return creation_failed(dialog, window_dc, no_timer_text);
    box.film_x = film_left_units * box.client_width / about_units_wide;
    box.film_y = film_top_units * box.client_height / about_units_high;
    pick_about_sequence(box.pet);
    box.first_frame_pending = 1;
    ReleaseDC(dialog, window_dc);
    return 1;
}

// 0 lets the default handling validate the window, so that a stopped box is not asked to
// paint again and again while the fatal warning is up.
static INT_PTR paint(HWND dialog)
{
    if (program.stop_flag)
        return FALSE;
    about_box.first_frame_pending = 0;
    PAINTSTRUCT paint;
    HDC target = BeginPaint(dialog, &paint);
    if (!target) {
        fatal_warning(dialog, no_paint_text);
        return TRUE;
    }
    draw_about_contents(target);
    EndPaint(dialog, &paint);
    return TRUE;
}

static void invalidate(HWND dialog, int left, int top, int right, int bottom)
{
    RECT area = {left, top, right, bottom};
    InvalidateRect(dialog, &area, FALSE);
}

static void tick(HWND dialog)
{
    if (program.stop_flag)
        return;
    // A sequence's first image stays until a paint has shown it.
    about_tick(about_box.pet, about_box.first_frame_pending);
    const about_box_state &box = about_box;
    int x = box.film_x;
    int y = box.film_y;
    int s = box.scale;
    invalidate(dialog, x + cat_left * s, y + cat_top * s, x + (cat_left + frame_cell_size) * s,
               y + (cat_top + frame_cell_size) * s);
    invalidate(dialog, x + left_holes_x * s, y, x + (left_holes_x + box.perforation_width) * s,
               y + box.film_height * s);
    invalidate(dialog, x + right_holes_x * s, y, x + (right_holes_x + box.perforation_width) * s,
               y + box.film_height * s);
    UpdateWindow(dialog);
}

// The picture control loads bitmap 114 itself, and Wine's static control never frees it: one
// bitmap lost per opening. Taken back from the control, it is the box's alone to release.
static void release_picture(HWND dialog)
{
    HWND control = picture_control(dialog);
    if (!control)
        return;
    HGDIOBJ picture = (HGDIOBJ)SendMessageA(control, STM_SETIMAGE, IMAGE_BITMAP, 0);
    if (picture)
        DeleteObject(picture);
}

static INT_PTR CALLBACK about_box_procedure(HWND dialog, UINT message, WPARAM wparam,
                                            LPARAM lparam)
{
    switch (message) {
    case WM_INITDIALOG:
        program.about_open = 1;
        register_dialog(dialog);
        create_surfaces(dialog, (int32_t)lparam);
        return TRUE;
    case WM_PAINT:
        return paint(dialog);
    case WM_TIMER:
        tick(dialog);
        return TRUE;
    case WM_COMMAND:
        // Only the plain commands: a notification code in the upper half closes nothing.
        if (wparam != IDOK && wparam != IDCANCEL)
            return FALSE;
        DestroyWindow(dialog);
        return TRUE;
    case WM_DESTROY:
        // Also when a fatal warning destroys the box: the list keeps no dead dialog.
        KillTimer(dialog, about_timer);
        release_surfaces();
        release_picture(dialog);
        unregister_dialog(dialog);
        program.about_open = 0;
        return FALSE;
    }
    return FALSE;
}

void open_about_box(HWND owner, pet_state_record *pet)
{
    if (program.about_open || !pet)
        return;
    opening_pet = pet;
    create_fitting_dialog(program.instance, IDD_ABOUT, owner, about_box_procedure);
}
