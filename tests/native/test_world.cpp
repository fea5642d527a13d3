// The pet's world on a monitor: scale from DPI, the logical screen and margins, the
// promise that a pet anywhere between the logical margins stays inside the monitor and the
// screen margins, the mapping both ways, and the monitor of a point on an L-shaped desktop.
#include <gtest/gtest.h>

#include <stdint.h>

#include "behaviour/pet_life.h"
#include "behaviour/pet_state.h"
#include "support/test_pet.h"
#include "behaviour/placement.h"
#include "behaviour/world.h"
#include "behaviour/settings_values.h"

// The pet's side in logical pixels, 42 as the margin arithmetic in the cases below shows; every
// call takes it from here so the expectations follow the engine's frame size.
static const int32_t cell = frame_cell_size;

// Setting 0 takes the scale from DPI as DPI divided by 96, rounded down and held to 1..4: 191
// gives 1, 288 gives 3 and 480 stops at 4, while a DPI of 0 or below gives 1. Settings 1 to 4 are
// used as given whatever the DPI; any other setting, such as 5, -1 or 99, falls back to the DPI
// rule, so 5 at 192 DPI is 2.
TEST(World, ScaleFromSettingAndDpi)
{
    static const struct {
        int32_t setting, dpi, scale;
    } cases[] = {
        {0, 96, 1},   {0, 120, 1},  {0, 144, 1}, {0, 191, 1},  {0, 192, 2}, {0, 288, 3},
        {0, 384, 4},  {0, 480, 4},  {0, 0, 1},   {0, -192, 1}, {1, 192, 1}, {2, 96, 2},
        {3, 96, 3},   {4, 96, 4},   {5, 192, 2}, {-1, 288, 3}, {99, 96, 1},
    };
    // The message names the setting and DPI, since every row runs under one test name.
    for (const auto &c : cases)
        EXPECT_EQ(c.scale, scale_from_dpi(c.setting, c.dpi))
            << "Scale=" << c.setting << " at " << c.dpi << " DPI";
}

// One make_world call and what it should produce; scale is the requested one, world_scale the one
// make_world settles on after lowering or resetting it.
struct world_case {
    const char *what;
    // Left, top, width and height in screen pixels; the origin may be negative for a monitor left
    // of or above the primary.
    screen_rect monitor;
    screen_margins margins;  // top, left, bottom, right
    int32_t scale;
    // expected
    int32_t world_scale, width, height;
    // Each screen margin divided by the scale and rounded up, or all four zero when dropped.
    screen_margins logical;
    // 1 when the screen margins left no room for the pet and were replaced by zeros.
    int32_t dropped;
};

