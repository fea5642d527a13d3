// The pet's world on one monitor: scale, logical screen and margins, the mapping between
// logical and screen positions, and the monitor a point belongs to. Sums and products are
// taken in 64 bits: monitor rectangles and margins from a settings file can be anywhere in
// the int32 range.
#include "behaviour/world.h"


static int32_t to_int32(int64_t value)
{
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return (int32_t)value;
}

// Rounded towards minus infinity, for screen pixels left of or above the monitor.
static int64_t floor_divide(int64_t value, int64_t divisor)
{
    int64_t quotient = value / divisor;
    if (value % divisor != 0 && value < 0)
        quotient--;
    return quotient;
}

int32_t scale_from_dpi(int32_t scale_setting, int32_t dpi)
{
    if (scale_setting >= 1 && scale_setting <= max_pet_scale)
        return scale_setting;
    int32_t scale = dpi / base_dpi;
    if (scale < 1)
        return 1;
    return scale > max_pet_scale ? max_pet_scale : scale;
}

int make_world(const screen_rect *monitor, const screen_margins *margins, int32_t scale,
               int32_t cell_size, pet_world *world)
{
    if (monitor->width <= 0 || monitor->height <= 0)
        return 0;
    if (scale < 1 || scale > max_pet_scale)
        scale = 1;
    // A pet larger than the monitor could never be placed: it gets the largest scale that fits.
    while (scale > 1 && (monitor->width / scale < cell_size || monitor->height / scale < cell_size))
        scale--;

    pet_world result;
    result.monitor = *monitor;
    result.scale = scale;
    result.logical_width = monitor->width / scale;
    result.logical_height = monitor->height / scale;

    // Rounded up, so that s times a logical margin is never less than the screen margin;
    // the room is then judged on the logical screen, where the engine places the pet.
    int valid = margins->top >= 0 && margins->left >= 0 && margins->bottom >= 0 && margins->right >= 0;
    int64_t top = ((int64_t)margins->top + scale - 1) / scale;
    int64_t left = ((int64_t)margins->left + scale - 1) / scale;
    int64_t bottom = ((int64_t)margins->bottom + scale - 1) / scale;
    int64_t right = ((int64_t)margins->right + scale - 1) / scale;
    valid = valid && (int64_t)result.logical_width - cell_size - left - right >= 0 &&
            (int64_t)result.logical_height - cell_size - top - bottom >= 0;
    result.margins_dropped = !valid;
    result.top_margin = valid ? (int32_t)top : 0;
    result.left_margin = valid ? (int32_t)left : 0;
    result.bottom_margin = valid ? (int32_t)bottom : 0;
    result.right_margin = valid ? (int32_t)right : 0;
    *world = result;
    return 1;
}

int32_t world_to_screen_x(const pet_world *world, int32_t logical_x)
{
    return to_int32(world->monitor.left + (int64_t)logical_x * world->scale);
}

int32_t world_to_screen_y(const pet_world *world, int32_t logical_y)
{
    return to_int32(world->monitor.top + (int64_t)logical_y * world->scale);
}

int32_t screen_to_world_x(const pet_world *world, int32_t screen_x)
{
    return to_int32(floor_divide((int64_t)screen_x - world->monitor.left, world->scale));
}

int32_t screen_to_world_y(const pet_world *world, int32_t screen_y)
{
    return to_int32(floor_divide((int64_t)screen_y - world->monitor.top, world->scale));
}

screen_rect world_screen_area(const pet_world *world)
{
    int64_t s = world->scale;
    screen_rect area;
    area.left = to_int32(world->monitor.left + world->left_margin * s);
    area.top = to_int32(world->monitor.top + world->top_margin * s);
    area.width = to_int32(((int64_t)world->logical_width - world->left_margin - world->right_margin) * s);
    area.height = to_int32(((int64_t)world->logical_height - world->top_margin - world->bottom_margin) * s);
    return area;
}

// One axis of a clamp: lower limit first, then upper, so that with no room the upper wins.
static int32_t clamp_axis(int32_t value, int64_t low, int64_t high)
{
    int64_t v = value;
    if (v < low)
        v = low;
    if (v > high)
        v = high;
    return to_int32(v);
}

int clamp_to_world(const pet_world *world, int32_t cell_size, int32_t *logical_x,
                   int32_t *logical_y)
{
    int32_t x = clamp_axis(*logical_x, world->left_margin,
                           (int64_t)world->logical_width - cell_size - world->right_margin);
    int32_t y = clamp_axis(*logical_y, world->top_margin,
                           (int64_t)world->logical_height - cell_size - world->bottom_margin);
    int moved = x != *logical_x || y != *logical_y;
    *logical_x = x;
    *logical_y = y;
    return moved;
}

// Distance from a coordinate to the pixels low .. low + size - 1 along one axis, held at
// 2^31 so that two squared distances add up within 64 bits.
static int64_t axis_distance(int32_t value, int32_t low, int32_t size)
{
    int64_t last = (int64_t)low + size - 1;
    int64_t d = value < low ? (int64_t)low - value : value > last ? value - last : 0;
    return d > INT32_MAX ? INT32_MAX : d;
}

int monitor_for_point(const screen_rect *monitors, int32_t count, int32_t x, int32_t y)
{
    int best = -1;
    int64_t best_distance = 0;
    for (int32_t i = 0; i < count; i++) {
        int64_t dx = axis_distance(x, monitors[i].left, monitors[i].width);
        int64_t dy = axis_distance(y, monitors[i].top, monitors[i].height);
        int64_t distance = dx * dx + dy * dy;
        if (best < 0 || distance < best_distance) {
            best = i;
            best_distance = distance;
        }
    }
    return best;
}

int clamp_into_rect(const screen_rect *area, int32_t width, int32_t height, int32_t *x,
                    int32_t *y)
{
    int32_t nx = clamp_axis(*x, area->left, (int64_t)area->left + area->width - width);
    int32_t ny = clamp_axis(*y, area->top, (int64_t)area->top + area->height - height);
    int moved = nx != *x || ny != *y;
    *x = nx;
    *y = ny;
    return moved;
}

int same_world(const pet_world *a, const pet_world *b)
{
    return a->monitor.left == b->monitor.left && a->monitor.top == b->monitor.top &&
           a->monitor.width == b->monitor.width && a->monitor.height == b->monitor.height &&
           a->scale == b->scale && a->top_margin == b->top_margin &&
           a->left_margin == b->left_margin && a->bottom_margin == b->bottom_margin &&
           a->right_margin == b->right_margin;
}
