// Window shapes from silhouette masks, read back from real GDI regions under Wine: the
// strips of small painted fixtures and of the program's own mask, mirroring, inversion,
// the mode 1 copies and the mode 2 builds given to a window, and that no region leaks.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "behaviour/pet_state.h"
#include "behaviour/engine.h"
#include "behaviour/settings_values.h"
#include "win32/pet_shape.h"
#include "win32/silhouette.h"
#include "win32/program.h"
#include "support/gdi_objects.h"
#include "support/message_recorder.h"
#include "support/regions.h"
#include "support/test_pet.h"

// ---------------------------------------------------------------------------------------
// Fixture mask: 3 cells by 2, plus a 20-pixel sliver on the right that belongs to no cell,
// so each row has padding bits; painted with GDI and read back the way the program reads
// its mask, so the bit layout is GDI's, not this file's.

enum { fixture_width = 3 * 42 + 20, fixture_height = 2 * 42 };

struct painted_strip {
    int cell_x, cell_y;  // the cell's top-left pixel in the mask
    strip s;
};

// Cell 4 (column 1, row 1) holds the runs worth checking one by one.
static const std::vector<strip> &cell4_strips(void)
{
    static const std::vector<strip> strips = {
        {1, 0, 1},                             // one pixel at the top
        {2, 41, 42},                           // one pixel in the bottom row
        {3, 0, 42},                            // the whole column
        {5, 3, 6},   {5, 10, 42},              // two runs, the second reaching the bottom
        {7, 5, 6},   {7, 7, 8},   {7, 9, 10},  // alternating pixels
        {40, 20, 30},
        {41, 0, 41},                           // stops one short of the bottom
    };
    return strips;
}

// Whole-height strips for columns first..last - 1.
static std::vector<strip> full_columns(int first, int last)
{
    std::vector<strip> all;
    for (int x = first; x < last; x++)
        all.push_back({x, 0, 42});
    return all;
}

static std::vector<strip> full_cell(void) { return full_columns(0, 42); }

static std::vector<painted_strip> fixture_paint(void)
{
    std::vector<painted_strip> paint;
    for (const strip &s : cell4_strips())
        paint.push_back({42, 42, s});
    for (const strip &s : full_cell())
        paint.push_back({42, 0, s});                  // cell 1, right above cell 4
    paint.push_back({0, 42, {41, 0, 42}});            // cell 3, the column left of cell 4
    paint.push_back({0, 0, {10, 12, 30}});            // cell 0
    paint.push_back({126, 0, {0, 0, 42}});            // the sliver's first column
    paint.push_back({126, 0, {19, 2, 5}});            // and its last
    return paint;                                     // cells 2 and 5 stay empty
}

// Points the silhouette globals at the fixture, its bits complemented when asked.
static void load_fixture_mask(int columns, int complement_bits, int inverted)
{
    static std::vector<uint8_t> fixture_bits;  // the painted mask, bottom-up rows
    static std::vector<uint8_t> bits;          // what the globals point at
    if (fixture_bits.empty()) {
        std::vector<RECT> white;
        for (const painted_strip &p : fixture_paint())
            white.push_back({p.cell_x + p.s.x, p.cell_y + p.s.top, p.cell_x + p.s.x + 1,
                             p.cell_y + p.s.bottom});
        fixture_bits = paint_mask(fixture_width, fixture_height, white);
        // Padding bits set: reading past the mask's width would show them as silhouette.
        int stride = mask_stride(fixture_width);
        for (int row = 0; row < fixture_height; row++) {
            uint8_t *line = &fixture_bits[(size_t)row * stride];
            line[fixture_width / 8] |= (uint8_t)(0xFF >> (fixture_width % 8));
            for (int b = fixture_width / 8 + 1; b < stride; b++)
                line[b] = 0xFF;
        }
    }
    bits = fixture_bits;
    if (complement_bits)
        for (uint8_t &b : bits)
            b = (uint8_t)~b;
    program.silhouette.bits = bits.data();
    program.silhouette.width = fixture_width;
    program.silhouette.height = fixture_height;
    program.silhouette.columns = columns;
    program.silhouette.rows = fixture_height / 42;
    program.silhouette.stride = mask_stride(fixture_width);
    program.silhouette.inverted = inverted;
}

struct fixture_case {
    int columns;
    int index;
    std::vector<strip> expected;
    const char *what;
};

