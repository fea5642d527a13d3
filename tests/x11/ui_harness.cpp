// A small program that opens one piece of the FLTK interface so that the UI tests can drive
// it with real X input and read what it did on standard output:
//   x11-ui-harness menu X Y                    prints "command: continue|option|about|exit"
//   x11-ui-harness option FILE [Key=value...]  the Option dialog over saved settings with
//                                              those values; saves go to FILE
//   x11-ui-harness about [PACK]                the About box, its pet the built-in cat or
//                                              the pack in folder PACK
//   x11-ui-harness message TEXT [error]        one message box
// Every dialog is asked to open twice; the run ends with "closed" once none is open.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <FL/Fl.H>
#include <FL/x.H>

#include "behaviour/engine.h"
#include "behaviour/random.h"
#include "behaviour/settings_values.h"
#include "tests/x11/ui_fakes.h"
#include "linux_ui/ui.h"

static const char *command_names[] = {"continue", "option", "about", "exit"};

// "Top Margin=700" or "Pet=,pip" sets that key of saved_settings; 0 for an unknown key.
static int set_saved_value(const char *assignment)
{
    const char *equals = strchr(assignment, '=');
    if (!equals)
        return 0;
    for (int k = 0; k < settings_text_key_count; k++) {
        const char *name = settings_text_keys[k].name;
        if (strlen(name) == (size_t)(equals - assignment) &&
            strncmp(name, assignment, equals - assignment) == 0) {
            snprintf(saved_settings.*settings_text_keys[k].field, pet_list_size, "%s", equals + 1);
            return 1;
        }
    }
    for (int k = 0; k < settings_key_count; k++) {
        const char *name = settings_keys[k].name;
        if (strlen(name) == (size_t)(equals - assignment) &&
            strncmp(name, assignment, equals - assignment) == 0) {
            saved_settings.*settings_keys[k].field = atoi(equals + 1);
            return 1;
        }
    }
    return 0;
}

static void run_until_closed(void)
{
    while (ui_option_dialog_open() || ui_about_box_open())
        Fl::wait();
    printf("closed\n");
}

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    setvbuf(stdout, 0, _IONBF, 0);
    fl_open_display();
    set_default_settings(&current_settings);
    saved_settings = current_settings;

    if (strcmp(argv[1], "menu") == 0 && argc == 4) {
        int command = ui_popup_menu(atoi(argv[2]), atoi(argv[3]));
        printf("command: %s\n", command_names[command]);
        return 0;
    }
    // "option-no-floors": as the Wayland program shows it.
    int no_floors = strcmp(argv[1], "option-no-floors") == 0;
    if ((strcmp(argv[1], "option") == 0 || no_floors) && argc >= 3) {
        if (no_floors)
            ui_refuse_walk_on_windows("Wayland shows programs no other window's place");
        fake_save_path = argv[2];
        for (int i = 3; i < argc; i++)
            if (!set_saved_value(argv[i]))
                return 2;
        ui_open_option_dialog();
        ui_open_option_dialog();
        run_until_closed();
        return 0;
    }
    if (strcmp(argv[1], "about") == 0) {
        if (argc > 2)
            use_pack_folder(argv[2]);
        pet_group group;
        if (!start_pet_life(&group))
            return 1;
        ui_open_about_box(group.pets[0]);
        ui_open_about_box(group.pets[0]);
        run_until_closed();
        end_pet_life(&group);
        return 0;
    }
    if (strcmp(argv[1], "message") == 0 && argc >= 3) {
        ui_message(argv[2], argc > 3 && strcmp(argv[3], "error") == 0);
        printf("closed\n");
        return 0;
    }
    return 2;
}