// Worked rows: at s=4, margins 1, 3, 5, 7 become 1, 1, 2, 2 by rounding up. 101 pixels wide with
// margins 8 and 9 leaves 84 screen pixels, just the 2*42 pet, but the logical width 50 less 4 and
// 5 leaves 41, so they drop. A 160 by 120 monitor cannot fit 4*42=168 or 3*42=126 pixels in its
// height, so s=4 falls to 2; a scale of 9 becomes 1, not 4. Any negative margin drops all four,
// even when the left one makes up the sum.
static const world_case world_cases[] = {
    {"s=1 at the origin is the plain screen", {0, 0, 1024, 768}, {10, 20, 30, 40}, 1,
     1, 1024, 768, {10, 20, 30, 40}, 0},
    {"s=2 at 192 DPI", {0, 0, 1024, 768}, {10, 20, 30, 40}, 2, 2, 512, 384, {5, 10, 15, 20}, 0},
    {"odd sizes round down", {0, 0, 1023, 767}, {0, 0, 0, 0}, 2, 2, 511, 383, {0, 0, 0, 0}, 0},
    {"margins not divisible by s round up", {0, 0, 1024, 768}, {1, 3, 5, 7}, 4,
     4, 256, 192, {1, 1, 2, 2}, 0},
    {"a second monitor at (1024,0)", {1024, 0, 800, 600}, {0, 0, 48, 0}, 2,
     2, 400, 300, {0, 0, 24, 0}, 0},
    {"a monitor left of the primary", {-1280, -200, 1280, 1024}, {7, 0, 0, 9}, 3,
     3, 426, 341, {3, 0, 0, 3}, 0},
    {"margins that fill the screen exactly still fit", {0, 0, 1024, 768}, {0, 491, 0, 491}, 1,
     1, 1024, 768, {0, 491, 0, 491}, 0},
    {"margins one pixel too wide fall back to 0", {0, 0, 1024, 768}, {0, 491, 0, 492}, 1,
     1, 1024, 768, {0, 0, 0, 0}, 1},
    {"room in screen pixels but none once rounded up", {0, 0, 101, 200}, {0, 8, 0, 9}, 2,
     2, 50, 100, {0, 0, 0, 0}, 1},
    {"margins with room for the 42 pixel pet but not the 168 pixel one", {0, 0, 1024, 768},
     {0, 450, 0, 450}, 4,
     4, 256, 192, {0, 0, 0, 0}, 1},
    {"a negative top margin falls back to 0", {0, 0, 1024, 768}, {-1, 0, 0, 0}, 1,
     1, 1024, 768, {0, 0, 0, 0}, 1},
    {"a negative left margin falls back to 0", {0, 0, 1024, 768}, {0, -1, 0, 0}, 1,
     1, 1024, 768, {0, 0, 0, 0}, 1},
    {"a negative bottom margin falls back to 0", {0, 0, 1024, 768}, {5, 0, -1, 0}, 2,
     2, 512, 384, {0, 0, 0, 0}, 1},
    {"a negative right margin falls back to 0", {0, 0, 1024, 768}, {0, 0, 0, -1}, 1,
     1, 1024, 768, {0, 0, 0, 0}, 1},
    {"a negative right margin that the left one makes up for", {0, 0, 1024, 768}, {0, 30, 0, -30}, 3,
     3, 341, 256, {0, 0, 0, 0}, 1},
    {"margins near the int32 limit do not wrap", {0, 0, 1024, 768},
     {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX}, 3, 3, 341, 256, {0, 0, 0, 0}, 1},
    {"a pet larger than the monitor lowers the scale", {0, 0, 160, 120}, {0, 0, 0, 0}, 4,
     2, 80, 60, {0, 0, 0, 0}, 0},
    {"a scale out of range is 1", {0, 0, 640, 480}, {0, 0, 0, 0}, 9, 1, 640, 480, {0, 0, 0, 0}, 0},
    {"a monitor smaller than the pet keeps s=1 and no margins", {0, 0, 40, 30}, {1, 1, 1, 1}, 2,
     1, 40, 30, {0, 0, 0, 0}, 1},
};

TEST(World, LogicalScreenAndMargins)
{
    for (const world_case &c : world_cases) {
        pet_world world;
        // make_world returns 1 for every monitor with area, including rows where it drops margins
        // or changes the scale; only the fields tell those apart.
        ASSERT_EQ(1, make_world(&c.monitor, &c.margins, c.scale, cell, &world)) << c.what;
        EXPECT_EQ(c.world_scale, world.scale) << c.what;
        EXPECT_EQ(c.width, world.logical_width) << c.what;
        EXPECT_EQ(c.height, world.logical_height) << c.what;
        EXPECT_EQ(c.logical.top, world.top_margin) << c.what;
        EXPECT_EQ(c.logical.left, world.left_margin) << c.what;
        EXPECT_EQ(c.logical.bottom, world.bottom_margin) << c.what;
        EXPECT_EQ(c.logical.right, world.right_margin) << c.what;
        EXPECT_EQ(c.dropped, world.margins_dropped) << c.what;
        // The monitor's origin is kept unscaled in screen pixels, which the mappings add back.
        EXPECT_EQ(c.monitor.left, world.monitor.left) << c.what;
        EXPECT_EQ(c.monitor.top, world.monitor.top) << c.what;
    }
}