static const std::vector<fixture_case> &fixture_cases(void)
{
    static const std::vector<fixture_case> cases = {
        {3, 4, cell4_strips(), "cell 4: second mask row, second column"},
        {3, 3, {{41, 0, 42}}, "cell 3: only its right column"},
        {3, 1, full_cell(), "cell 1: every pixel"},
        {3, 0, {{10, 12, 30}}, "cell 0"},
        {3, 5, {}, "cell 5: no silhouette, no region"},
        {4, 3, {{0, 0, 42}, {19, 2, 5}}, "a cell cut by the mask's right edge keeps its 20 columns"},
    };
    return cases;
}

// The silhouette mask belongs to the program's shared pictures: each test puts back what it
// found.
class FixtureMask : public ::testing::Test {
protected:
    void SetUp() override { saved_mask = program.silhouette; }
    void TearDown() override { program.silhouette = saved_mask; }
    silhouette_image saved_mask;
};

TEST_F(FixtureMask, EachRunOfAColumnIsOneStripMirroredAboutTheCentre)
{
    // The same cells read from the bits as painted and from complemented bits with the
    // inversion flag: both must give the painted strips.
    for (int inverted = 0; inverted <= 1; inverted++) {
        for (const fixture_case &c : fixture_cases()) {
            load_fixture_mask(c.columns, inverted, inverted);
            for (int mirrored = 0; mirrored <= 1; mirrored++) {
                HRGN region = build_scaled_shape_region(c.index, mirrored, 1);
                std::vector<strip> expected = mirrored ? mirror_strips(c.expected) : c.expected;
                EXPECT_EQ(expected, strips_of_region(region))
                    << c.what << (mirrored ? ", mirrored" : ", as drawn")
                    << (inverted ? ", complemented bits read inverted" : "");
                EXPECT_EQ(c.expected.empty(), region == NULL) << c.what;
                if (region)
                    DeleteObject(region);
            }
        }
    }
}

TEST_F(FixtureMask, InvertedFlagMakesTheZeroBitsTheCat)
{
    load_fixture_mask(3, 0, 1);
    const struct {
        int index;
        std::vector<strip> expected;
        const char *what;
    } cases[] = {
        {5, full_cell(), "the empty cell becomes all cat"},
        {1, {}, "the full cell becomes empty"},
        {3, full_columns(0, 41), "all but the one painted column"},
    };
    for (const auto &c : cases) {
        HRGN region = build_scaled_shape_region(c.index, 0, 1);
        EXPECT_EQ(c.expected, strips_of_region(region)) << c.what;
        if (region)
            DeleteObject(region);
    }
}

// ---------------------------------------------------------------------------------------
// Shapes given to a window. A plain popup stands in for the pet window and a small pet
// state for the real one: the fixture mask has six cells.

class WindowShape : public FixtureMask {
protected:
    void SetUp() override
    {
        FixtureMask::SetUp();
        saved_program = program;
        saved_settings_copy = current_settings;
        small_state = pet_state_record();
        new_window();
        ASSERT_NE(nullptr, window);
        load_fixture_mask(3, 0, 0);
        start_recording_boxes();
    }
    void TearDown() override
    {
        release_shape_regions();
        if (IsWindow(window))
            DestroyWindow(window);
        program = saved_program;
        current_settings = saved_settings_copy;
        stop_recording_boxes();
        FixtureMask::TearDown();
    }
    // A fresh window without a region becomes the cat's window.
    void new_window(void)
    {
        if (window && IsWindow(window))
            DestroyWindow(window);
        window = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "shape", WS_POPUP, 100, 100, 42, 42, NULL,
                                 NULL, GetModuleHandleA(NULL), NULL);
        cat = cat_record();
        cat.pet = &small_state;
        cat.window = window;
    }
    void show(int image, int mirrored)
    {
        small_state.draw_image = image;
        small_state.draw_mirrored = mirrored;
        apply_shape_region(&cat);
    }
    HWND window = NULL;
    pet_state_record small_state;
    cat_record cat;
    program_record saved_program;
    Settings saved_settings_copy;
};

