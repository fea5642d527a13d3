// Frame composition on real GDI, pixel by pixel: the key colour and nothing else shows the
// backdrop, mirroring reverses the columns, cells are found by row and column, and the
// backdrop of a move is patched from the old one exactly where the old and new places meet.
#include <gtest/gtest.h>
#include <windows.h>

#include <stdlib.h>

#include <string>

#include "behaviour/pet_state.h"
#include "win32/pet_picture.h"
#include "win32/drawing_surfaces.h"
#include "win32/pet_window.h"
#include "win32/program.h"
#include "win32/artwork.h"
#include "support/message_recorder.h"
#include "support/pixels.h"
#include "support/pump.h"
#include "support/test_pet.h"

// Every surface here is this many pixels on each side, and it is also the column and row step in
// the sheet: image 107 of a 20-column sheet sits at column 107 % 20 = 7 and row 107 / 20 = 5, so
// at (7 * 42, 5 * 42) = (294, 210).
enum { cell = 42 };

static const uint32_t key = 0xFFFF00;  // RGB(255,255,0)

// Fixture cell 0: a colour ramp with a yellow block and, on row 1, yellow next to colours
// that are nearly yellow, black and white. Cell 1 is all black.
static uint32_t fixture_cell_pixel(int x, int y)
{
    // Columns 1 to 6 of row 1 hold the key, then three colours that differ from it by one in a
    // single channel, then black and white. The mode 0 test expects only column 1 to show the
    // backdrop, so a comparison with any tolerance fails at columns 2 to 4.
    if (y == 1 && x >= 1 && x <= 6) {
        static const uint32_t row_1[] = {key, rgb_pixel(254, 255, 0), rgb_pixel(255, 254, 0),
                                         rgb_pixel(255, 255, 1), rgb_pixel(0, 0, 0),
                                         rgb_pixel(255, 255, 255)};
        return row_1[x - 1];
    }
    // There are two key areas: the block from (20, 30) to the cell's far corner, and the row 10
    // stripe over columns 0 to 14. Neither is symmetric, so a mirrored frame puts backdrop pixels
    // in different places from an unmirrored one.
    if ((x >= 20 && y >= 30) || (y == 10 && x < 15))
        return key;
    // The channels stay within 0..255 (column 41 gives red 215, row 41 gives green 225). Blue 200
    // keeps every ramp pixel apart from the key, whose blue is 0.
    return rgb_pixel(10 + x * 5, 20 + y * 5, 200);
}

// From column 42 on, every pixel is 0, which is how the shaped-modes test recognises the second
// cell.
static uint32_t fixture_sheet_pixel(int x, int y) { return x < cell ? fixture_cell_pixel(x, y) : 0; }

// At column 41 the red is 246, so the backdrop also stays in range. Its blue of 77 differs from
// the fixture's 200, so a pixel taken from the wrong source shows up.
static uint32_t backdrop_pattern(int x, int y) { return rgb_pixel(x * 6, y * 6, 77); }

// A window that paints a pattern fixed to the screen, so that every capture offset shows.
static LRESULT CALLBACK pattern_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message != WM_PAINT)
        return DefWindowProcA(window, message, wparam, lparam);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    // The origin is turned into screen coordinates so the colour depends on the screen position
    // alone. screen_shows_pattern and a capture at any offset can then rebuild the expected pixel
    // from screen coordinates.
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    dib_surface picture;
    // If the surface cannot be made, nothing is drawn, but EndPaint still validates the area, so
    // the paint request does not repeat.
    if (create_dib_surface(&picture, client.right, client.bottom)) {
        // GDI may batch drawing into a DIB section, so pending work is flushed before its memory
        // is written directly.
        GdiFlush();
        for (int y = 0; y < picture.height; y++)
            for (int x = 0; x < picture.width; x++)
                picture.set(x, y, rgb_pixel((origin.x + x) * 3 % 256, (origin.y + y) * 5 % 256, 150));
        write_surface(dc, 0, 0, &picture);
        release_dib_surface(&picture);
    }
    EndPaint(window, &paint);
    return 0;
}

// Whether the screen shows the pattern window's pixels in the cell at (x, y).
static bool screen_shows_pattern(int left, int top)
{
    dib_surface seen;
    if (!create_dib_surface(&seen, cell, cell))
        return false;
    HDC screen = GetDC(NULL);
    // A cell-sized square is read from the whole screen at (left, top), so other windows covering
    // the pattern would also count as a mismatch.
    read_surface(screen, left, top, &seen);
    ReleaseDC(NULL, screen);
    bool same = true;
    // The loop conditions stop at the first differing pixel.
    for (int y = 0; y < cell && same; y++)
        for (int x = 0; x < cell && same; x++)
            same = seen.at(x, y) == rgb_pixel((left + x) * 3 % 256, (top + y) * 5 % 256, 150);
    release_dib_surface(&seen);
    return same;
}

