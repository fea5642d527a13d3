// The window shape's strips from a silhouette cell, over small masks drawn as text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "behaviour/silhouette_strips.h"

// A mask of width by height, every pixel off but those listed.
struct text_mask {
    // width and height are the whole mask's size in pixels; columns goes through as the mask's
    // third field and, in the cases below, counts the 42-pixel cells across a row: the 84-wide
    // masks use 2, the 42-wide one 1.
    int32_t width, height, columns;
    std::vector<std::pair<int32_t, int32_t>> on;
};

// Reads a pixel by a linear search of the listed points, in whole-mask coordinates, so any point
// not listed, inside the mask or outside it, reads 0.
static int mask_pixel(const void *data, int32_t x, int32_t y)
{
    const text_mask *mask = (const text_mask *)data;
    for (const auto &p : mask->on)
        if (p.first == x && p.second == y)
            return 1;
    return 0;
}

static std::string strips_text(const text_mask &source, int32_t cell, int mirrored, int32_t scale,
                               int max_count = max_shape_strips)
{
    // The two 42s make each cell 42 by 42 pixels, as the cases bear out: mirroring column 0 lands
    // on column 41.
    silhouette_mask mask = {source.width, source.height, source.columns, 42, 42, mask_pixel, &source};
    // The buffer always has room for max_shape_strips, so a smaller max_count tests the cap and
    // never a short buffer.
    std::vector<shape_strip> strips(max_shape_strips);
    int count = silhouette_strips(&mask, cell, mirrored, scale, strips.data(), max_count);
    std::string text;
    for (int k = 0; k < count; k++)
        text += (k ? " " : "") + std::to_string(strips[k].left) + "," + std::to_string(strips[k].top) +
                "+" + std::to_string(strips[k].width) + "x" + std::to_string(strips[k].height);
    return text;
}

TEST(SilhouetteStrips, Cases)
{
    // Scale multiplies both position and size: the dot mirrored sits in column 41, so at scale 3
    // it starts at 41 × 3 = 123 as a 3 by 3 block.
    const text_mask dot = {84, 84, 2, {{0, 0}}};
    const text_mask column = {84, 42, 2, {{5, 1}, {5, 2}, {5, 40}, {5, 41}, {7, 3}}};
    const text_mask second_cell = {84, 42, 2, {{42, 10}, {83, 0}}};
    const text_mask short_mask = {42, 50, 1, {{3, 43}, {5, 48}, {5, 49}}};
    // Cell 1 of this 62-wide mask spans x 42 to 61, only 20 columns: (61,2) becomes 19,2 and,
    // mirrored, 41 - 19 = 22.
    const text_mask cut = {62, 42, 2, {{42, 0}, {61, 2}, {61, 3}}};
    struct row {
        const char *what;
        const text_mask *mask;
        int32_t cell;
        int mirrored;
        int32_t scale;
        const char *strips;
    } rows[] = {
        {"one pixel", &dot, 0, 0, 1, "0,0+1x1"},
        {"mirrored: the column from the right", &dot, 0, 1, 1, "41,0+1x1"},
        {"scale 2: a block of 2 by 2", &dot, 0, 0, 2, "0,0+2x2"},
        {"scale 3, mirrored", &dot, 0, 1, 3, "123,0+3x3"},
        {"runs down a column in order, one ending at the cell's foot", &column, 0, 0, 1,
         "5,1+1x2 5,40+1x2 7,3+1x1"},
        {"the next cell along reads its own columns", &second_cell, 1, 0, 1, "0,10+1x1 41,0+1x1"},
        {"a cell the mask only partly covers: a run ends at the mask's foot", &short_mask, 1, 0,
         1, "3,1+1x1 5,6+1x2"},
        {"a cell cut by the mask's right edge keeps its 20 columns", &cut, 1, 0, 1,
         "0,0+1x1 19,2+1x2"},
        {"the same cell mirrored", &cut, 1, 1, 1, "41,0+1x1 22,2+1x2"},
        {"a cell below the mask", &column, 2, 0, 1, ""},
        {"a negative cell", &dot, -1, 0, 1, ""},
    };
    for (const row &r : rows)
        EXPECT_EQ(r.strips, strips_text(*r.mask, r.cell, r.mirrored, r.scale)) << r.what;
}

// A list never grows past what the caller can hold, however many runs the cell has.
TEST(SilhouetteStrips, CappedAtTheCallersRoom)
{
    // Every even row of every column is on, so each of the 42 columns holds 21 one-pixel runs at y
    // 0, 2, ..., 40, which is 882 in all.
    text_mask stripes = {42, 42, 1, {}};
    for (int32_t x = 0; x < 42; x++)
        for (int32_t y = 0; y < 42; y += 2)
            stripes.on.push_back({x, y});
    EXPECT_EQ("0,0+1x1 0,2+1x1 0,4+1x1", strips_text(stripes, 0, 0, 1, 3));
    silhouette_mask mask = {42, 42, 1, 42, 42, mask_pixel, &stripes};
    std::vector<shape_strip> strips(max_shape_strips);
    EXPECT_EQ(42 * 21, silhouette_strips(&mask, 0, 0, 1, strips.data(), max_shape_strips));
    EXPECT_GE((int)max_shape_strips, 42 * 21) << "the densest cell fits the most strips";
}
