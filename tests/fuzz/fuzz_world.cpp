// The world mapping under the fuzzer: any monitor rectangles, Scale settings, DPIs, margins
// and positions through make_world, the mapping both ways, clamp_to_world,
// place_pet_in_world, move_into_world, monitor_for_point and clamp_into_rect. Its promises:
// no overflow (UndefinedBehaviorSanitizer aborts on one), a pet placed by the engine lies
// inside its monitor whenever the monitor can hold it, and kept margins leave it each
// screen margin away from the monitor's edges. A broken promise aborts the run.
//
// Input: 32-bit little-endian numbers, 0 once the input ends, in this order:
//   count                 monitors listed, taken modulo 5 (0 to 4)
//   4 x (left, top, width, height)   the monitors
//   top, left, bottom, right         the margins in screen pixels
//   scale setting, dpi               for scale_from_dpi; then the scale of the second world
//   monitor a, monitor b             which monitors the two worlds are on (modulo the count)
//   screen x, screen y               a screen point: placing, the monitor of a point
//   logical x, logical y             a position in the first world
//   box width, box height            for clamp_into_rect
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "behaviour/pet_state.h"
#include "behaviour/placement.h"
#include "behaviour/platform.h"
#include "behaviour/world.h"

void platform_message(const char *, int) {}

static void fail(const char *what)
{
    fprintf(stderr, "fuzz_world: %s\n", what);
    abort();
}

struct reader {
    const uint8_t *data;
    size_t size, at;
};

static int32_t next(reader *r)
{
    uint32_t value = 0;
    for (int i = 0; i < 4; i++, r->at++)
        if (r->at < r->size)
            value |= (uint32_t)r->data[r->at] << (8 * i);
    return (int32_t)value;
}

static const int32_t cell = frame_cell_size;

static int64_t floor_div(int64_t value, int64_t divisor)
{
    int64_t q = value / divisor;
    return (value % divisor != 0 && value < 0) ? q - 1 : q;
}

// The promises of one world made from monitor and margins.
static void check_world(const pet_world *world, const screen_rect *monitor,
                        const screen_margins *margins, int32_t asked_scale)
{
    int32_t s = world->scale;
    if (s < 1 || s > max_pet_scale)
        fail("a scale outside 1..4");
    if (asked_scale >= 1 && asked_scale <= max_pet_scale ? s > asked_scale : s != 1)
        fail("a scale above the one asked for");
    if (world->logical_width != monitor->width / s || world->logical_height != monitor->height / s)
        fail("the logical screen is not the monitor divided by the scale");
    if (s > 1 && (world->logical_width < cell || world->logical_height < cell))
        fail("a scale above 1 where the cell does not fit");
    int32_t m[4] = {world->top_margin, world->left_margin, world->bottom_margin, world->right_margin};
    for (int32_t v : m)
        if (v < 0 || (world->margins_dropped && v != 0))
            fail("a logical margin below 0, or left after the margins were dropped");
    int64_t room_x = (int64_t)world->logical_width - cell - world->left_margin - world->right_margin;
    int64_t room_y = (int64_t)world->logical_height - cell - world->top_margin - world->bottom_margin;
    if (!world->margins_dropped) {
        if (room_x < 0 || room_y < 0)
            fail("margins kept without room for the pet");
        // Kept margins: the pet's first and last places keep each screen margin.
        int64_t first_x = monitor->left + (int64_t)world->left_margin * s;
        int64_t last_x = monitor->left + (room_x + world->left_margin) * s + (int64_t)cell * s;
        int64_t first_y = monitor->top + (int64_t)world->top_margin * s;
        int64_t last_y = monitor->top + (room_y + world->top_margin) * s + (int64_t)cell * s;
        if (first_x < (int64_t)monitor->left + margins->left ||
            last_x > (int64_t)monitor->left + monitor->width - margins->right ||
            first_y < (int64_t)monitor->top + margins->top ||
            last_y > (int64_t)monitor->top + monitor->height - margins->bottom)
            fail("a kept margin not kept on the screen");
    } else if (margins->top >= 0 && margins->left >= 0 && margins->bottom >= 0 && margins->right >= 0 &&
               (int64_t)monitor->width - (int64_t)cell * s - margins->left - margins->right >= 3 * s &&
               (int64_t)monitor->height - (int64_t)cell * s - margins->top - margins->bottom >= 3 * s) {
        // Room for the pet even after the three roundings to logical pixels, yet dropped.
        fail("margins dropped that had room");
    }
}

