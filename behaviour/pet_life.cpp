// The pet's life over the platform seam: start-up, ticks and their window calls, the
// full-screen toggle and the menu. Written once here so that every backend does the same.
#include "behaviour/pet_life.h"

#include "behaviour/drag.h"
#include "behaviour/pet_state.h"
#include "behaviour/placement.h"
#include "behaviour/platform.h"
#include "behaviour/script_message.h"
#include "behaviour/settings_values.h"

static int covered;  // 1 while a full-screen window covers the pet's monitor

// Script errors and warnings at start-up, before any window exists.
void script_message(const char *text) { platform_message(text, message_error); }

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

int start_pet_life(void)
{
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
    return pet_start(&world, &current_settings);
}

void settle_in_world(const pet_world *world)
{
    if (move_into_world(world) && !platform_remake_window())
        return;
    platform_place_window();
}

void show_step(const pet_step_change *change)
{
    if (!change->frame_changed && !change->moved)
        return;  // a tick that changed nothing costs no window call
    int mode0 = current_settings.mode == 0;
    if (change->moved && mode0)
        platform_capture_backdrop(world_to_screen_x(&pet_state->world, change->old_x),
                                  world_to_screen_y(&pet_state->world, change->old_y));
    int picture = change->frame_changed || (change->moved && mode0);
    if (picture)
        platform_set_picture();
    if (change->frame_changed && !mode0)
        platform_set_shape();
    if (change->moved)
        platform_move_window();
    platform_present(picture);
}

void pet_timer_tick(void)
{
    if (!pet_state || covered)
        return;
    pet_step_change change = step_pet();
    show_step(&change);
}

void set_pet_covered(int now_covered)
{
    now_covered = now_covered != 0;
    if (now_covered == covered)
        return;
    covered = now_covered;
    if (covered) {
        release_pet();
        platform_stop_timer();
        platform_hide_window();
        return;
    }
    platform_show_window();
    platform_start_timer(pet_state ? pet_state->tick_interval : 0);
}

int pet_covered(void) { return covered; }

void run_menu_command(int command)
{
    switch (command) {
    case menu_option:
        platform_open_option_dialog();
        break;
    case menu_about:
        platform_open_about_box();
        break;
    case menu_exit:
        platform_quit();
        break;
    default:
        break;  // Continue only closes the menu
    }
}
