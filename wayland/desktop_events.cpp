// The cats' world on a changing Wayland desktop. An output's description coming in full
// (wl_output.done), its going or a cat's surface closed by the compositor re-reads the world
// once, after the burst, from the loop: each cat stays on its output, or goes to the first
// one when its own is gone, kept inside at the scale the output's now asks for. Full-screen
// windows need nothing here: the compositor shows them over the top layer and under the
// overlay (desktop.h's pet_layer).
#include "wayland/desktop_events.h"

#include "behaviour/engine.h"
#include "behaviour/platform.h"
#include "behaviour/settings_values.h"
#include "wayland/pet_window.h"

static int reread_pending;

static screen_rect world_rect(desktop_output *output)
{
    return current_settings.work_area == 1 ? output_work_area(output) : output_screen_rect(output);
}

static int output_world(desktop_output *output, pet_world *world)
{
    screen_rect area = world_rect(output);
    return world_for_monitor(&area, base_dpi * output->scale, world);
}

// ---- moving between worlds

int platform_remake_window(pet_state_record *pet)
{
    if (remake_pet_window(cat_of(pet)))
        return 1;
    wayland.quit = 1;
    return 0;
}

void platform_place_window(pet_state_record *pet) { place_pet_window(cat_of(pet)); }

static void enter_output(wayland_cat *cat, desktop_output *output, const pet_world *world)
{
    cat->output_global = output->global;
    settle_in_world(cat->pet, world);
}

desktop_output *output_at_point(double layout_x, double layout_y)
{
    screen_rect rects[max_monitors];
    int count = output_count();
    for (int i = 0; i < count; i++) {
        desktop_output *output = output_at(i);
        screen_rect logical = output_screen_rect(output);
        logical.left /= output->scale;
        logical.top /= output->scale;
        logical.width /= output->scale;
        logical.height /= output->scale;
        rects[i] = logical;
    }
    int index = monitor_for_point(rects, count, (int32_t)layout_x, (int32_t)layout_y);
    return index >= 0 ? output_at(index) : NULL;
}

int follow_pointer_output(wayland_cat *cat, double layout_x, double layout_y)
{
    desktop_output *output = output_at_point(layout_x, layout_y);
    if (!output || output->global == cat->output_global)
        return 0;
    pet_world world;
    if (!output_world(output, &world) || world.scale != pet_world_of(cat->pet)->scale)
        return 0;
    enter_output(cat, output, &world);
    return 1;
}

static void reread_world(void *)
{
    reread_pending = 0;
    for (int k = 0; k < wayland.group.count && !wayland.quit; k++) {
        wayland_cat *cat = &wayland.cats[k];
        desktop_output *output = cat_output(cat);
        pet_world world;
        if (output && output_world(output, &world))
            enter_output(cat, output, &world);
    }
}

static void queue_reread(void)
{
    if (reread_pending)
        return;
    reread_pending = 1;
    call_soon(reread_world, NULL);
}

void start_desktop_watch(void) { set_outputs_changed_handler(queue_reread); }