TEST_F(WindowShape, EachChangeGivesTheWindowTheShapeOfTheFrame)
{
    const struct {
        int image, mirrored;
        int mode1_type;                    // GetWindowRgn afterwards
        std::vector<strip> mode1_strips;
        int mode2_type;
        std::vector<strip> mode2_strips;
        const char *what;
    } steps[] = {
        {4, 0, COMPLEXREGION, cell4_strips(), COMPLEXREGION, cell4_strips(), "first shape"},
        {4, 1, COMPLEXREGION, mirror_strips(cell4_strips()), COMPLEXREGION, mirror_strips(cell4_strips()),
         "the same cell mirrored"},
        {5, 0, NULLREGION, {}, COMPLEXREGION, mirror_strips(cell4_strips()),
         "empty cell: mode 1 shows nothing, mode 2 keeps the shape"},
        {1, 1, SIMPLEREGION, full_cell(), SIMPLEREGION, full_cell(), "the full cell"},
        {0, 0, SIMPLEREGION, {{10, 12, 30}}, SIMPLEREGION, {{10, 12, 30}}, "a single strip"},
    };
    for (int mode = 1; mode <= 2; mode++) {
        current_settings.mode = mode;
        SCOPED_TRACE(mode == 1 ? "mode 1" : "mode 2");
        if (mode == 1) {
            ASSERT_EQ(1, precompute_shape_regions(1));
        }
        int type = 0;
        strips_of_window(window, &type);
        EXPECT_EQ(ERROR, type) << "a new window has no region";
        for (const auto &step : steps) {
            show(step.image, step.mirrored);
            std::vector<strip> strips = strips_of_window(window, &type);
            EXPECT_EQ(mode == 1 ? step.mode1_type : step.mode2_type, type) << step.what;
            EXPECT_EQ(mode == 1 ? step.mode1_strips : step.mode2_strips, strips) << step.what;
        }
        if (mode == 1) {
            // The window freed what it was given; the tables still hold their own regions.
            for (int i = 0; i < 6; i++) {
                EXPECT_EQ(i == 2 || i == 5 ? 0u : (DWORD)OBJ_REGION,
                          program.regions_as_drawn[i] ? GetObjectType(program.regions_as_drawn[i]) : 0u) << "cell " << i;
                EXPECT_EQ(i == 2 || i == 5 ? 0u : (DWORD)OBJ_REGION,
                          program.regions_mirrored[i] ? GetObjectType(program.regions_mirrored[i]) : 0u) << "cell " << i;
            }
            EXPECT_EQ(cell4_strips(), strips_of_region(program.regions_as_drawn[4]));
            EXPECT_EQ(mirror_strips(cell4_strips()), strips_of_region(program.regions_mirrored[4]));
            release_shape_regions();
            EXPECT_EQ(nullptr, program.regions_as_drawn);
            EXPECT_EQ(nullptr, program.regions_mirrored);
            new_window();
        }
    }
}

TEST_F(WindowShape, PreparingTheShapeByMode)
{
    const struct {
        int mode;
        int type;  // of the window's region afterwards
        std::vector<strip> strips;
        int tables;
    } cases[] = {
        {1, COMPLEXREGION, cell4_strips(), 1},
        {2, COMPLEXREGION, cell4_strips(), 0},
        {3, ERROR, {}, 0},   // no shape until the first change of frame
        {-1, ERROR, {}, 0},
    };
    for (const auto &c : cases) {
        current_settings.mode = c.mode;
        small_state.draw_image = 4;
        small_state.draw_mirrored = 0;
        EXPECT_EQ(1, prepare_window_shape(&cat)) << "mode " << c.mode;
        int type = 0;
        std::vector<strip> strips = strips_of_window(window, &type);
        EXPECT_EQ(c.type, type) << "mode " << c.mode;
        EXPECT_EQ(c.strips, strips) << "mode " << c.mode;
        EXPECT_EQ(c.tables, program.regions_as_drawn != NULL) << "mode " << c.mode;
        EXPECT_EQ(c.tables, program.regions_mirrored != NULL) << "mode " << c.mode;
        release_shape_regions();
        SetWindowRgn(window, NULL, FALSE);
    }
}

TEST_F(WindowShape, NoRegionOutlivesItsOwner)
{
    long at_start = gdi_objects_in_use();
    HRGN one = build_scaled_shape_region(4, 1, 1);
    EXPECT_EQ(at_start + 1, gdi_objects_in_use()) << "a build leaves one region: its strips were merged and freed";
    DeleteObject(one);
    EXPECT_EQ(at_start, gdi_objects_in_use());

    current_settings.mode = 1;
    ASSERT_EQ(1, precompute_shape_regions(1));
    EXPECT_EQ(at_start + 8, gdi_objects_in_use()) << "one region for each of 4 cells with silhouette, twice";
    show(4, 0);
    long shown = gdi_objects_in_use();
    for (int i = 0; i < 1000; i++)
        show(i % 6, i / 6 % 2);
    EXPECT_EQ(shown, gdi_objects_in_use()) << "mode 1: 1000 copies given to the window";

    current_settings.mode = 2;
    for (int i = 0; i < 1000; i++)
        show(i % 6, i / 6 % 2);
    EXPECT_EQ(shown, gdi_objects_in_use()) << "mode 2: 1000 builds given to the window";

    release_shape_regions();
    DestroyWindow(window);
    EXPECT_EQ(at_start, gdi_objects_in_use()) << "tables released, window gone";

    show(4, 0);
    EXPECT_EQ(nullptr, test_cat()->current_region) << "a shape the window refuses is not kept";
    EXPECT_EQ(at_start, gdi_objects_in_use()) << "and not leaked";
}

