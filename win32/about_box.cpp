// The About box: a modeless dialog that opens at most once, makes its surfaces when it
// opens and releases them when it is destroyed, and on its own timer plays the chosen
// sequence while the film's holes scroll upwards.
#include "win32/about_box.h"

#include <string.h>

#include "win32/about_state.h"
#include "behaviour/about_sequence.h"
#include "behaviour/pet_state.h"
#include "resources/resource_ids.h"
#include "win32/shell.h"

about_box_state about_box;
static int about_open;  // 1 from the box's creation until its destruction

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
    about_box.bitmaps[slot] = LoadBitmapA(module_instance, MAKEINTRESOURCEA(id));
    BITMAP info;
    if (!about_box.bitmaps[slot] || !GetObjectA(about_box.bitmaps[slot], sizeof info, &info))
        return 0;
    *width = info.bmWidth;
    *height = info.bmHeight;
    return 1;
}

static int create_surfaces(HWND dialog)
{
    about_box_state &box = about_box;
    memset(&box, 0, sizeof box);
    HDC window_dc = GetWindowDC(dialog);
    if (!window_dc)
        return creation_failed(dialog, NULL, no_window_text);

    if (!load_bitmap(about_logo, IDB_LOGO, &box.logo_width, &box.logo_height))
        return creation_failed(dialog, window_dc, no_bitmap_image_text);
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
    if (box.bitmaps[about_cat_scratch])
        box.bitmaps[about_film_buffer] =
            CreateCompatibleBitmap(window_dc, box.film_width, box.film_height);
    if (!box.bitmaps[about_film_buffer])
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
    if (!SetTimer(dialog, about_timer, (UINT)pet_state->about_tick_interval, NULL))
        return creation_failed(dialog, window_dc, no_timer_text);
    box.film_x = film_left_units * box.client_width / about_units_wide;
    box.film_y = film_top_units * box.client_height / about_units_high;
    pick_about_sequence();
    box.first_frame_pending = 1;
    ReleaseDC(dialog, window_dc);
    return 1;
}

// 0 lets the default handling validate the window, so that a stopped box is not asked to
// paint again and again while the fatal warning is up.
static INT_PTR paint(HWND dialog)
{
    if (stop_flag)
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
    if (stop_flag)
        return;
    // A sequence's first image stays until a paint has shown it.
    about_tick(about_box.first_frame_pending);
    const about_box_state &box = about_box;
    int x = box.film_x;
    int y = box.film_y;
    invalidate(dialog, x + cat_left, y + cat_top, x + cat_left + frame_cell_size,
               y + cat_top + frame_cell_size);
    invalidate(dialog, x + left_holes_x, y, x + left_holes_x + box.perforation_width,
               y + box.film_height);
    invalidate(dialog, x + right_holes_x, y, x + right_holes_x + box.perforation_width,
               y + box.film_height);
    UpdateWindow(dialog);
}

// The picture control loads bitmap 114 itself, and Wine's static control never frees it: one
// bitmap lost per opening. Taken back from the control, it is the box's alone to release.
static void release_picture(HWND dialog)
{
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char class_name[16] = "";
        GetClassNameA(child, class_name, sizeof class_name);
        if (lstrcmpiA(class_name, "Static") != 0 ||
            (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) != SS_BITMAP)
            continue;
        HGDIOBJ picture = (HGDIOBJ)SendMessageA(child, STM_SETIMAGE, IMAGE_BITMAP, 0);
        if (picture)
            DeleteObject(picture);
    }
}

static INT_PTR CALLBACK about_box_procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        about_open = 1;
        register_dialog(dialog);
        create_surfaces(dialog);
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
        about_open = 0;
        return FALSE;
    }
    return FALSE;
}

void open_about_box(HWND owner)
{
    if (about_open)
        return;
    CreateDialogParamA(module_instance, MAKEINTRESOURCEA(IDD_ABOUT), owner, about_box_procedure, 0);
}
