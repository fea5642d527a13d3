// The dialogs at a DPI: the pictures' whole-number scale, lengths in proportion, and the
// block enlargement of a picture's pixels, for pixels of one, three and four bytes.
#include <gtest/gtest.h>

#include <stdint.h>

#include <string>
#include <vector>

#include "behaviour/dialog_scale.h"

TEST(DialogScale, PicturesGrowByWholeStepsOfTheDpiAlone)
{
    static const struct {
        int32_t dpi, scale;
    } cases[] = {
        {96, 1}, {120, 1}, {144, 1}, {191, 1}, {192, 2}, {240, 2},
        {288, 3}, {384, 4}, {768, 4}, {0, 1}, {-96, 1}, {48, 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.scale, dialog_picture_scale(c.dpi)) << "at " << c.dpi << " DPI";
}

TEST(DialogScale, LengthsGrowInProportionRoundedToTheNearestPixel)
{
    static const struct {
        int32_t length, dpi, expected;
    } cases[] = {
        {12, 96, 12},  {12, 192, 24},  {12, 144, 18}, {12, 120, 15},  // whole results
        {7, 144, 11},   // 10.5 rounds up
        {5, 115, 6},    // 5.99 rounds up
        {5, 105, 5},    // 5.47 rounds down
        {1, 48, 1},     // 0.5: a positive length never vanishes
        {1, 10, 1},     // 0.1 all the same
        {0, 192, 0},    // nothing stays nothing
        {385, 0, 385},  // an unknown DPI counts as 96
        {385, -5, 385},
        {2000000000, 960, INT32_MAX},  // held at the int32 limit
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.expected, dialog_length(c.length, c.dpi))
            << c.length << " pixels at 96 DPI, at " << c.dpi << " DPI";
}

// The Option dialog is 404 by 462 at 96 DPI; with room for a frame (12 by 40) it is 416 by
// 502. At 200 % it would be 832 by 1004: a 1280 by 800 screen, or 1024 by 768, takes it
// only at a lower DPI, the highest that fits.
TEST(DialogScale, ADialogSteppedDownUntilItFitsItsArea)
{
    static const struct {
        int32_t dpi, width, height, area_width, area_height, expected;
    } cases[] = {
        {96, 416, 502, 1024, 768, 96},     // fits as it is
        {192, 416, 502, 1920, 1080, 192},  // fits at 200 % on a large screen
        {192, 416, 502, 1280, 800, 153},   // 502 * 153 / 96 = 800.06, to the nearest 800
        {192, 416, 502, 1280, 770, 147},   // a panel takes 30 rows
        {192, 416, 502, 1024, 768, 146},
        {192, 416, 502, 600, 1080, 138},   // too wide: the width decides
        {144, 416, 502, 1280, 800, 144},
        {192, 416, 502, 200, 200, 48},     // nothing fits: the lowest step
        {40, 416, 502, 200, 200, 40},      // already below it: left as it is
        {0, 416, 502, 1024, 768, 96},      // an unknown DPI counts as 96
    };
    for (const auto &c : cases) {
        int32_t dpi = dialog_fitting_dpi(c.dpi, c.width, c.height, c.area_width, c.area_height);
        EXPECT_EQ(c.expected, dpi) << c.width << " by " << c.height << " at " << c.dpi << " DPI in "
                                   << c.area_width << " by " << c.area_height;
        if (dpi == c.expected && dpi > 48) {
            EXPECT_LE(dialog_length(c.height, dpi), c.area_height);
            EXPECT_LE(dialog_length(c.width, dpi), c.area_width);
        }
    }
}

// A picture of width by height pixels whose every byte tells its pixel and its place in it.
static std::vector<unsigned char> numbered_picture(int width, int height, int pixel_size)
{
    std::vector<unsigned char> pixels((size_t)width * height * pixel_size);
    for (size_t i = 0; i < pixels.size(); i++)
        pixels[i] = (unsigned char)(i * 7 + 1);
    return pixels;
}

TEST(DialogScale, EveryPicturePixelBecomesAnExactBlock)
{
    static const struct {
        int width, height, pixel_size, scale;
    } cases[] = {
        {3, 2, 4, 2},  // Win32's 32-bit pixels
        {5, 3, 3, 2},  // FLTK's RGB bytes
        {2, 3, 3, 3},
        {1, 1, 4, 4},  // one pixel, the largest scale
        {4, 1, 1, 3},  // one row
        {1, 4, 3, 2},  // one column
        {3, 3, 4, 1},  // scale 1: a plain copy
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + ", " +
                     std::to_string(c.pixel_size) + " bytes a pixel, scale " +
                     std::to_string(c.scale));
        std::vector<unsigned char> source = numbered_picture(c.width, c.height, c.pixel_size);
        int wide = c.width * c.scale, high = c.height * c.scale;
        // One byte more than the enlargement needs, which must stay as it was.
        std::vector<unsigned char> target((size_t)wide * high * c.pixel_size + 1, 0xEE);
        enlarge_picture(source.data(), c.width, c.height, c.pixel_size, c.scale, target.data());
        int wrong = 0;
        for (int y = 0; y < high; y++)
            for (int x = 0; x < wide; x++)
                for (int b = 0; b < c.pixel_size; b++) {
                    unsigned char expected =
                        source[((size_t)(y / c.scale) * c.width + x / c.scale) * c.pixel_size + b];
                    unsigned char got = target[((size_t)y * wide + x) * c.pixel_size + b];
                    if (got != expected && !wrong++)
                        ADD_FAILURE() << "pixel (" << x << "," << y << ") byte " << b << " is "
                                      << (int)got << ", expected " << (int)expected;
                }
        EXPECT_EQ(0, wrong);
        EXPECT_EQ(0xEE, target.back()) << "written past the enlarged picture";
    }
}

TEST(DialogScale, NothingIsWrittenForNoPictureOrNoScale)
{
    static const struct {
        const char *what;
        int width, height, scale;
    } cases[] = {
        {"scale 0", 2, 2, 0},
        {"negative scale", 2, 2, -2},
        {"no width", 0, 2, 2},
        {"no height", 2, 0, 2},
        {"negative size", -3, 2, 2},
    };
    std::vector<unsigned char> source = numbered_picture(2, 2, 3);
    for (const auto &c : cases) {
        std::vector<unsigned char> target(64, 0xEE);
        enlarge_picture(source.data(), c.width, c.height, 3, c.scale, target.data());
        EXPECT_EQ(std::vector<unsigned char>(64, 0xEE), target) << c.what;
    }
}