// The comparison runs over a's width and height, and the function returns 0 at the first
// difference.
static int same_pixels(const dib_surface &a, const dib_surface &b)
{
    for (int y = 0; y < a.height; y++)
        for (int x = 0; x < a.width; x++)
            if (a.at(x, y) != b.at(x, y))
                return 0;
    return 1;
}

class Composition : public ::testing::Test {
protected:
    dib_surface sheet_fixture = {};
    // This holds the bitmap that was selected into program.sheet_surface before the swap. It stays
    // NULL when use_fixture_sheet was not called, and TearDown restores the sheet only when it is
    // set.
    HGDIOBJ real_sheet = NULL;
    int real_columns = 0;
    HWND pattern_window = NULL;

    void start(int mode)
    {
        // Recording starts before the pet does, so any box shown during start-up is caught by the
        // empty check below.
        start_recording_boxes();
        ASSERT_EQ(1, start_test_pet(settings_with_mode(mode), SW_HIDE)) << describe_recorded_boxes();
        ASSERT_TRUE(recorded_boxes.empty()) << describe_recorded_boxes();
    }

    void TearDown() override
    {
        // The real bitmap goes back into the sheet DC before the fixture is released, because GDI
        // cannot delete a bitmap that is still selected into a DC.
        if (real_sheet) {
            SelectObject(program.sheet_surface, real_sheet);
            program.sheet_columns = real_columns;
        }
        release_dib_surface(&sheet_fixture);
        if (pattern_window)
            DestroyWindow(pattern_window);
        end_test_pet();
        stop_recording_boxes();
    }

    // The fixture sheet (2 cells) stands in for the sprite sheet until the test ends.
    void use_fixture_sheet(void)
    {
        ASSERT_TRUE(create_dib_surface(&sheet_fixture, 2 * cell, cell));
        fill_dib_surface(&sheet_fixture, fixture_sheet_pixel);
        SelectObject(sheet_fixture.dc, sheet_fixture.old_bitmap);  // a bitmap lives in one DC
        sheet_fixture.old_bitmap = NULL;
        // SelectObject returns the bitmap it replaces, which is kept so TearDown can put it back.
        real_sheet = SelectObject(program.sheet_surface, sheet_fixture.bitmap);
        real_columns = program.sheet_columns;
        // With two columns, image 1 is the all-black second cell at x = 42.
        program.sheet_columns = 2;
    }

    void show_pattern_window(void)
    {
        WNDCLASSA pattern_class = {};
        pattern_class.lpfnWndProc = pattern_procedure;
        pattern_class.hInstance = GetModuleHandleA(NULL);
        pattern_class.lpszClassName = "MoonyTestPattern";
        // The return value is not checked: in a later test the class is already registered, and
        // CreateWindowExA still finds it.
        RegisterClassA(&pattern_class);
        // The window covers screen x 100..600 and y 100..500. That area contains the probe cell at
        // (300, 250) and every place the tests below put the pet, from (240, 180) to (341, 392)
        // including its 42 pixels.
        pattern_window = CreateWindowExA(WS_EX_NOACTIVATE, "MoonyTestPattern", "pattern", WS_POPUP,
                                         100, 100, 500, 400, NULL, NULL, GetModuleHandleA(NULL), NULL);
        ASSERT_NE(nullptr, pattern_window);
        ShowWindow(pattern_window, SW_SHOWNOACTIVATE);
        UpdateWindow(pattern_window);
        // The X server shows it a moment later: wait until the screen holds its pattern.
        int shown = pump_until([] { return screen_shows_pattern(300, 250); }, 3000);
        ASSERT_TRUE(shown) << "the pattern window never reached the screen";
    }
};

// Compares a 42 by 42 surface with expected(x, y); reports the count and the first misses.
static void expect_pixels(const dib_surface &actual, uint32_t (*expected)(int x, int y, void *context),
                          void *context, const std::string &what)
{
    int misses = 0;
    std::string first;
    for (int y = 0; y < actual.height; y++) {
        for (int x = 0; x < actual.width; x++) {
            uint32_t want = expected(x, y, context);
            if (actual.at(x, y) == want)
                continue;
            // Every miss is counted, but only the first five are described, so the message stays
            // short.
            if (++misses <= 5)
                first += " (" + std::to_string(x) + "," + std::to_string(y) + "): expected " +
                         describe_pixel(want) + " got " + describe_pixel(actual.at(x, y));
        }
    }
    EXPECT_EQ(0, misses) << what << ":" << first;
}

