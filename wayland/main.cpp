// Entry of the Wayland program: the command line, the connection (handing over to the X11
// program where the compositor cannot have the pet), the settings, the engine, the pet's
// surface, then the loop until Exit.
#include <stdio.h>
#include <stdlib.h>

#include "behaviour/command_line.h"
#include "behaviour/pet_life.h"
#include "behaviour/pet_state.h"
#include "behaviour/settings_values.h"
#include "linux_common/backend_choice.h"
#include "wayland/desktop.h"
#include "wayland/desktop_events.h"
#include "wayland/pet_events.h"
#include "wayland/pet_window.h"
#include "linux_common/command_line.h"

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

// Display mode 0 draws over a capture of the screen, which no Wayland client may take.
static void settle_display_mode(const char *program)
{
    if (current_settings.mode != 0)
        return;
    fprintf(stderr, "%s: display mode 0 needs the screen's pixels, which Wayland keeps from "
                    "programs: the cat runs in mode 1 (the settings file keeps 0)\n", program);
    current_settings.mode = 1;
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
    if (!layer_shell || !compositor || !shm || output_count() == 0) {
        const char *reason = layer_shell ? "the compositor shows no output"
                                         : "the compositor has no layer shell (zwlr_layer_shell_v1)";
        close_desktop();
        return hand_over_to_x11(argv, kind, program, reason);
    }
    if (!start_pet_life()) {
        close_desktop();
        return 0;
    }
    settle_display_mode(program);
    start_desktop_watch();
    if (!create_pet_window()) {
        destroy_pet_window();
        free_pet_state();
        close_desktop();
        return 0;
    }
    start_pet_events();
    run_pet_loop();
    destroy_pet_window();
    free_pet_state();
    close_desktop();
    return 0;
}
