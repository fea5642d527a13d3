// Program entry: the start-up order, one call per step, each failing early.
#include <windows.h>

#include "behaviour/pet_state.h"
#include "settings/settings_values.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    (void)instance;
    screen_width = GetSystemMetrics(SM_CXSCREEN);
    screen_height = GetSystemMetrics(SM_CYSCREEN);
    cell_width = frame_cell_size;
    cell_height = frame_cell_size;
    set_default_settings(&current_settings);
    saved_settings = current_settings;
    if (!pet_init())
        return 0;
    return 0;
}
