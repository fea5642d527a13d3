// Entry of the Wayland program, in the same steps as the X11 one's: the command line and the
// choice of display server, the connection (handing over to the X11 program where the
// compositor cannot have the cats), the engine's cats, a surface for each, their events and
// the one tick, the tray icon and the idle watch, then the loop until Exit, and everything
// let go in the opposite order.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "behaviour/command_line.h"
#include "behaviour/engine.h"
#include "linux_common/backend_choice.h"
#include "linux_common/command_line.h"
#include "wayland/desktop.h"
#include "wayland/pet_events.h"
#include "wayland/pet_window.h"
#include "wayland/program.h"
#include "wayland/tray_icon.h"

// The compositor cannot have the pet: asked for Wayland, the reason and 1; otherwise the
// X11 program in this one's place (it is told --backend x11, so that it does not come back).
static int hand_over_to_x11(char **argv, int kind, const char *program, const char *reason)
{
    if (kind == backend_wayland) {
        fprintf(stderr, "%s: --backend wayland: %s\n", program, reason);
        return 1;
    }
    static const char *const forced_x11[] = {"--backend", "x11", NULL};
    run_backend_program(backend_x11, argv, forced_x11);
    fprintf(stderr, "%s: %s, and the X11 program cannot be started\n", program, reason);
    return 1;
}

int main(int argc, char **argv)
{
    int exit_code = 0;
    if (!accept_command_line(argc, argv, &exit_code))
        return exit_code;
    const char *program = program_name(argv[0]);
    int kind;
    if (!read_backend_choice(argc, argv, program, &kind))
        return exit_bad_arguments;
    const char *name = getenv("WAYLAND_DISPLAY");
    if (kind == backend_x11)
        return hand_over_to_x11(argv, kind, program, "asked for X11");
    if (!name || !name[0])
        return hand_over_to_x11(argv, kind, program, "WAYLAND_DISPLAY is not set");
    if (!open_desktop()) {
        char reason[160];
        snprintf(reason, sizeof reason, "cannot connect to the Wayland display %.100s", name);
        return hand_over_to_x11(argv, kind, program, reason);
    }
    if (!wayland.layer_shell || !wayland.compositor || !wayland.shm || output_count() == 0) {
        const char *reason = wayland.layer_shell
                                 ? "the compositor shows no output"
                                 : "the compositor has no layer shell (zwlr_layer_shell_v1)";
        close_desktop();
        return hand_over_to_x11(argv, kind, program, reason);
    }
    if (!start_pet_life(&wayland.group)) {
        close_desktop();
        return 0;
    }
    if (make_cat_windows() > 0) {
        start_pet_events();
        start_idle_watch();
        start_tray_icon();
        run_pet_loop();
        stop_tray_icon();
        stop_idle_watch();
    }
    destroy_cat_windows();
    end_pet_life(&wayland.group);
    close_desktop();
    return 0;
}
