// Entry of the native X11 program: the command line, the choice of display server (the
// Wayland program starts instead where that is the one), the display, the settings, the
// engine, the pet window, then the loop until Exit.
#include <stdio.h>

#include "behaviour/pet_life.h"
#include "behaviour/pet_state.h"
#include "behaviour/settings_values.h"
#include "linux_common/backend_choice.h"
#include "linux_common/event_loop.h"
#include "linux_common/command_line.h"
#include "x11/desktop.h"
#include "x11/pet_events.h"
#include "x11/pet_window.h"
#include "linux_common/settings_store.h"

int main(int argc, char **argv)
{
    int exit_code = 0;
    if (!accept_command_line(argc, argv, &exit_code))
        return exit_code;
    if (!choose_x11_backend(argc, argv, program_name(argv[0]), &exit_code))
        return exit_code;
    if (!open_desktop()) {
        fprintf(stderr, "%s: cannot open the X display\n", program_name(argv[0]));
        return 1;
    }
    if (!start_pet_life())
        return 0;
    desktop_monitor = primary_monitor();
    if (!create_pet_window()) {
        destroy_pet_window();
        free_pet_state();
        return 0;
    }
    show_pet_window();
    start_pet_events();
    while (!exit_requested())
        loop_wait();
    destroy_pet_window();
    free_pet_state();
    return 0;
}
