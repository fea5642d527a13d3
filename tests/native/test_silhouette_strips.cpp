// The window shape's strips from a silhouette cell, over small masks drawn as text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "behaviour/silhouette_strips.h"

// A mask of width by height, every pixel off but those listed; cells of 42 unless told.
struct text_mask {
    int32_t width, height, columns;
    std::vector<std::pair<int32_t, int32_t>> on;
    int32_t cell_width = 42, cell_height = 42;
};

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
    silhouette_mask mask = {source.width, source.height, source.columns, source.cell_width,
                            source.cell_height, mask_pixel, &source};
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
    const text_mask dot = {84, 84, 2, {{0, 0}}};
    const text_mask column = {84, 42, 2, {{5, 1}, {5, 2}, {5, 40}, {5, 41}, {7, 3}}};
    const text_mask second_cell = {84, 42, 2, {{42, 10}, {83, 0}}};
    const text_mask short_mask = {42, 50, 1, {{3, 43}, {5, 48}, {5, 49}}};
    const text_mask cut = {62, 42, 2, {{42, 0}, {61, 2}, {61, 3}}};
    // A pack's cells of 48 by 40, two a row: cell 3 is the second of the second row.
    const text_mask wide = {96, 80, 2, {{49, 43}, {49, 78}, {49, 79}, {95, 40}}, 48, 40};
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
        {"cells of 48 by 40: rows of 40, a run ending at the cell's foot", &wide, 3, 0, 1,
         "1,3+1x1 1,38+1x2 47,0+1x1"},
        {"cells of 48 by 40 mirrored: columns from the 48th", &wide, 3, 1, 2,
         "92,6+2x2 92,76+2x4 0,0+2x2"},
        {"cells of 48 by 40: the first cell holds none of them", &wide, 0, 0, 1, ""},
        {"a negative cell", &dot, -1, 0, 1, ""},
    };
    for (const row &r : rows)
        EXPECT_EQ(r.strips, strips_text(*r.mask, r.cell, r.mirrored, r.scale)) << r.what;
}

// A list never grows past what the caller can hold, however many runs the cell has.
TEST(SilhouetteStrips, CappedAtTheCallersRoom)
{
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

// A pack's cells: another size, not square; the next cell along and down, and mirroring,
// count by that size. A mask whose cells have no size has no strips.
TEST(SilhouetteStrips, CellsOfAnotherSize)
{
    // Two columns of 5 by 3 cells, two rows: cell 3 starts at 5, 3.
    const text_mask packed = {10, 6, 2, {{0, 0}, {5, 3}, {5, 4}, {9, 5}}};
    struct row {
        const char *what;
        int32_t cell;
        int mirrored;
        int32_t scale;
        int32_t cell_width;
        int32_t cell_height;
        const char *strips;
    } rows[] = {
        {"the first cell", 0, 0, 1, 5, 3, "0,0+1x1"},
        {"the second row's second cell", 3, 0, 1, 5, 3, "0,0+1x2 4,2+1x1"},
        {"mirrored across the cell's own width", 3, 1, 1, 5, 3, "4,0+1x2 0,2+1x1"},
        {"scale 2", 3, 0, 2, 5, 3, "0,0+2x4 8,4+2x2"},
        {"the cell above holds none of the row below's pixels", 1, 0, 1, 5, 3, ""},
        {"no width", 0, 0, 1, 0, 3, ""},
        {"no height", 0, 0, 1, 5, 0, ""},
    };
    for (const row &r : rows) {
        text_mask sized = packed;
        sized.cell_width = r.cell_width;
        sized.cell_height = r.cell_height;
        EXPECT_EQ(r.strips, strips_text(sized, r.cell, r.mirrored, r.scale)) << r.what;
    }
}
