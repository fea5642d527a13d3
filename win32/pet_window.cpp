// The pet window: its class, creation and restyling, and its side of showing a step: in mode
// 0 the backdrop capture, the picture, the shape and the move, as the engine asks for them
// (behaviour/platform.h), and hiding it.
#include "win32/pet_window.h"

#include <stdint.h>
#include <stdlib.h>

#include "behaviour/pet_state.h"
#include "behaviour/placement.h"
#include "behaviour/platform.h"
#include "behaviour/settings_values.h"
#include "win32/drawing_surfaces.h"
#include "resources/resource_ids.h"
#include "win32/desktop.h"
#include "win32/pet_events.h"
#include "win32/pet_shape.h"
#include "win32/shell.h"

static int moved_this_step;  // the step moved the window: its paint comes with the move

void register_pet_window_class(void)
{
    WNDCLASSEXA pet_class = {};
    pet_class.cbSize = sizeof pet_class;
    pet_class.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;  // double clicks open the menu
    pet_class.lpfnWndProc = pet_window_procedure;
    pet_class.hInstance = module_instance;
    pet_class.hIcon = LoadIconA(module_instance, MAKEINTRESOURCEA(IDI_MOONY_PAWS));
    pet_class.hIconSm = LoadIconA(module_instance, MAKEINTRESOURCEA(IDI_MOONY_PAWS));
    pet_class.hCursor = LoadCursorA(module_instance, MAKEINTRESOURCEA(IDC_CAT));
    pet_class.hbrBackground = NULL;  // the window paints every pixel itself
    pet_class.lpszClassName = PET_WINDOW_CLASS;
    RegisterClassExA(&pet_class);  // a class left from an earlier start-up serves as well
}

int create_pet_window(void)
{
    pet_window = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, PET_WINDOW_CLASS, "Moony Paws",
                                 WS_DLGFRAME, CW_USEDEFAULT, CW_USEDEFAULT, pet_window_size(),
                                 pet_window_size(),
                                 NULL, NULL, module_instance, NULL);
    if (pet_window)
        return 1;
    // Without a window every later step would work on the screen or on no window.
    fatal_warning(NULL, "Fail to create the pet window");
    return 0;
}

// Both styles are read before either is written. No caption, no sizing frame, and never a
// taskbar button.
void restyle_pet_window(void)
{
    LONG style = GetWindowLongA(pet_window, GWL_STYLE);
    LONG ex_style = GetWindowLongA(pet_window, GWL_EXSTYLE);
    SetWindowLongA(pet_window, GWL_STYLE, style & ~(WS_CAPTION | WS_THICKFRAME));
    SetWindowLongA(pet_window, GWL_EXSTYLE, ex_style & ~WS_EX_APPWINDOW);
}

// The frame change takes effect while the window stays hidden.
void place_pet_window(void)
{
    SetWindowPos(pet_window, NULL, pet_screen_x(), pet_screen_y(), pet_window_size(),
                 pet_window_size(),
                 SWP_NOZORDER | SWP_FRAMECHANGED | SWP_HIDEWINDOW);
}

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

// Mode 0, with the window still at the old place (old_x, old_y in screen pixels): a screen
// capture at the new place, where the part the old place covered comes from the old backdrop.
static void recapture_backdrop(int32_t old_x, int32_t old_y)
{
    int cell = pet_window_size();
    BitBlt(sprite_scratch, 0, 0, cell, cell, backdrop, 0, 0, SRCCOPY);
    BitBlt(backdrop, 0, 0, cell, cell, screen_surface, pet_screen_x(), pet_screen_y(), SRCCOPY);
    backdrop_overlap keep;
    if (backdrop_shift(old_x, old_y, pet_screen_x(), pet_screen_y(), cell, &keep))
        BitBlt(backdrop, keep.left, keep.top, keep.width, keep.height, sprite_scratch,
               keep.left + keep.shift_x, keep.top + keep.shift_y, SRCCOPY);
}

void move_pet_window(HWND window, int old_x, int old_y, int repaint_if_unmoved)
{
    if (pet_state->x == old_x && pet_state->y == old_y) {
        // Same place, new frame: no capture, repaint at once over the backdrop we have.
        if (repaint_if_unmoved) {
            InvalidateRgn(window, NULL, FALSE);
            UpdateWindow(window);
        }
        return;
    }
    if (current_settings.mode == 0)
        recapture_backdrop(world_to_screen_x(&pet_state->world, old_x),
                           world_to_screen_y(&pet_state->world, old_y));
    InvalidateRgn(window, NULL, FALSE);
    MoveWindow(window, pet_screen_x(), pet_screen_y(), pet_window_size(), pet_window_size(), TRUE);
}

void platform_capture_backdrop(int32_t old_x, int32_t old_y)
{
    if (backdrop)
        recapture_backdrop(old_x, old_y);
}

void platform_set_picture(void) { InvalidateRgn(pet_window, NULL, FALSE); }

void platform_set_shape(void) { apply_shape_region(pet_window); }

// The window is repainted with every move, as the picture under a moved window is not
// carried along in mode 0.
void platform_move_window(void)
{
    moved_this_step = 1;
    InvalidateRgn(pet_window, NULL, FALSE);
    MoveWindow(pet_window, pet_screen_x(), pet_screen_y(), pet_window_size(), pet_window_size(),
               TRUE);
}

// A new frame at the same place is painted at once; a move paints when the system asks.
void platform_present(int picture_changed)
{
    if (picture_changed && !moved_this_step)
        UpdateWindow(pet_window);
    moved_this_step = 0;
}

void platform_hide_window(void) { ShowWindow(pet_window, SW_HIDE); }

void platform_show_window(void) { ShowWindow(pet_window, SW_SHOWNA); }