TEST(World, NoMonitorNoWorld)
{
    // Zero width, zero height and a negative width each mean a monitor without area.
    static const screen_rect empty[] = {{0, 0, 0, 768}, {0, 0, 1024, 0}, {5, 5, -1, 10}};
    const screen_margins margins = {0, 0, 0, 0};
    for (const screen_rect &monitor : empty) {
        pet_world world;
        // A sentinel: if make_world wrote the world on failure, scale would no longer read 77.
        world.scale = 77;
        EXPECT_EQ(0, make_world(&monitor, &margins, 1, cell, &world)) << monitor.width << "x" << monitor.height;
        EXPECT_EQ(77, world.scale) << "the world is left as it was";
    }
}

// With s=1 at the origin the margins are dropped exactly when start-up's rule drops them.
TEST(World, IdentityWithTheStartUpMarginRule)
{
    // Each row sits at or one past the edge of fitting the 42 pixel pet on 1024 by 768: a top
    // margin of 726 leaves exactly 42 rows and 727 leaves 41, 982 across leaves 42 columns and 983
    // does not; 363 plus 363 and 491 plus 491 fit exactly, 364 does not. The int32 extremes check
    // that summing margins does not wrap into a seeming fit.
    static const screen_margins margins[] = {
        {0, 0, 0, 0},       {726, 0, 0, 0},   {727, 0, 0, 0},        {0, 982, 0, 0},
        {0, 0, 0, 983},     {363, 491, 363, 491}, {364, 491, 363, 491}, {-1, 0, 0, 0},
        {0, INT32_MAX, 0, INT32_MAX}, {INT32_MAX, 0, INT32_MAX, 0}, {0, 0, INT32_MIN, 0},
    };
    const screen_rect monitor = {0, 0, 1024, 768};
    for (const screen_margins &m : margins) {
        pet_world world;
        ASSERT_EQ(1, make_world(&monitor, &m, 1, cell, &world));
        // At s=1 screen and logical pixels are one, so make_world's rule and margins_fit judge the
        // same numbers.
        int valid = margins_fit(1024, 768, m.top, m.left, m.bottom, m.right);
        EXPECT_EQ(!valid, world.margins_dropped)
            << "margins " << m.top << "," << m.left << "," << m.bottom << "," << m.right;
        // Dropped margins read as zeros, so they are compared only when kept.
        if (valid) {
            EXPECT_EQ(m.top, world.top_margin);
            EXPECT_EQ(m.left, world.left_margin);
            EXPECT_EQ(m.bottom, world.bottom_margin);
            EXPECT_EQ(m.right, world.right_margin);
        }
        // At s=1 with the monitor at the origin each mapping is the identity, even at both int32
        // ends, so neither offset nor saturation moves a value.
        for (int32_t p : {INT32_MIN, -1, 0, 1, 500, 1023, INT32_MAX}) {
            EXPECT_EQ(p, world_to_screen_x(&world, p));
            EXPECT_EQ(p, world_to_screen_y(&world, p));
            EXPECT_EQ(p, screen_to_world_x(&world, p));
            EXPECT_EQ(p, screen_to_world_y(&world, p));
        }
    }
}

