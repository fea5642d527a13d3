// A cat's window: the class, creation and restyling, and its side of showing a step: the
// move and the present, as the engine asks for them (behaviour/platform.h), and hiding it.
#include "win32/pet_window.h"

#include <stdint.h>
#include <stdlib.h>

#include "behaviour/engine.h"
#include "behaviour/platform.h"
#include "behaviour/settings_values.h"
#include "resources/resource_ids.h"
#include "win32/pet_events.h"
#include "win32/pet_picture.h"
#include "win32/program.h"

void register_pet_window_class(void)
{
    WNDCLASSEXA pet_class = {};
    pet_class.cbSize = sizeof pet_class;
    pet_class.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;  // double clicks open the menu
    pet_class.lpfnWndProc = pet_window_procedure;
    pet_class.hInstance = program.instance;
    pet_class.hIcon = LoadIconA(program.instance, MAKEINTRESOURCEA(IDI_MOONY_PAWS));
    pet_class.hIconSm = LoadIconA(program.instance, MAKEINTRESOURCEA(IDI_MOONY_PAWS));
    pet_class.hCursor = LoadCursorA(program.instance, MAKEINTRESOURCEA(IDC_CAT));
    pet_class.hbrBackground = NULL;  // the window paints every pixel itself
    pet_class.lpszClassName = PET_WINDOW_CLASS;
    RegisterClassExA(&pet_class);  // a class left from an earlier start-up serves as well
}

int create_pet_window(cat_record *cat)
{
    pet_view_record view = pet_view(cat->pet);
    cat->window = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, PET_WINDOW_CLASS,
                                  "Moony Paws", WS_DLGFRAME, CW_USEDEFAULT, CW_USEDEFAULT,
                                  view.width, view.height, NULL, NULL, program.instance, NULL);
    if (!cat->window)
        return 0;
    program.live_windows++;
    return 1;
}

// Both styles are read before either is written. No caption, no sizing frame, and never a
// taskbar button.
void restyle_pet_window(cat_record *cat)
{
    LONG style = GetWindowLongA(cat->window, GWL_STYLE);
    LONG ex_style = GetWindowLongA(cat->window, GWL_EXSTYLE);
    SetWindowLongA(cat->window, GWL_STYLE, style & ~(WS_CAPTION | WS_THICKFRAME));
    SetWindowLongA(cat->window, GWL_EXSTYLE, ex_style & ~WS_EX_APPWINDOW);
}

// The frame change takes effect while the window stays hidden.
void place_pet_window(cat_record *cat)
{
    pet_view_record view = pet_view(cat->pet);
    SetWindowPos(cat->window, NULL, view.x, view.y, view.width, view.height,
                 SWP_NOZORDER | SWP_FRAMECHANGED | SWP_HIDEWINDOW);
}

void move_pet_window(cat_record *cat, int old_x, int old_y, int repaint_if_unmoved)
{
    pet_view_record view = pet_view(cat->pet);
    const pet_world *world = pet_world_of(cat->pet);
    int32_t old_screen_x = world_to_screen_x(world, old_x);
    int32_t old_screen_y = world_to_screen_y(world, old_y);
    if (view.x == old_screen_x && view.y == old_screen_y) {
        // Same place, new frame: no capture, repaint at once over the backdrop we have.
        if (repaint_if_unmoved) {
            InvalidateRgn(cat->window, NULL, FALSE);
            UpdateWindow(cat->window);
        }
        return;
    }
    if (current_settings.mode == 0)
        recapture_backdrop(cat, old_screen_x, old_screen_y);
    InvalidateRgn(cat->window, NULL, FALSE);
    MoveWindow(cat->window, view.x, view.y, view.width, view.height, TRUE);
}

// The window is repainted with every move, as the picture under a moved window is not
// carried along in mode 0.
void platform_move_window(pet_state_record *pet)
{
    cat_record *cat = cat_of(pet);
    if (!cat)
        return;
    pet_view_record view = pet_view(pet);
    cat->moved_this_step = 1;
    InvalidateRgn(cat->window, NULL, FALSE);
    MoveWindow(cat->window, view.x, view.y, view.width, view.height, TRUE);
}

// A new frame at the same place is painted at once; a move paints when the system asks.
void platform_present(pet_state_record *pet, int picture_changed)
{
    cat_record *cat = cat_of(pet);
    if (!cat)
        return;
    if (picture_changed && !cat->moved_this_step)
        UpdateWindow(cat->window);
    cat->moved_this_step = 0;
}

void platform_hide_window(pet_state_record *pet)
{
    cat_record *cat = cat_of(pet);
    if (cat)
        ShowWindow(cat->window, SW_HIDE);
}

void platform_show_window(pet_state_record *pet)
{
    cat_record *cat = cat_of(pet);
    if (cat)
        ShowWindow(cat->window, SW_SHOWNA);
}
