// Entry of the native X11 program, in the same steps as the Wayland one's: the command line
// and the choice of display server (the Wayland program starts instead where that is the
// one), the display, the engine's cats, a window for each, their events and the one tick,
// then the loop until Exit, and everything let go in the opposite order.
#include <stdio.h>

#include "behaviour/engine.h"
#include "linux_common/backend_choice.h"
#include "linux_common/command_line.h"
#include "linux_common/event_loop.h"
#include "x11/desktop.h"
#include "x11/pet_events.h"
#include "x11/pet_tray.h"
#include "x11/pet_window.h"
#include "x11/program.h"

int main(int argc, char **argv)
{
    int exit_code = 0;
    if (!accept_command_line(argc, argv, &exit_code))
        return exit_code;
    const char *program = program_name(argv[0]);
    if (!choose_x11_backend(argc, argv, program, &exit_code))
        return exit_code;
    if (!open_desktop()) {
        fprintf(stderr, "%s: cannot open the X display\n", program);
        return 1;
    }
    if (!start_pet_life(&x11.group)) {
        close_desktop();
        return 0;
    }
    start_hide_key();
    if (make_cat_windows() > 0) {
        start_pet_events();
        while (!x11.quit)
            loop_wait();
    }
    stop_pet_tray();
    destroy_cat_windows();
    end_pet_life(&x11.group);
    close_desktop();
    return 0;
}