// Every size, scale and pair of margins in a small range: wherever the engine may put the
// pet (its first and last logical positions), the pet drawn at 42*s screen pixels stays
// inside the monitor and each screen margin away from its edge; and when the world keeps
// the margins, there is room for the pet.
TEST(World, PetBetweenTheLogicalMarginsKeepsTheScreenMargins)
{
    // Counts the worlds that kept margins; checked at the end so the loops cannot pass by skipping
    // every case.
    int checked = 0;
    // Sizes run from 42 to 4*42+13 = 181 pixels, so each scale meets monitors just large enough
    // and just too small for its pet.
    for (int32_t size = cell; size <= 4 * cell + 13; size++)
        for (int32_t scale = 1; scale <= max_pet_scale; scale++)
            for (int32_t low = 0; low <= 9; low++)
                for (int32_t high = 0; high <= 9; high++) {
                    // The monitor sits off the origin with a negative top so the offsets enter
                    // every check, and is 5 pixels taller than wide so the axes are not alike.
                    const screen_rect monitor = {1024, -37, size, size + 5};
                    // Top and right take high, left and bottom take low, so each axis pairs one
                    // low and one high margin and mixing up two sides would show.
                    const screen_margins margins = {high, low, low, high};
                    pet_world world;
                    ASSERT_EQ(1, make_world(&monitor, &margins, scale, cell, &world));
                    // Only kept margins carry the promise; a dropped world has none to keep.
                    if (world.margins_dropped)
                        continue;
                    // Read back rather than the loop's scale, since make_world may lower it for a
                    // small monitor.
                    int32_t s = world.scale;
                    int32_t first_x = world.left_margin;
                    // The last left edge at which a pet one cell wide still ends at the right
                    // margin; last_y is the same for the bottom.
                    int32_t last_x = world.logical_width - cell - world.right_margin;
                    int32_t first_y = world.top_margin;
                    int32_t last_y = world.logical_height - cell - world.bottom_margin;
                    // Kept margins must leave at least one position on each axis, the room
                    // make_world promised.
                    ASSERT_LE(first_x, last_x) << "size " << size << " s " << s;
                    ASSERT_LE(first_y, last_y) << "size " << size << " s " << s;
                    // Rounding the logical margins up is what makes these hold: a margin of 3 at
                    // s=2 becomes 2 logical pixels, drawn 4 screen pixels in rather than 2.
                    EXPECT_GE(world_to_screen_x(&world, first_x), monitor.left + low)
                        << "size " << size << " s " << s << " left margin " << low;
                    // The pet's right edge is its left edge plus 42*s screen pixels; it must stay
                    // out of the right screen margin even though the logical width was rounded
                    // down.
                    EXPECT_LE(world_to_screen_x(&world, last_x) + cell * s,
                              monitor.left + monitor.width - high)
                        << "size " << size << " s " << s << " right margin " << high;
                    EXPECT_GE(world_to_screen_y(&world, first_y), monitor.top + high)
                        << "size " << size << " s " << s << " top margin " << high;
                    EXPECT_LE(world_to_screen_y(&world, last_y) + cell * s,
                              monitor.top + monitor.height - low)
                        << "size " << size << " s " << s << " bottom margin " << low;
                    checked++;
                }
    // Guards against a range in which nearly every world drops its margins and the checks above
    // never run.
    EXPECT_GT(checked, 10000) << "the range must hold many worlds that keep their margins";
}

// At s=2 with the monitor at x 1024, screen to logical divides the offset by 2 rounding down, not
// toward zero: 1021 is -3 over 2, -1.5, giving -2, and 1023 gives -1, so both screen pixels of a
// logical one map back to it.
TEST(World, ScreenAndLogicalPositions)
{
    const screen_rect monitor = {1024, 0, 800, 600};
    const screen_margins none = {0, 0, 0, 0};
    pet_world world;
    ASSERT_EQ(1, make_world(&monitor, &none, 2, cell, &world));
    static const struct {
        int32_t screen, logical;
    } cases[] = {
        {1020, -2}, {1021, -2}, {1022, -1}, {1023, -1}, {1024, 0}, {1025, 0}, {1026, 1}, {1823, 399},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.logical, screen_to_world_x(&world, c.screen)) << "screen x " << c.screen;
    // Logical to screen and back returns the start for negative and positive positions alike.
    for (int32_t x : {-3, 0, 1, 357, 399})
        EXPECT_EQ(x, screen_to_world_x(&world, world_to_screen_x(&world, x))) << "round trip " << x;
    EXPECT_EQ(1024 + 2 * 357, world_to_screen_x(&world, 357));
    EXPECT_EQ(2 * 279, world_to_screen_y(&world, 279));
    // Results beyond int32 are held at its ends rather than wrapping.
    EXPECT_EQ(INT32_MAX, world_to_screen_x(&world, INT32_MAX)) << "held at the int32 end";
    EXPECT_EQ(INT32_MIN, world_to_screen_y(&world, INT32_MIN)) << "held at the int32 end";
    // INT32_MIN less 1024 falls below int32, so the expectation is worked in 64 bits: -2147484672
    // halved is -1073742336, exact since the offset is even.
    EXPECT_EQ((int32_t)(((int64_t)INT32_MIN - 1024) / 2), screen_to_world_x(&world, INT32_MIN));
}

