// Start-up reads as a list: one call per step, each failing early. Any failure of the
// first cat ends the program with exit code 0 after its message has been shown; a later cat
// whose window cannot be made is left out, with one box.
#include "win32/startup.h"

#include <stdio.h>

#include "behaviour/engine.h"
#include "behaviour/platform.h"
#include "behaviour/settings_values.h"
#include "win32/desktop.h"
#include "win32/desktop_events.h"
#include "win32/drawing_surfaces.h"
#include "win32/message.h"
#include "win32/pet_events.h"
#include "win32/pet_picture.h"
#include "win32/pet_shape.h"
#include "win32/pet_tray.h"
#include "win32/pet_window.h"
#include "win32/settings_store.h"
#include "win32/program.h"
#include "win32/window_floors.h"

void open_desktop(HINSTANCE instance)
{
    program.instance = instance;
    register_pet_window_class();
    read_primary_screen();
    build_settings_path();
}

// The first cat: its window, then what every cat shares, loaded against that window, then
// its own surfaces and shape. Every failure is reported, and ends the start.
static int create_first_cat(cat_record *cat)
{
    if (!create_pet_window(cat)) {
        // Without a window every later step would work on the screen or on no window.
        fatal_warning(NULL, "Fail to create the pet window");
        return 0;
    }
    restyle_pet_window(cat);
    place_pet_window(cat);
    if (!load_drag_cursor())
        return 0;
    if (!create_shared_pictures(cat->window))
        return 0;
    const char *failure = NULL;
    if (!create_cat_surfaces(cat, &failure)) {
        fatal_warning(NULL, failure);
        return 0;
    }
    if (!load_pet_menu())
        return 0;
    if (!prepare_window_shape(cat))
        return 0;
    capture_backdrop_at_pet(cat);  // mode 0, before the window shows
    return 1;
}

// A later cat: its window, surfaces and shape; nothing is reported here.
static int create_later_cat(cat_record *cat)
{
    if (!create_pet_window(cat))
        return 0;
    restyle_pet_window(cat);
    place_pet_window(cat);
    const char *failure = NULL;
    if (!create_cat_surfaces(cat, &failure) || !prepare_window_shape(cat)) {
        DestroyWindow(cat->window);  // its WM_DESTROY releases what was made
        return 0;
    }
    capture_backdrop_at_pet(cat);
    return 1;
}

int create_cat_windows(void)
{
    pet_group &group = program.group;
    for (int k = 0; k < group.count; k++) {
        program.cats[k] = cat_record();
        program.cats[k].pet = group.pets[k];
        set_pet_host(group.pets[k], &program.cats[k]);
    }
    if (group.count == 0 || !create_first_cat(&program.cats[0]))
        return 0;
    int wanted = group.count;
    for (int k = 1; k < wanted; k++) {
        if (create_later_cat(&program.cats[k]))
            continue;
        keep_shown_pets(&group, k);
        break;
    }
    return !program.stop_flag;
}

int start_pet_events(void)
{
    if (!platform_start_timer(program.group.tick_interval))
        return 0;
    start_full_screen_watch();
    start_window_floors(owner_window());
    return 1;
}

void show_cats(int show_command)
{
    for (int k = 0; k < program.group.count; k++) {
        ShowWindow(program.cats[k].window, show_command);
        UpdateWindow(program.cats[k].window);
    }
}

int start_up(HINSTANCE instance, int show_command)
{
    open_desktop(instance);
    if (!start_pet_life(&program.group))
        return 0;
    if (!create_cat_windows())
        return 0;
    if (!start_pet_events())
        return 0;
    show_cats(show_command);
    start_pet_tray();  // after the cats show: a box about the hide key has them behind it
    return !program.stop_flag;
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

void end_program(void)
{
    destroy_cat_windows();
    end_pet_life(&program.group);
    for (int k = 0; k < max_cats; k++)
        program.cats[k] = cat_record();
}