// ---------------------------------------------------------------------------------------
// The real program, started on this executable's resources with the window hidden, its
// timer stopped so that the ticks sent below are the only ones.

class RealPet : public ::testing::Test {
protected:
    void start(int mode)
    {
        start_recording_boxes();
        ASSERT_EQ(1, start_test_pet(settings_with_mode(mode), SW_HIDE)) << describe_recorded_boxes();
        KillTimer(test_window(), 1);
    }
    void TearDown() override
    {
        end_test_pet();
        EXPECT_TRUE(recorded_boxes.empty()) << describe_recorded_boxes();
        stop_recording_boxes();
    }
};

TEST_F(RealPet, EveryCellOfTheProgramsMaskAsDrawnAndMirrored)
{
    start(1);
    ASSERT_NE(nullptr, program.regions_as_drawn);
    ASSERT_NE(nullptr, program.regions_mirrored);
    size_t fewest = 1000, most = 0;
    for (int i = 0; i < sheet_image_count; i++) {
        std::vector<strip> as_drawn = program_mask_strips(i, 0);
        EXPECT_FALSE(as_drawn.empty()) << "cell " << i << " of the mask has no cat";
        EXPECT_EQ(as_drawn, strips_of_region(program.regions_as_drawn[i])) << "cell " << i;
        EXPECT_EQ(program_mask_strips(i, 1), strips_of_region(program.regions_mirrored[i])) << "cell " << i << " mirrored";
        fewest = std::min(fewest, as_drawn.size());
        most = std::max(most, as_drawn.size());
    }
    printf("strips per cell of the program's mask: %zu to %zu\n", fewest, most);
}

TEST_F(RealPet, StartUpShapeByMode)
{
    const struct {
        int mode;
        int type;   // of the window's region after start-up
        int cell;   // 1: the shape of the first frame; 0: the strips below
        std::vector<strip> strips;
    } cases[] = {
        {0, SIMPLEREGION, 0, full_cell()},  // the backdrop's plain rectangle
        {1, COMPLEXREGION, 1, {}},
        {2, COMPLEXREGION, 1, {}},
        {3, ERROR, 0, {}},                  // no shape until the first change of frame
    };
    for (const auto &c : cases) {
        start(c.mode);
        int type = 0;
        std::vector<strip> strips = strips_of_window(test_window(), &type);
        EXPECT_EQ(c.type, type) << "mode " << c.mode;
        EXPECT_EQ(c.cell ? program_mask_strips(test_pet()->draw_image, test_pet()->draw_mirrored) : c.strips, strips) << "mode " << c.mode;
        end_test_pet();
    }
}

// Before each tick the window gets a one-pixel marker shape; afterwards the marker must
// still be there unless the frame changed in a shaped mode, and then the window must have
// the silhouette of the new frame.
TEST_F(RealPet, TickReplacesTheShapeOnlyWhenTheFrameChanges)
{
    const std::vector<strip> marker = {{0, 0, 1}};
    for (int mode = 0; mode <= 3; mode++) {
        start(mode);
        long frame_changes = 0, moves_only = 0, still = 0;
        for (int tick = 0; tick < 1500; tick++) {
            SetWindowRgn(test_window(), CreateRectRgn(0, 0, 1, 1), FALSE);
            int32_t x = test_pet()->x, y = test_pet()->y, image = test_pet()->draw_image, mirrored = test_pet()->draw_mirrored;
            SendMessageA(test_window(), WM_TIMER, 1, 0);
            int frame_changed = image != test_pet()->draw_image || mirrored != test_pet()->draw_mirrored;
            int moved = x != test_pet()->x || y != test_pet()->y;
            frame_changes += frame_changed;
            moves_only += moved && !frame_changed;
            still += !moved && !frame_changed;
            int type = 0;
            std::vector<strip> shape = strips_of_window(test_window(), &type);
            std::vector<strip> expected =
                mode != 0 && frame_changed ? program_mask_strips(test_pet()->draw_image, test_pet()->draw_mirrored) : marker;
            if (expected != shape) {
                ADD_FAILURE() << "mode " << mode << ", tick " << tick << ": image " << image << "->" << test_pet()->draw_image
                              << ", mirrored " << mirrored << "->" << test_pet()->draw_mirrored << ", moved " << moved
                              << "\nexpected " << ::testing::PrintToString(expected)
                              << "\nshape    " << ::testing::PrintToString(shape);
                break;
            }
        }
        EXPECT_LT(0, frame_changes) << "mode " << mode << ": the ticks must change the frame";
        EXPECT_LT(0, moves_only) << "mode " << mode << ": and move the pet without changing it";
        EXPECT_LT(0, still) << "mode " << mode << ": and leave it alone";
        printf("mode %d: %ld ticks changed the frame, %ld only moved, %ld changed nothing\n", mode, frame_changes,
               moves_only, still);
        end_test_pet();
    }
}