TEST(World, ScreenAreaAndClamps)
{
    const screen_rect monitor = {1024, 0, 800, 600};
    const screen_margins margins = {3, 4, 5, 6};  // logical 2, 2, 3, 3 at s=2
    pet_world world;
    ASSERT_EQ(1, make_world(&monitor, &margins, 2, cell, &world));
    // The area is the monitor less the logical margins, scaled back: left 1024+2*2=1028, top
    // 0+2*2=4, width 2*(400-2-3)=790, height 2*(300-2-3)=590, so it follows the rounded-up
    // margins, not the screen ones.
    screen_rect area = world_screen_area(&world);
    EXPECT_EQ(1028, area.left);
    EXPECT_EQ(4, area.top);
    EXPECT_EQ(2 * (400 - 2 - 3), area.width);
    EXPECT_EQ(2 * (300 - 2 - 3), area.height);

    // With the pet 42 wide, logical x may run 2 to 400-42-3=355 and y 2 to 300-42-3=255; moved
    // says whether the clamp changed the position.
    static const struct {
        int32_t x, y, want_x, want_y, moved;
    } logical[] = {
        {100, 100, 100, 100, 0}, {1, 100, 2, 100, 1},     {356, 1, 355, 2, 1},
        {-50, 900, 2, 255, 1},   {355, 255, 355, 255, 0},
    };
    for (const auto &c : logical) {
        int32_t x = c.x, y = c.y;
        // clamp_to_world returns 1 only when it changed x or y.
        EXPECT_EQ(c.moved, clamp_to_world(&world, cell, &x, &y)) << c.x << "," << c.y;
        EXPECT_EQ(c.want_x, x) << c.x << "," << c.y;
        EXPECT_EQ(c.want_y, y) << c.x << "," << c.y;
        // A position the engine may hold is one the screen area holds too.
        int32_t sx = world_to_screen_x(&world, x), sy = world_to_screen_y(&world, y);
        // The clamped place, scaled to the screen, must already lie in the area for a pet of 2*42
        // = 84 screen pixels; 0 means clamp_into_rect left it alone.
        EXPECT_EQ(0, clamp_into_rect(&area, cell * 2, cell * 2, &sx, &sy)) << x << "," << y;
    }

    // clamp_into_rect holds the box's corner between the area's left and its right less w, and
    // likewise down with w as the height: here 1024 to 1740 across and 0 to 516 down, so 1800,700
    // becomes 1740,516.
    static const struct {
        screen_rect area;
        int32_t w, x, y, want_x, want_y, moved;
    } boxes[] = {
        {{1024, 0, 800, 600}, 84, 1500, 300, 1500, 300, 0},
        {{1024, 0, 800, 600}, 84, 1000, -5, 1024, 0, 1},
        {{1024, 0, 800, 600}, 84, 1800, 700, 1740, 516, 1},
        {{0, 0, 50, 50}, 84, 10, 10, -34, -34, 1},  // no room: the upper limit wins
        {{INT32_MAX - 10, 0, 100, 100}, 42, INT32_MAX, 0, INT32_MAX, 0, 0},
    };
    for (const auto &c : boxes) {
        int32_t x = c.x, y = c.y;
        // The last row's area ends past INT32_MAX; x already at INT32_MAX stays there and counts
        // as not moved, so the upper limit does not wrap below it.
        EXPECT_EQ(c.moved, clamp_into_rect(&c.area, c.w, c.w, &x, &y)) << c.x << "," << c.y;
        EXPECT_EQ(c.want_x, x) << c.x << "," << c.y;
        EXPECT_EQ(c.want_y, y) << c.x << "," << c.y;
    }
}