struct compose_case {
    int mirrored;
};

static uint32_t expected_composite(int x, int y, void *context)
{
    int mirrored = *(int *)context;
    // A mirrored frame reads source column 41 - x (x = 0 reads column 41). Key pixels are replaced
    // by the backdrop at the destination (x, y), because the backdrop itself is never mirrored.
    uint32_t pixel = fixture_cell_pixel(mirrored ? cell - 1 - x : x, y);
    return pixel == key ? backdrop_pattern(x, y) : pixel;
}

static uint32_t expected_plain_cell(int x, int y, void *context)
{
    int mirrored = *(int *)context;
    // Shaped modes keep the key colour as an ordinary pixel, so nothing here is replaced.
    return fixture_cell_pixel(mirrored ? cell - 1 - x : x, y);
}

TEST_F(Composition, ModeZeroShowsTheBackdropOnlyThroughTheExactKeyColour)
{
    start(0);
    use_fixture_sheet();
    dib_surface pattern, result;
    ASSERT_TRUE(create_dib_surface(&pattern, cell, cell));
    ASSERT_TRUE(create_dib_surface(&result, cell, cell));
    fill_dib_surface(&pattern, backdrop_pattern);

    for (int mirrored = 0; mirrored <= 1; mirrored++) {
        // The backdrop is rewritten on every pass, so each composite starts from a known pattern.
        write_surface(test_cat()->backdrop, 0, 0, &pattern);
        test_pet()->draw_image = 0;
        test_pet()->draw_mirrored = mirrored;
        compose_frame(test_cat(), result.dc);  // straight into the test's own surface
        // The composite is drawn through GDI into a DIB section, so it is flushed before at()
        // reads its memory.
        GdiFlush();
        expect_pixels(result, expected_composite, &mirrored,
                      mirrored ? "mode 0, mirrored" : "mode 0, as drawn");
    }
    // Repeated, into the program's own buffer: the scratch surfaces keep colours between
    // frames, which must not matter.
    int as_drawn = 0;
    test_pet()->draw_mirrored = 0;
    compose_frame(test_cat(), test_cat()->compose_buffer);
    // The program's buffer is a DC rather than a surface of the test, so its pixels are copied out
    // before the comparison.
    read_surface(test_cat()->compose_buffer, 0, 0, &result);
    expect_pixels(result, expected_composite, &as_drawn, "mode 0, after a mirrored frame");

    release_dib_surface(&pattern);
    release_dib_surface(&result);
}

TEST_F(Composition, ShapedModesDrawThePlainCell)
{
    start(2);
    use_fixture_sheet();
    dib_surface result;
    ASSERT_TRUE(create_dib_surface(&result, cell, cell));
    for (int mirrored = 0; mirrored <= 1; mirrored++) {
        test_pet()->draw_image = 0;
        test_pet()->draw_mirrored = mirrored;
        compose_frame(test_cat(), result.dc);
        GdiFlush();
        expect_pixels(result, expected_plain_cell, &mirrored,
                      mirrored ? "mode 2, mirrored" : "mode 2, as drawn");
    }
    // The second cell of the row (all black) proves the column step.
    test_pet()->draw_image = 1;
    test_pet()->draw_mirrored = 0;
    compose_frame(test_cat(), test_cat()->compose_buffer);
    read_surface(test_cat()->compose_buffer, 0, 0, &result);
    // Only two opposite corners are checked, which is enough to tell the black cell apart from
    // cell 0's ramp.
    EXPECT_EQ(0u, result.at(0, 0));
    EXPECT_EQ(0u, result.at(41, 41));
    release_dib_surface(&result);
}

struct sheet_cell_context {
    const dib_surface *sheet;
    int mirrored;
};

static uint32_t expected_sheet_cell(int x, int y, void *context)
{
    const sheet_cell_context *c = (const sheet_cell_context *)context;
    return c->sheet->at(c->mirrored ? cell - 1 - x : x, y);
}