// The pet at a logical place of world: inside the monitor whenever it can be.
static void check_inside(const pet_world *world, int32_t x, int32_t y, const char *what)
{
    if (world->logical_width < cell || world->logical_height < cell)
        return;  // a monitor smaller than the pet cannot hold it
    if (x < world->left_margin || (int64_t)x + cell + world->right_margin > world->logical_width ||
        y < world->top_margin || (int64_t)y + cell + world->bottom_margin > world->logical_height) {
        fprintf(stderr, "%s: %d,%d\n", what, (int)x, (int)y);
        fail("the pet placed outside its limits");
    }
    int64_t sx = world->monitor.left + (int64_t)x * world->scale;
    int64_t sy = world->monitor.top + (int64_t)y * world->scale;
    int64_t size = (int64_t)cell * world->scale;
    if (sx < world->monitor.left || sx + size > (int64_t)world->monitor.left + world->monitor.width ||
        sy < world->monitor.top || sy + size > (int64_t)world->monitor.top + world->monitor.height)
        fail("the pet placed outside its monitor");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    reader in = {data, size, 0};
    int32_t count = (int32_t)((uint32_t)next(&in) % 5);
    screen_rect monitors[4];
    for (screen_rect &m : monitors) {
        m.left = next(&in);
        m.top = next(&in);
        m.width = next(&in);
        m.height = next(&in);
    }
    screen_margins margins;
    margins.top = next(&in);
    margins.left = next(&in);
    margins.bottom = next(&in);
    margins.right = next(&in);
    int32_t scale_setting = next(&in), dpi = next(&in), second_scale = next(&in);
    uint32_t a = (uint32_t)next(&in), b = (uint32_t)next(&in);
    int32_t screen_x = next(&in), screen_y = next(&in);
    int32_t logical_x = next(&in), logical_y = next(&in);
    int32_t box_width = next(&in), box_height = next(&in);

    int32_t scale = scale_from_dpi(scale_setting, dpi);
    if (scale < 1 || scale > max_pet_scale ||
        (scale_setting >= 1 && scale_setting <= max_pet_scale && scale != scale_setting))
        fail("scale_from_dpi outside its rule");

    int index = monitor_for_point(monitors, count, screen_x, screen_y);
    if (count == 0 ? index != -1 : index < 0 || index >= count)
        fail("monitor_for_point outside the list");
    for (int32_t i = 0; i < count && index >= 0; i++) {
        const screen_rect &m = monitors[i];
        int inside = screen_x >= m.left && (int64_t)screen_x < (int64_t)m.left + m.width &&
                     screen_y >= m.top && (int64_t)screen_y < (int64_t)m.top + m.height;
        const screen_rect &chosen = monitors[index];
        int chosen_inside = screen_x >= chosen.left &&
                            (int64_t)screen_x < (int64_t)chosen.left + chosen.width &&
                            screen_y >= chosen.top && (int64_t)screen_y < (int64_t)chosen.top + chosen.height;
        if (inside && !chosen_inside)
            fail("a point inside a monitor given another one");
    }

    if (count == 0)
        return 0;
    const screen_rect *first = &monitors[a % (uint32_t)count];
    const screen_rect *second = &monitors[b % (uint32_t)count];
    pet_world world, other;
    int made = make_world(first, &margins, scale, cell, &world);
    if (made != (first->width > 0 && first->height > 0))
        fail("make_world refuses only a monitor of no size");
    if (!made)
        return 0;
    check_world(&world, first, &margins, scale);
    if (!same_world(&world, &world))
        fail("a world unlike itself");

    // Both ways: a logical place maps to the screen and back, where the screen holds it.
    int64_t exact_x = first->left + (int64_t)logical_x * world.scale;
    int32_t mapped_x = world_to_screen_x(&world, logical_x);
    if (exact_x >= INT32_MIN && exact_x <= INT32_MAX
            ? mapped_x != exact_x || screen_to_world_x(&world, mapped_x) != logical_x
            : mapped_x != (exact_x < 0 ? INT32_MIN : INT32_MAX))
        fail("world_to_screen_x and back");
    int64_t exact_y = floor_div((int64_t)screen_y - first->top, world.scale);
    if (screen_to_world_y(&world, screen_y) !=
        (exact_y < INT32_MIN ? INT32_MIN : exact_y > INT32_MAX ? INT32_MAX : exact_y))
        fail("screen_to_world_y is not the floor of the division, held at the int32 ends");

    int32_t x = logical_x, y = logical_y;
    clamp_to_world(&world, cell, &x, &y);
    check_inside(&world, x, y, "clamp_to_world");
    int32_t again_x = x, again_y = y;
    if (clamp_to_world(&world, cell, &again_x, &again_y) &&
        world.logical_width >= cell && world.logical_height >= cell)
        fail("a clamped place moved by a second clamp");

    // The engine's placing, on a bare pet state: from a screen point, then into a second world.
    pet_state_record record = pet_state_record();
    record.world = world;
    place_pet_in_world(&record, &world, screen_x, screen_y);
    check_inside(&world, record.x, record.y, "place_pet_in_world");
    int32_t want_x = screen_to_world_x(&world, screen_x), want_y = screen_to_world_y(&world, screen_y);
    clamp_to_world(&world, cell, &want_x, &want_y);
    if (record.x != want_x || record.y != want_y)
        fail("place_pet_in_world is not the clamp of the point's logical place");

    if (make_world(second, &margins, second_scale, cell, &other)) {
        check_world(&other, second, &margins, second_scale);
        int32_t old_screen_x = pet_screen_x(&record), old_screen_y = pet_screen_y(&record);
        int changed = move_into_world(&record, &other);
        if (changed != (other.scale != world.scale))
            fail("move_into_world's answer is not whether the scale changed");
        if (!same_world(&record.world, &other))
            fail("move_into_world left another world");
        check_inside(&other, record.x, record.y, "move_into_world");
        int32_t kept_x = screen_to_world_x(&other, old_screen_x);
        int32_t kept_y = screen_to_world_y(&other, old_screen_y);
        clamp_to_world(&other, cell, &kept_x, &kept_y);
        if (record.x != kept_x || record.y != kept_y)
            fail("move_into_world did not keep the screen place as nearly as it could");
    }

    // A box held inside an area that can hold it lies inside it.
    screen_rect area = world_screen_area(&world);
    int32_t bx = screen_x, by = screen_y;
    clamp_into_rect(&area, box_width, box_height, &bx, &by);
    if (box_width >= 0 && box_height >= 0 && box_width <= area.width && box_height <= area.height &&
        (bx < area.left || (int64_t)bx + box_width > (int64_t)area.left + area.width ||
         by < area.top || (int64_t)by + box_height > (int64_t)area.top + area.height))
        fail("a box held outside an area that can hold it");
    return 0;
}
