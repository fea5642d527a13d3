// The pet's world on a changing Wayland desktop. An output's description coming in full
// (wl_output.done) or its going re-reads the world once, after the burst, from the loop:
// the pet stays on its output, or goes to the first one when its own is gone, kept inside
// at the scale the output's now asks for. Full-screen windows need nothing here: the
// compositor shows them over the top layer and under the overlay (desktop.h's pet_layer).
#include "wayland/desktop_events.h"

#include "behaviour/pet_life.h"
#include "behaviour/pet_state.h"
#include "behaviour/platform.h"
#include "behaviour/settings_values.h"
#include "wayland/pet_events.h"
#include "wayland/pet_window.h"

static uint32_t pet_output_global;  // the registry name of the pet's output; 0 before start
static int reread_pending;

desktop_output *pet_output(void)
{
    for (int i = 0; i < output_count(); i++)
        if (output_at(i)->global == pet_output_global)
            return output_at(i);
    return output_at(0);
}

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

int platform_remake_window(void)
{
    if (remake_pet_window())
        return 1;
    request_exit();
    return 0;
}

void platform_place_window(void) { place_pet_window(); }

static void enter_output(desktop_output *output, const pet_world *world)
{
    pet_output_global = output->global;
    settle_in_world(world);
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

int follow_pointer_output(double layout_x, double layout_y)
{
    desktop_output *output = output_at_point(layout_x, layout_y);
    if (!output || output->global == pet_output_global)
        return 0;
    pet_world world;
    if (!output_world(output, &world) || world.scale != pet_state->world.scale)
        return 0;
    enter_output(output, &world);
    return 1;
}

static void reread_world(void *)
{
    reread_pending = 0;
    desktop_output *output = pet_output();
    if (!output || !pet_state)
        return;
    pet_world world;
    if (output_world(output, &world))
        enter_output(output, &world);
}

static void queue_reread(void)
{
    if (reread_pending)
        return;
    reread_pending = 1;
    call_soon(reread_world, NULL);
}

void pet_surface_closed(void) { queue_reread(); }

void start_desktop_watch(void)
{
    desktop_output *first = output_at(0);
    pet_output_global = first ? first->global : 0;
    set_outputs_changed_handler(queue_reread);
}
