// The pets' life over the platform seam: start-up, ticks and their window calls, the
// full-screen toggle, floors and the menu. Written once here so that every backend does the
// same; the only file of the engine besides the drag that calls the platform.
#include "behaviour/pet_life.h"

#include <stdio.h>

#include "behaviour/drag.h"
#include "behaviour/floors.h"
#include "behaviour/pack.h"
#include "behaviour/pet_packs.h"
#include "behaviour/pet_state.h"
#include "behaviour/placement.h"
#include "behaviour/platform.h"
#include "behaviour/settings_values.h"

int world_for_monitor(const screen_rect *area, int32_t dpi, pet_world *world)
{
    screen_margins margins;
    margins.top = current_settings.top_margin;
    margins.left = current_settings.left_margin;
    margins.bottom = current_settings.bottom_margin;
    margins.right = current_settings.right_margin;
    return make_world(area, &margins, scale_from_dpi(current_settings.scale, dpi), frame_cell_size,
                      world);
}

void read_start_settings(int32_t primary_width, int32_t primary_height)
{
    set_default_settings(&current_settings);
    platform_load_settings(&current_settings);
    int fits = margins_fit(primary_width, primary_height, current_settings.top_margin,
                           current_settings.left_margin, current_settings.bottom_margin,
                           current_settings.right_margin);
    // The run goes on without margins; the file keeps its values until the Option dialog
    // writes it.
    if (settle_read_settings(fits))
        platform_message("Invalid Margin Values !", message_error);
}

// Whether the run's margins leave room for every pack's cell on the primary screen (the
// built-in cell's room was checked as the settings were read).
static int packs_fit_margins(const pet_pack *const *packs, int32_t cats, int32_t width,
                             int32_t height)
{
    for (int32_t k = 0; k < cats; k++)
        if (packs[k] && !margins_fit_cell(width, height, current_settings.top_margin,
                                          current_settings.left_margin,
                                          current_settings.bottom_margin,
                                          current_settings.right_margin, packs[k]->cell_width,
                                          packs[k]->cell_height))
            return 0;
    return 1;
}

int start_pet_life(pet_group *group)
{
    *group = pet_group();
    screen_rect monitors[max_monitors];
    int count = platform_read_monitors(monitors, max_monitors, 0);
    screen_rect primary = {0, 0, 0, 0};
    if (count > 0)
        primary = monitors[0];
    read_start_settings(primary.width, primary.height);

    if (current_settings.work_area == 1)
        count = platform_read_monitors(monitors, max_monitors, 1);
    pet_world world = pet_world();
    if (count <= 0 || !world_for_monitor(&monitors[0], platform_monitor_dpi(0), &world)) {
        // No monitor to read: the primary screen as it was read, at scale 1.
        screen_margins none = {0, 0, 0, 0};
        make_world(&primary, &none, 1, frame_cell_size, &world);
    }
    group->tick_interval = current_settings.timer;
    int32_t cats = cats_valid(current_settings.cats) ? current_settings.cats : 1;
    const pet_pack *packs[max_cats];
    load_group_packs(group, current_settings.pet, cats, packs);
    if (!packs_fit_margins(packs, cats, primary.width, primary.height)) {
        // As for the built-in cell: this run goes on without margins, the file keeps them.
        current_settings.top_margin = current_settings.bottom_margin = 0;
        current_settings.left_margin = current_settings.right_margin = 0;
        platform_message("Invalid Margin Values !", message_error);
        if (count > 0)
            world_for_monitor(&monitors[0], platform_monitor_dpi(0), &world);
    }
    for (int32_t k = 0; k < cats; k++) {
        pet_state_record *pet = pet_start_pack(&world, &current_settings, k, packs[k]);
        if (!pet)
            break;  // its box has been shown; the pets so far live on
        group->pets[group->count++] = pet;
    }
    return group->count > 0;
}

void keep_first_pets(pet_group *group, int32_t count)
{
    if (count < 0)
        count = 0;
    while (group->count > count)
        free_pet_state(group->pets[--group->count]);
}

void keep_shown_pets(pet_group *group, int32_t shown)
{
    int32_t wanted = group->count;
    keep_first_pets(group, shown);
    if (shown <= 0 || shown >= wanted)
        return;
    char text[80];
    snprintf(text, sizeof text, "Only %d of %d cats could be shown.", (int)shown, (int)wanted);
    platform_message(text, message_warning);
}

void end_pet_life(pet_group *group)
{
    keep_first_pets(group, 0);
    free_group_packs(group);
}

void settle_in_world(pet_state_record *pet, const pet_world *world)
{
    if (move_into_world(pet, world) && !platform_remake_window(pet))
        return;
    platform_place_window(pet);
}