// The real sheet of 20 columns: image 1 at (0, 0), image 108 at column 7, row 5.
TEST_F(Composition, CellsAreFoundByRowAndColumnOfTheSheet)
{
    start(1);
    // The case coordinates below depend on these dimensions. For example, index 21 is row 1,
    // column 1, so (42, 42).
    ASSERT_EQ(20, program.sheet_columns);
    ASSERT_EQ(6, program.sheet_rows);
    struct cell_case {
        int image, x, y, mirrored;
    } cases[] = {{0, 0, 0, 0}, {107, 294, 210, 0}, {107, 294, 210, 1}, {21, 42, 42, 1}};
    dib_surface sheet_cell, result;
    ASSERT_TRUE(create_dib_surface(&sheet_cell, cell, cell));
    ASSERT_TRUE(create_dib_surface(&result, cell, cell));
    for (const cell_case &c : cases) {
        // The expected cell is copied straight from the loaded sheet, so the test does not depend
        // on what the artwork shows.
        read_surface(program.sheet_surface, c.x, c.y, &sheet_cell);
        test_pet()->draw_image = c.image;
        test_pet()->draw_mirrored = c.mirrored;
        compose_frame(test_cat(), test_cat()->compose_buffer);
        read_surface(test_cat()->compose_buffer, 0, 0, &result);
        sheet_cell_context context = {&sheet_cell, c.mirrored};
        expect_pixels(result, expected_sheet_cell, &context,
                      "image index " + std::to_string(c.image) + (c.mirrored ? " mirrored" : ""));
    }
    release_dib_surface(&sheet_cell);
    release_dib_surface(&result);
}

struct patch_context {
    const dib_surface *screen;  // the screen at the new place, read before the move
    int dx, dy;
};

static uint32_t expected_backdrop_after_move(int x, int y, void *context)
{
    const patch_context *c = (const patch_context *)context;
    // The new place's pixel (x, y) lies at (x + dx, y + dy) in the old place. For a move by (3,
    // 2), new (0, 0) is old (3, 2) and takes the pattern, while new (40, 0) is old (43, 2),
    // outside the cell, and takes the screen.
    int old_x = x + c->dx;
    int old_y = y + c->dy;
    int overlap = abs(c->dx) < cell && abs(c->dy) < cell && old_x >= 0 && old_x < cell &&
                  old_y >= 0 && old_y < cell;
    return overlap ? backdrop_pattern(old_x, old_y) : c->screen->at(x, y);
}

TEST_F(Composition, MoveRecapturesTheBackdropAndPatchesTheOverlap)
{
    start(0);
    show_pattern_window();
    struct move_case {
        int dx, dy;
    } cases[] = {{3, 2}, {-5, 0}, {0, -41}, {0, 41}, {41, -41}, {42, 0}, {0, -42}, {-60, 100}, {1, 0}};
    dib_surface pattern, screen, result;
    ASSERT_TRUE(create_dib_surface(&pattern, cell, cell));
    ASSERT_TRUE(create_dib_surface(&screen, cell, cell));
    ASSERT_TRUE(create_dib_surface(&result, cell, cell));
    fill_dib_surface(&pattern, backdrop_pattern);

    for (const move_case &c : cases) {
        // Each case starts from the same old place and a fresh pattern backdrop, so the cases do
        // not build on each other.
        const int old_x = 300, old_y = 250;
        test_pet()->x = old_x;
        test_pet()->y = old_y;
        MoveWindow(test_window(), old_x, old_y, cell, cell, FALSE);
        write_surface(test_cat()->backdrop, 0, 0, &pattern);
        // The screen at the new place is read before the move. The pet window is hidden there, so
        // this is what the uncovered part of the new backdrop must hold.
        read_surface(program.screen_surface, old_x + c.dx, old_y + c.dy, &screen);

        test_pet()->x = old_x + c.dx;
        test_pet()->y = old_y + c.dy;
        move_pet_window(test_cat(), old_x, old_y, 1);

        read_surface(test_cat()->backdrop, 0, 0, &result);
        patch_context context = {&screen, c.dx, c.dy};
        std::string what = "move by (" + std::to_string(c.dx) + "," + std::to_string(c.dy) + ")";
        expect_pixels(result, expected_backdrop_after_move, &context, what);
        RECT placed;
        GetWindowRect(test_window(), &placed);
        // The window must end at the pet's new coordinates and keep the cell's width.
        EXPECT_EQ(test_pet()->x, placed.left) << what;
        EXPECT_EQ(test_pet()->y, placed.top) << what;
        EXPECT_EQ(cell, placed.right - placed.left) << what;
    }
    release_dib_surface(&pattern);
    release_dib_surface(&screen);
    release_dib_surface(&result);
}