// Figures for the record, never checked: what the start-up precomputation of mode 1 and one
// build of mode 2 cost here. Medians, since Wine's costs jump with scheduling.
static double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

TEST_F(RealPet, PrintsTheCostOfBuildingShapes)
{
    start(1);
    LARGE_INTEGER frequency, begin, end;
    QueryPerformanceFrequency(&frequency);
    auto elapsed_us = [&]() { return (double)(end.QuadPart - begin.QuadPart) * 1e6 / (double)frequency.QuadPart; };

    std::vector<double> precompute;
    for (int run = 0; run < 21; run++) {
        release_shape_regions();
        QueryPerformanceCounter(&begin);
        ASSERT_EQ(1, precompute_shape_regions(1));
        QueryPerformanceCounter(&end);
        precompute.push_back(elapsed_us());
    }
    std::vector<double> build, copy_given, build_given;
    for (int run = 0; run < 4320; run++) {
        int index = run % 108, mirrored = run / 108 % 2;
        QueryPerformanceCounter(&begin);
        HRGN region = build_scaled_shape_region(index, mirrored, 1);
        QueryPerformanceCounter(&end);
        build.push_back(elapsed_us());
        DeleteObject(region);
    }
    test_pet()->draw_image = 0;
    for (int run = 0; run < 2160; run++) {
        test_pet()->draw_image = run % 108;
        test_pet()->draw_mirrored = run / 108 % 2;
        current_settings.mode = run % 2 ? 2 : 1;
        QueryPerformanceCounter(&begin);
        apply_shape_region(test_cat());
        QueryPerformanceCounter(&end);
        (run % 2 ? build_given : copy_given).push_back(elapsed_us());
    }
    current_settings.mode = 1;
    printf("precompute_shape_regions (216 shapes), median of %zu: %.0f us\n", precompute.size(), median(precompute));
    printf("build_shape_region, median of %zu: %.1f us\n", build.size(), median(build));
    printf("apply_shape_region mode 1 (copy + SetWindowRgn), median of %zu: %.1f us\n", copy_given.size(),
           median(copy_given));
    printf("apply_shape_region mode 2 (build + SetWindowRgn), median of %zu: %.1f us\n", build_given.size(),
           median(build_given));
}

// At scale s every cell's shape is its shape at scale 1 multiplied: the same as the scale-1
// region put through a transform that multiplies by s (GDI's own scaling as the oracle).
TEST_F(RealPet, ScaledShapesAreTheUnscaledOnesMultiplied)
{
    start(1);
    for (int scale = 2; scale <= 4; scale++) {
        for (int i = 0; i < sheet_image_count; i += 7) {
            for (int mirrored = 0; mirrored <= 1; mirrored++) {
                HRGN plain = build_scaled_shape_region(i, mirrored, 1);
                HRGN scaled = build_scaled_shape_region(i, mirrored, scale);
                ASSERT_NE(nullptr, plain) << "cell " << i;
                ASSERT_NE(nullptr, scaled) << "cell " << i;
                DWORD size = GetRegionData(plain, 0, NULL);
                std::vector<char> data(size);
                GetRegionData(plain, size, (RGNDATA *)data.data());
                XFORM times = {(FLOAT)scale, 0, 0, (FLOAT)scale, 0, 0};
                HRGN expected = ExtCreateRegion(&times, size, (RGNDATA *)data.data());
                ASSERT_NE(nullptr, expected);
                EXPECT_TRUE(EqualRgn(expected, scaled))
                    << "cell " << i << (mirrored ? " mirrored" : "") << " at scale " << scale;
                DeleteObject(expected);
                DeleteObject(plain);
                DeleteObject(scaled);
            }
        }
    }
}