void show_step(pet_state_record *pet, const pet_step_change *change)
{
    if (!change->frame_changed && !change->moved)
        return;  // a tick that changed nothing costs no window call
    int mode0 = current_settings.mode == 0;
    if (change->moved && mode0)
        platform_capture_backdrop(pet, world_to_screen_x(&pet->world, change->old_x),
                                  world_to_screen_y(&pet->world, change->old_y));
    int picture = change->frame_changed || (change->moved && mode0);
    if (picture)
        platform_set_picture(pet);
    if (change->frame_changed && !mode0)
        platform_set_shape(pet);
    if (change->moved)
        platform_move_window(pet);
    platform_present(pet, picture);
}

void pet_timer_tick(pet_state_record *pet)
{
    if (!pet || pet->covered)
        return;
    pet_step_change change = step_pet(pet);
    show_step(pet, &change);
}

void tick_pets(pet_group *group)
{
    for (int32_t k = 0; k < group->count; k++)
        pet_timer_tick(group->pets[k]);
}

void set_pet_floors(pet_state_record *pet, const floor_segment *floors, int count)
{
    pet_step_change change;
    if (take_pet_floors(pet, floors, count, &change))
        show_step(pet, &change);
}

// The timer runs while no reason stops it; the windows show while none hides them. Held pets
// are let go before anything stops.
static void change_pets_state(pet_group *group, int was_shown, int was_running)
{
    int shown = !group->covered && !group->hidden;
    int running = shown && !group->unseen;
    if (!running && was_running) {
        for (int32_t k = 0; k < group->count; k++) {
            release_pet(group->pets[k]);
            group->pets[k]->covered = 1;
        }
        platform_stop_timer();
    }
    if (!shown && was_shown)
        for (int32_t k = 0; k < group->count; k++)
            platform_hide_window(group->pets[k]);
    if (shown && !was_shown)
        for (int32_t k = 0; k < group->count; k++)
            platform_show_window(group->pets[k]);
    if (running && !was_running) {
        for (int32_t k = 0; k < group->count; k++)
            group->pets[k]->covered = 0;
        platform_start_timer(group->tick_interval);
    }
}

static int pets_shown(const pet_group *group) { return !group->covered && !group->hidden; }

static int pets_running(const pet_group *group) { return pets_shown(group) && !group->unseen; }

void set_pets_covered(pet_group *group, int now_covered)
{
    int shown = pets_shown(group), running = pets_running(group);
    group->covered = now_covered != 0;
    change_pets_state(group, shown, running);
}

void set_pets_hidden(pet_group *group, int now_hidden)
{
    int shown = pets_shown(group), running = pets_running(group);
    group->hidden = now_hidden != 0;
    change_pets_state(group, shown, running);
}

void set_pets_unseen(pet_group *group, int now_unseen)
{
    int shown = pets_shown(group), running = pets_running(group);
    group->unseen = now_unseen != 0;
    change_pets_state(group, shown, running);
}

void bring_pets_back(pet_group *group)
{
    screen_rect monitors[max_monitors];
    int count = platform_read_monitors(monitors, max_monitors, current_settings.work_area == 1);
    pet_world world;
    if (count <= 0 || !world_for_monitor(&monitors[0], platform_monitor_dpi(0), &world))
        return;  // no monitor to bring them to: they stay where they are
    for (int32_t k = 0; k < group->count; k++) {
        pet_state_record *pet = group->pets[k];
        release_pet(pet);
        int scale_changed = move_into_world(pet, &world);
        place_at_start(pet);
        if (scale_changed && !platform_remake_window(pet))
            continue;
        platform_place_window(pet);
    }
    set_pets_hidden(group, 0);
}

void run_group_command(pet_group *group, int command)
{
    pet_state_record *first = group->count > 0 ? group->pets[0] : 0;
    switch (command) {
    case group_show_hide:
        set_pets_hidden(group, !group->hidden);
        break;
    case group_bring_back:
        bring_pets_back(group);
        break;
    case group_option:
        if (first)
            platform_open_option_dialog(first);
        break;
    case group_about:
        if (first)
            platform_open_about_box(first);
        break;
    case group_exit:
        platform_quit();
        break;
    default:
        break;
    }
}

void run_menu_command(pet_state_record *pet, int command)
{
    switch (command) {
    case menu_option:
        platform_open_option_dialog(pet);
        break;
    case menu_about:
        platform_open_about_box(pet);
        break;
    case menu_exit:
        platform_quit();
        break;
    default:
        break;  // Continue only closes the menu
    }
}