// Each edge keeps its own margin: on a world whose four margins all differ, a position
// beyond an edge is held at that edge's limit, by clamp_to_world in logical pixels and by
// place_pet_in_world from the screen point of the same place.
TEST(World, EachEdgeIsHeldByItsOwnMargin)
{
    // Margins 10, 20, 30, 40 differ on every side, so a mixed-up edge shows, and at both scales
    // they leave room for the pet.
    const screen_rect monitor = {100, 50, 400, 300};
    const screen_margins margins = {10, 20, 30, 40};  // top, left, bottom, right
    struct row {
        int32_t scale;
        int32_t x, y, want_x, want_y;
    } rows[] = {
        // s=1: x runs 20..318 (400 - 42 - 40), y 10..228 (300 - 42 - 30).
        {1, 100, 100, 100, 100},
        {1, 19, 100, 20, 100},
        {1, 319, 100, 318, 100},
        {1, 100, 9, 100, 10},
        {1, 100, 229, 100, 228},
        {1, -1000, 1000, 20, 228},
        {1, 1000, -1000, 318, 10},
        {1, INT32_MIN, INT32_MAX, 20, 228},
        {1, INT32_MAX, INT32_MIN, 318, 10},
        // s=2: 200 by 150 logical, margins 5, 10, 15, 20: x runs 10..138, y 5..93.
        {2, 9, 4, 10, 5},
        {2, 139, 94, 138, 93},
        {2, 138, 93, 138, 93},
        {2, 10, 5, 10, 5},
    };
    // Value-initialised once; each row sets its world before placing.
    pet_state_record record = pet_state_record();
    for (const row &r : rows) {
        pet_world world;
        ASSERT_EQ(1, make_world(&monitor, &margins, r.scale, cell, &world));
        // Both scales keep the margins, so each limit below comes from its own margin rather than
        // from zero.
        ASSERT_EQ(0, world.margins_dropped);
        int32_t x = r.x, y = r.y;
        // The moved flag is checked in ScreenAreaAndClamps; here only the resulting position
        // counts.
        clamp_to_world(&world, cell, &x, &y);
        EXPECT_EQ(r.want_x, x) << "s=" << r.scale << " from " << r.x << "," << r.y;
        EXPECT_EQ(r.want_y, y) << "s=" << r.scale << " from " << r.x << "," << r.y;

        if (r.x == INT32_MIN || r.x == INT32_MAX)
            continue;  // no screen point is that place
        // The record carries this row's world, the same one passed to place_pet_in_world, so
        // nothing of the previous row's scale remains.
        record.world = world;
        // The last screen pixel of the logical one: it still falls in it.
        place_pet_in_world(&record, &world, world_to_screen_x(&world, r.x) + r.scale - 1,
                           world_to_screen_y(&world, r.y) + r.scale - 1);
        EXPECT_EQ(r.want_x, record.x) << "placed, s=" << r.scale << " from " << r.x << "," << r.y;
        EXPECT_EQ(r.want_y, record.y) << "placed, s=" << r.scale << " from " << r.x << "," << r.y;
    }
}