// The context is ignored: the expected backdrop does not depend on the case.
static uint32_t expected_pattern(int x, int y, void *) { return backdrop_pattern(x, y); }

TEST_F(Composition, RepaintWithoutAMoveCapturesNothing)
{
    start(0);
    show_pattern_window();
    test_pet()->x = 200;
    test_pet()->y = 150;
    MoveWindow(test_window(), test_pet()->x, test_pet()->y, cell, cell, FALSE);
    ShowWindow(test_window(), SW_SHOWNOACTIVATE);
    dib_surface pattern, result;
    ASSERT_TRUE(create_dib_surface(&pattern, cell, cell));
    ASSERT_TRUE(create_dib_surface(&result, cell, cell));
    fill_dib_surface(&pattern, backdrop_pattern);
    write_surface(test_cat()->backdrop, 0, 0, &pattern);

    // The pet is redrawn at the place it already holds. If the backdrop were recaptured, it would
    // take the screen's pattern, whose formula differs from backdrop_pattern, and the comparison
    // would fail.
    move_pet_window(test_cat(), test_pet()->x, test_pet()->y, 1);
    read_surface(test_cat()->backdrop, 0, 0, &result);
    expect_pixels(result, expected_pattern, NULL, "backdrop after a repaint in place");
    release_dib_surface(&pattern);
    release_dib_surface(&result);
}

// What the window shows on the screen is compose_buffer, in one piece.
TEST_F(Composition, PaintCopiesTheComposedFrameToTheWindow)
{
    start(0);
    use_fixture_sheet();
    show_pattern_window();
    test_pet()->x = 240;
    test_pet()->y = 180;
    MoveWindow(test_window(), test_pet()->x, test_pet()->y, cell, cell, FALSE);
    ShowWindow(test_window(), SW_SHOWNOACTIVATE);
    test_pet()->draw_image = 0;
    test_pet()->draw_mirrored = 1;
    dib_surface pattern, composed, shown;
    ASSERT_TRUE(create_dib_surface(&pattern, cell, cell));
    ASSERT_TRUE(create_dib_surface(&composed, cell, cell));
    ASSERT_TRUE(create_dib_surface(&shown, cell, cell));
    fill_dib_surface(&pattern, backdrop_pattern);
    write_surface(test_cat()->backdrop, 0, 0, &pattern);
    // UpdateWindow sends WM_PAINT straight to the window, so compose_buffer already holds the
    // frame when it is read on the next lines.
    InvalidateRect(test_window(), NULL, FALSE);
    UpdateWindow(test_window());
    read_surface(test_cat()->compose_buffer, 0, 0, &composed);
    int mirrored = 1;
    expect_pixels(composed, expected_composite, &mirrored, "composed for the paint");

    // The X server shows the window a moment later: wait for it, with a deadline.
    pump_until([&] {
        read_surface(program.screen_surface, test_pet()->x, test_pet()->y, &shown);
        return same_pixels(shown, composed) != 0;
    }, 3000);
    expect_pixels(shown, expected_composite, &mirrored, "the window on the screen");
    release_dib_surface(&pattern);
    release_dib_surface(&composed);
    release_dib_surface(&shown);
}

TEST_F(Composition, NothingIsDrawnWhileStopped)
{
    start(0);
    ShowWindow(test_window(), SW_SHOWNOACTIVATE);
    dib_surface marker, result;
    ASSERT_TRUE(create_dib_surface(&marker, cell, cell));
    ASSERT_TRUE(create_dib_surface(&result, cell, cell));
    // This marker colour appears nowhere in a composed frame, so any drawing into the buffer would
    // change the centre pixel.
    fill_dib_surface(&marker, [](int, int) { return rgb_pixel(1, 2, 3); });
    write_surface(test_cat()->compose_buffer, 0, 0, &marker);

    // The stop flag is set before the paint request, so the paint handler must see it and skip
    // composing.
    program.stop_flag = 1;
    InvalidateRect(test_window(), NULL, FALSE);
    UpdateWindow(test_window());
    read_surface(test_cat()->compose_buffer, 0, 0, &result);
    EXPECT_EQ(rgb_pixel(1, 2, 3), result.at(20, 20)) << "compose_buffer was drawn into";
    RECT left_over;
    EXPECT_FALSE(GetUpdateRect(test_window(), &left_over, FALSE))
        << "the area must be validated, or the paint request comes back at once";
    release_dib_surface(&marker);
    release_dib_surface(&result);
}
