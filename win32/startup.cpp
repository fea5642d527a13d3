// Start-up reads as a list: one call per step, each failing early. Any failure ends the
// program with exit code 0 after its message has been shown.
#include "win32/startup.h"

#include "win32/pet_events.h"
#include "behaviour/pet_life.h"
#include "behaviour/pet_state.h"
#include "behaviour/platform.h"
#include "win32/drawing_surfaces.h"
#include "win32/pet_shape.h"
#include "win32/pet_window.h"
#include "win32/desktop_events.h"
#include "win32/settings_store.h"
#include "win32/desktop.h"
#include "win32/shell.h"
#include "win32/window_floors.h"

int start_up(HINSTANCE instance, int show_command)
{
    module_instance = instance;
    register_pet_window_class();
    read_primary_screen();
    build_settings_path();
    if (!start_pet_life())
        return 0;
    if (!create_pet_window())
        return 0;
    restyle_pet_window();
    place_pet_window();
    if (!load_drag_cursor())
        return 0;
    if (!create_drawing_surfaces(pet_window))
        return 0;
    if (!load_pet_menu())
        return 0;
    if (!prepare_window_shape(pet_window))
        return 0;
    capture_backdrop(pet_window);  // mode 0, before the window shows
    if (!platform_start_timer(pet_state->tick_interval))
        return 0;
    start_full_screen_watch(pet_window);
    start_window_floors(pet_window);
    ShowWindow(pet_window, show_command);
    UpdateWindow(pet_window);
    return 1;
}

int run_message_loop(void)
{
    MSG message;
    int got;
    // -1 only comes from bad arguments; it is not a message to go on with.
    while ((got = GetMessageA(&message, NULL, 0, 0)) > 0) {
        if (route_dialog_message(&message))
            continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return got == 0 ? (int)message.wParam : 0;
}

int run_moony_paws(HINSTANCE instance, int show_command)
{
    if (!start_up(instance, show_command))
        return 0;
    return run_message_loop();
}