// The world of a monitor for the run's settings: each logical margin from its own setting,
// at the scale that Scale and the monitor's DPI give.
TEST(World, WorldForMonitorTakesEachMarginFromItsSetting)
{
    struct row {
        const char *what;
        int32_t scale_setting, dpi;
        int32_t top, left, bottom, right;
        int32_t scale;
        screen_margins logical;  // top, left, bottom, right
    } rows[] = {
        {"s=1", 0, 96, 10, 20, 30, 40, 1, {10, 20, 30, 40}},
        {"192 DPI: s=2, rounded up", 0, 192, 11, 21, 31, 41, 2, {6, 11, 16, 21}},
        {"Scale=3 at 96 DPI", 3, 96, 10, 20, 30, 40, 3, {4, 7, 10, 14}},
        {"only a bottom margin", 0, 96, 0, 0, 25, 0, 1, {0, 0, 25, 0}},
        {"only a top margin", 0, 96, 25, 0, 0, 0, 1, {25, 0, 0, 0}},
        {"only a right margin", 0, 96, 0, 0, 0, 25, 1, {0, 0, 0, 25}},
        {"no room: none", 0, 96, 0, 400, 0, 400, 1, {0, 0, 0, 0}},
    };
    const screen_rect monitor = {1024, 0, 800, 600};
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        // current_settings is shared by every test, so each row starts from defaults and sets only
        // the scale and margins.
        set_default_settings(&current_settings);
        current_settings.scale = r.scale_setting;
        current_settings.top_margin = r.top;
        current_settings.left_margin = r.left;
        current_settings.bottom_margin = r.bottom;
        current_settings.right_margin = r.right;
        pet_world world;
        // world_for_monitor reads the scale setting and margins from current_settings and the DPI
        // from its argument. At Scale=3, margins 10, 20, 30, 40 over 3 rounded up give 4, 7, 10,
        // 14; in the last row 400+400 on an 800 wide monitor leaves 0 < 42, so all four drop.
        ASSERT_EQ(1, world_for_monitor(&monitor, r.dpi, &world));
        EXPECT_EQ(r.scale, world.scale);
        EXPECT_EQ(r.logical.top, world.top_margin);
        EXPECT_EQ(r.logical.left, world.left_margin);
        EXPECT_EQ(r.logical.bottom, world.bottom_margin);
        EXPECT_EQ(r.logical.right, world.right_margin);
        EXPECT_EQ(1024, world.monitor.left);
    }
    // Defaults again so later tests do not see this test's last row.
    set_default_settings(&current_settings);
}

// The answers are those Wine gives for MonitorFromPoint with MONITOR_DEFAULTTONEAREST on
// the same two monitors (1024x768 at the origin, 800x600 to its right, top-aligned).
TEST(World, MonitorOfAPointOnAnLShapedDesktop)
{
    static const screen_rect monitors[] = {{0, 0, 1024, 768}, {1024, 0, 800, 600}};
    // A point off both monitors goes to the nearer one: 1500,700 is 100 below the second but 477
    // right of the first, so 1; 1030,767 is 7 right of the first and 168 below the second, so 0.
    // At 1024,600 both are 1 away and the first monitor wins the tie; INT32_MIN goes to the first
    // and INT32_MAX to the second.
    static const struct {
        int32_t x, y, monitor;
    } cases[] = {
        {500, 300, 0},  {1100, 500, 1}, {1023, 0, 0},   {1024, 0, 1},     {1823, 599, 1},
        {1500, 700, 1}, {1000, 700, 0}, {1024, 600, 0}, {1824, 0, 1},     {-5, 10, 0},
        {1900, 767, 1}, {1030, 767, 0}, {INT32_MIN, INT32_MIN, 0}, {INT32_MAX, INT32_MAX, 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.monitor, monitor_for_point(monitors, 2, c.x, c.y)) << c.x << "," << c.y;
    // With no monitors the answer is -1.
    EXPECT_EQ(-1, monitor_for_point(monitors, 0, 0, 0));
}
