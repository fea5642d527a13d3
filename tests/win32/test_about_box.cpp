// The About box opened with the real opener over a hidden owner, on a small pet state of
// its own (three fixture sequences) and the real sprite sheet. The film buffer, the logo
// and the tick are checked pixel by pixel and value by value.
#include <gtest/gtest.h>
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "win32/about_box.h"
#include "win32/about_state.h"
#include "behaviour/engine.h"
#include "behaviour/pet_state.h"
#include "behaviour/random.h"
#include "resources/resource_ids.h"
#include "win32/program.h"
#include "win32/artwork.h"
#include "support/damaged_resource.h"
#include "support/dialog_support.h"
#include "support/gdi_objects.h"
#include "support/message_recorder.h"
#include "support/pixels.h"
#include "support/pump.h"

// find_about_box and count_about_boxes both match this exact caption, so it has to equal the
// dialog's title.
static const char about_title[] = "About Moony Paws";

static int16_t three_images[] = {1, 2, 3};
// A negative image number asks for that image drawn mirrored; the cat test compares -5 with image
// 5 read from column 41 - x.
static int16_t one_mirrored[] = {-5};
static int16_t one_as_drawn[] = {5};
// SetUp gives the state these three sequences, in this order, as its only About sequences.
static about_sequence_record fixture_sequences[] = {
    {3, three_images},
    {1, one_mirrored},
    {1, one_as_drawn},
};
// Indices into fixture_sequences, in the same order.
enum { three_image_sequence, mirrored_sequence, as_drawn_sequence };

// A bitmap resource of this executable in a memory surface of its own, to read pixels from.
struct loaded_bitmap {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
    int width, height;

    // Loads the bitmap from this executable and selects it into a new memory DC so GetPixel can
    // read it. Returns 0 when the resource is missing, leaving dc as it was.
    int load(int id)
    {
        bitmap = LoadBitmapA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(id));
        BITMAP info;
        if (!bitmap || !GetObjectA(bitmap, sizeof info, &info))
            return 0;
        width = info.bmWidth;
        height = info.bmHeight;
        dc = CreateCompatibleDC(NULL);
        old = SelectObject(dc, bitmap);
        return 1;
    }
    // Zeroing all fields at the end makes a second release do nothing.
    void release()
    {
        // The old object goes back into the DC before the DC is deleted, and the bitmap is deleted
        // last, since GDI will not delete a bitmap still selected into a DC.
        if (dc) {
            SelectObject(dc, old);
            DeleteDC(dc);
        }
        if (bitmap)
            DeleteObject(bitmap);
        *this = loaded_bitmap();
    }
    uint32_t at(int x, int y) const
    {
        // GetPixel gives a COLORREF; repacking its channels with rgb_pixel puts it in the same
        // form as the DIB copies and fixture colours it is compared with.
        COLORREF c = GetPixel(dc, x, y);
        return rgb_pixel(GetRValue(c), GetGValue(c), GetBValue(c));
    }
};

// A memory surface read back through a DIB copy of it.
static void read_back(HDC source, int width, int height, dib_surface *copy)
{
    // A fatal assertion here leaves only this function, not the test that called it.
    ASSERT_TRUE(create_dib_surface(copy, width, height));
    read_surface(source, 0, 0, copy);
}

// "#32770" is the system window class of dialog boxes.
static HWND find_about_box(void) { return FindWindowExA(NULL, NULL, "#32770", about_title); }

// About boxes on the desktop, found by their title as a user finds them.
static int count_about_boxes(void)
{
    int count = 0;
    // Passing w as the child-after handle resumes the search past it, so each top-level box with
    // this class and title is counted once.
    for (HWND w = find_about_box(); w; w = FindWindowExA(NULL, w, "#32770", about_title))
        count++;
    return count;
}

// Each test starts from the state SetUp builds, and ends with every box closed and the globals put
// back.
class AboutBox : public ::testing::Test {
  protected:
    pet_state_record state = {};
    program_record saved_program;
    Settings saved_current;
    loaded_bitmap sheet = {};
    HWND owner = NULL;

    void SetUp() override
    {
        // program and current_settings are copied here and restored in TearDown, so a test's
        // changes to them stay inside that test.
        saved_program = program;
        saved_current = current_settings;
        // Resources, the dialog template among them, are taken from this executable unless a test
        // swaps in another module.
        program.instance = GetModuleHandleA(NULL);
        state.about_sequences = fixture_sequences;
        state.about_sequence_count = 3;
        // Far beyond any test: only the ticks a test sends arrive.
        current_settings.timer = 1000000;
        ASSERT_TRUE(sheet.load(IDB_SPRITES));
        program.sheet_surface = sheet.dc;
        // The sheet surface is the real sprite sheet, counted in cells of frame_cell_size pixels
        // across.
        program.sheet_columns = sheet.width / frame_cell_size;
        // Without WS_VISIBLE the popup stays hidden; it is the owner handed to open_about_box.
        owner = CreateWindowExA(0, "STATIC", "owner", WS_POPUP, 0, 0, 10, 10, NULL, NULL,
                                program.instance, NULL);
        ASSERT_NE(nullptr, owner);
        // Message boxes are recorded instead of shown, and TearDown expects none left over.
        start_recording_boxes();
        program.stop_flag = 0;
        state.about_scroll = 0;
        // A fixed seed makes the sequence the opener picks the same on every run.
        state.random_state = 1;
    }

    void TearDown() override
    {
        program.stop_flag = 0;
        // Every box still open is closed with OK before its owner is destroyed; the loop repeats
        // until the title finds none.
        for (HWND w; (w = find_about_box()) != NULL;)
            SendMessageA(w, WM_COMMAND, IDOK, 0);
        EXPECT_EQ(0u, recorded_boxes.size()) << describe_recorded_boxes();
        stop_recording_boxes();
        DestroyWindow(owner);
        // The program's pointer to the sheet's DC is cleared before sheet.release deletes that DC.
        program.sheet_surface = NULL;
        program.sheet_columns = 0;
        sheet.release();
        program = saved_program;
        current_settings = saved_current;
    }

    // Returns the box found by its title, or NULL when the opener made none.
    HWND open(void)
    {
        open_about_box(owner, &state);
        return find_about_box();
    }

    // Before GDI objects are counted: whatever the system makes once (fonts, brushes) is made.
    void open_and_close_once(void)
    {
        HWND dialog = open();
        ASSERT_NE(nullptr, dialog);
        // The pumps let the box paint, then let it finish closing.
        pump_for(50);
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
        pump_for(50);
    }
};

// Where whole or clipped holes must stand for each scroll offset, in film rows, with the
// supplied film frame (65 rows) and hole (5 rows).
struct hole_placement {
    // First film row the hole, or its visible part, covers.
    int film_row;
    // First row of the hole bitmap shown there; above 0 when the hole is cut off at the top.
    int first_hole_row;
    // How many rows show: 5 for a whole hole, fewer when it is clipped at either end.
    int rows;
};
struct scroll_case {
    // Value set in state.about_scroll before composing.
    int offset;
    std::vector<hole_placement> holes;
};

TEST_F(AboutBox, HolesStandWhereTheScrollOffsetPutsThem)
{
    // Holes repeat every 10 film rows, starting at offset - 10. Offset 8 puts one at row -2, so
    // film rows 0 to 2 show hole rows 2 to 4. Offset 2 puts the last at row 62, so only its first
    // 3 rows fit in the 65-row frame.
    const scroll_case cases[] = {
        {8, {{0, 2, 3}, {8, 0, 5}, {18, 0, 5}, {28, 0, 5}, {38, 0, 5}, {48, 0, 5}, {58, 0, 5}}},
        {6, {{0, 4, 1}, {6, 0, 5}, {16, 0, 5}, {26, 0, 5}, {36, 0, 5}, {46, 0, 5}, {56, 0, 5}}},
        {2, {{2, 0, 5}, {12, 0, 5}, {22, 0, 5}, {32, 0, 5}, {42, 0, 5}, {52, 0, 5}, {62, 0, 3}}},
        {0, {{0, 0, 5}, {10, 0, 5}, {20, 0, 5}, {30, 0, 5}, {40, 0, 5}, {50, 0, 5}, {60, 0, 5}}},
    };
    ASSERT_NE(nullptr, open());
    loaded_bitmap film = {}, hole = {};
    ASSERT_TRUE(film.load(IDB_FILM_FRAME));
    ASSERT_TRUE(hole.load(IDB_PERFORATION));
    // The expected picture below hard-codes these sizes, so the test stops at once if the bitmaps
    // differ.
    ASSERT_EQ(70, film.width);
    ASSERT_EQ(65, film.height);
    ASSERT_EQ(7, hole.width);
    ASSERT_EQ(5, hole.height);
    for (const scroll_case &c : cases) {
        SCOPED_TRACE("scroll offset " + std::to_string(c.offset));
        // The expected picture starts as the bare film frame; the hole pixels are then laid over
        // it at columns 2 and 61.
        std::vector<uint32_t> expected(70 * 65);
        for (int y = 0; y < 65; y++)
            for (int x = 0; x < 70; x++)
                expected[y * 70 + x] = film.at(x, y);
        for (const hole_placement &h : c.holes)
            for (int r = 0; r < h.rows; r++)
                for (int column : {2, 61})
                    for (int k = 0; k < 7; k++)
                        expected[(h.film_row + r) * 70 + column + k] =
                            hole.at(k, h.first_hole_row + r);
        state.about_scroll = c.offset;
        // Composes again from the offset just set, without a tick. The buffer is read back through
        // a DIB so its pixels can be compared.
        compose_film_strip();
        dib_surface composed = {};
        read_back(about_box.surfaces[about_film_buffer], 70, 65, &composed);
        // Every mismatch is counted, but only the first is described, to keep the failure message
        // short.
        int wrong = 0;
        std::string first;
        for (int y = 0; y < 65; y++)
            for (int x = 0; x < 70; x++) {
                if (x >= 14 && x < 56 && y >= 11 && y < 53)
                    continue;  // the cat's place
                if (composed.at(x, y) == expected[y * 70 + x])
                    continue;
                if (!wrong++)
                    first = "(" + std::to_string(x) + "," + std::to_string(y) + ") is " +
                            describe_pixel(composed.at(x, y)) + ", expected " +
                            describe_pixel(expected[y * 70 + x]);
            }
        EXPECT_EQ(0, wrong) << "first wrong pixel " << first;
        release_dib_surface(&composed);
    }
    film.release();
    hole.release();
}

TEST_F(AboutBox, CatIsDrawnWithTheKeyColourTransparentAndMirroredByItsSign)
{
    struct row {
        int sequence;
        int mirrored;
    } rows[] = {{as_drawn_sequence, 0}, {mirrored_sequence, 1}};
    ASSERT_NE(nullptr, open());
    loaded_bitmap film = {};
    ASSERT_TRUE(film.load(IDB_FILM_FRAME));
    // Sheet pixels of this colour are the see-through key: in their place the film frame has to
    // show.
    const uint32_t key = rgb_pixel(255, 255, 0);
    const int cell_x = 4 * 42;  // image 5: column 4, row 0
    for (const row &r : rows) {
        SCOPED_TRACE(r.mirrored ? "image -5" : "image 5");
        // Each of these sequences holds a single image, so frame 0 draws image 5 either way round.
        state.about_sequence = r.sequence;
        state.about_frame = 0;
        compose_film_strip();
        dib_surface composed = {};
        read_back(about_box.surfaces[about_film_buffer], 70, 65, &composed);
        int wrong = 0, transparent = 0;
        for (int y = 0; y < 42; y++)
            for (int x = 0; x < 42; x++) {
                // For the mirrored row, composed column x has to come from column 41 - x of the
                // 42-pixel cell.
                uint32_t cat = sheet.at(cell_x + (r.mirrored ? 41 - x : x), y);
                // The cell sits at (14, 11) of the film, the same square the holes test leaves
                // out.
                uint32_t expected = cat == key ? film.at(14 + x, 11 + y) : cat;
                transparent += cat == key;
                if (composed.at(14 + x, 11 + y) != expected && !wrong++)
                    ADD_FAILURE() << "cell pixel (" << x << "," << y << ") is "
                                  << describe_pixel(composed.at(14 + x, 11 + y)) << ", expected "
                                  << describe_pixel(expected);
            }
        EXPECT_EQ(0, wrong);
        // Both bounds keep the comparison from passing vacuously: it covered some key pixels and
        // some cat pixels.
        EXPECT_GT(transparent, 0) << "the cell has a background to see through";
        EXPECT_LT(transparent, 42 * 42) << "the cell has a cat";
        release_dib_surface(&composed);
    }
    film.release();
}

TEST_F(AboutBox, LogoIsCentredUnlessWiderThanTheClientArea)
{
    HWND dialog = open();
    ASSERT_NE(nullptr, dialog);
    loaded_bitmap logo = {};
    ASSERT_TRUE(logo.load(IDB_LOGO));
    // client_width is overridden for each row and put back after the loop.
    const int real_width = about_box.client_width;
    // The expected x is half the spare width: 100 / 2 = 50, and 101 / 2 is also 50 by integer
    // division. With no spare width, or less than none, the logo starts at 0.
    struct row {
        int client_width;
        int logo_x;
    } rows[] = {
        {logo.width + 100, 50},
        {logo.width + 101, 50},
        {logo.width, 0},
        {logo.width - 40, 0},  // not centred at -20: from the left edge
    };
    // The target is filled with this colour first, so any pixel the logo leaves alone keeps it.
    const uint32_t dialog_colour = rgb_pixel(10, 20, 30);
    // The logo stands at unit 8 of the dialog's 150 units of height, scaled to the client height.
    const int logo_y = about_box.client_height * 8 / 150;
    for (const row &r : rows) {
        SCOPED_TRACE("client width " + std::to_string(r.client_width));
        about_box.client_width = r.client_width;
        dib_surface target = {};
        // Wide enough for the widest row, and tall enough to reach the logo's bottom edge.
        ASSERT_TRUE(create_dib_surface(&target, logo.width + 101, logo_y + logo.height));
        fill_dib_surface(&target, [](int, int) { return rgb_pixel(10, 20, 30); });
        draw_logo(target.dc);
        // GDI may batch drawing calls; flushing makes the DIB's bits hold the logo before they are
        // read.
        GdiFlush();
        int wrong = 0, opaque = 0;
        for (int y = 0; y < target.height; y++)
            for (int x = 0; x < target.width; x++) {
                int lx = x - r.logo_x, ly = y - logo_y;
                uint32_t expected = dialog_colour;
                int inside = lx >= 0 && lx < logo.width && ly >= 0 && ly < logo.height;
                if (inside && logo.at(lx, ly) != 0)  // black shows the dialog
                    expected = logo.at(lx, ly);
                // Counting the pixels the logo changes shows that it was drawn at all.
                opaque += expected != dialog_colour;
                if (target.at(x, y) != expected && !wrong++)
                    ADD_FAILURE() << "pixel (" << x << "," << y << ") is "
                                  << describe_pixel(target.at(x, y)) << ", expected "
                                  << describe_pixel(expected);
            }
        EXPECT_EQ(0, wrong);
        EXPECT_GT(opaque, 0) << "the logo shows";
        release_dib_surface(&target);
    }
    about_box.client_width = real_width;
    logo.release();
}

// The update region the dialog's next paint meets, kept by a procedure put in front of the
// dialog's own.
static WNDPROC about_procedure;
// Filled by spy_on_paints. The test creates it empty before subclassing and deletes it afterwards.
static HRGN painted_region;
// Counts the WM_PAINT messages the dialog receives while the spy is in place.
static int paints_seen;

static LRESULT CALLBACK spy_on_paints(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_PAINT) {
        paints_seen++;
        // The update region is copied before the dialog's own paint handling validates it; FALSE
        // asks for no erase.
        GetUpdateRgn(window, painted_region, FALSE);
    }
    // Every message, WM_PAINT included, goes on unchanged to the dialog's own procedure.
    return CallWindowProcA(about_procedure, window, message, wparam, lparam);
}

// The film stands at (168, 58) of the dialog's 220 by 150 units, scaled by the client area;
// a tick repaints exactly the cat and the two columns of holes, at once.
TEST_F(AboutBox, TickRepaintsTheCatAndBothHoleColumnsAtTheFilm)
{
    HWND dialog = open();
    ASSERT_NE(nullptr, dialog);
    pump_for(100);
    RECT client;
    GetClientRect(dialog, &client);
    ASSERT_GT(client.right, 0);
    // For example, a 440 by 300 client puts the film at (336, 116); the box is expected to have
    // computed the same.
    int film_x = 168 * client.right / 220;
    int film_y = 58 * client.bottom / 150;
    EXPECT_EQ(film_x, about_box.film_x) << "client width " << client.right;
    EXPECT_EQ(film_y, about_box.film_y) << "client height " << client.bottom;

    // The supplied bitmaps: a 70 by 65 film frame, holes 7 pixels wide.
    const RECT expected[] = {
        {film_x + 14, film_y + 11, film_x + 14 + 42, film_y + 11 + 42},
        {film_x + 2, film_y, film_x + 2 + 7, film_y + 65},
        {film_x + 61, film_y, film_x + 61 + 7, film_y + 65},
    };
    // The three rectangles are joined into one region, so the comparison does not depend on how
    // the system splits the update area.
    HRGN expected_region = CreateRectRgn(0, 0, 0, 0);
    for (const RECT &r : expected) {
        HRGN part = CreateRectRgnIndirect(&r);
        CombineRgn(expected_region, expected_region, part, RGN_OR);
        DeleteObject(part);
    }
    painted_region = CreateRectRgn(0, 0, 0, 0);
    paints_seen = 0;
    // The spy goes in only now, so paints from opening are not counted; the old procedure is kept
    // both to chain to and to restore.
    about_procedure = (WNDPROC)SetWindowLongPtrA(dialog, GWLP_WNDPROC, (LONG_PTR)spy_on_paints);
    // With no update pending, whatever region the spy sees comes from the tick alone.
    ASSERT_FALSE(GetUpdateRect(dialog, NULL, FALSE)) << "the box is not fully painted yet";

    // A sent WM_TIMER runs the tick inside this call, so a paint seen before it returns means the
    // tick forced the repaint rather than queuing it.
    SendMessageA(dialog, WM_TIMER, 1, 0);
    EXPECT_EQ(1, paints_seen) << "the tick repaints before it returns";
    RECT painted_box;
    GetRgnBox(painted_region, &painted_box);
    EXPECT_TRUE(EqualRgn(expected_region, painted_region))
        << "painted within (" << painted_box.left << ", " << painted_box.top << ") to ("
        << painted_box.right << ", " << painted_box.bottom << "), film at (" << film_x << ", "
        << film_y << ")";

    // The dialog's own procedure is restored before TearDown closes the box.
    SetWindowLongPtrA(dialog, GWLP_WNDPROC, (LONG_PTR)about_procedure);
    DeleteObject(painted_region);
    DeleteObject(expected_region);
}

// The first image is shown by a paint before the sequence moves; the holes move anyway.
TEST_F(AboutBox, TickBeforeTheFirstPaintMovesOnlyTheHoles)
{
    HWND dialog = open();
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(1, about_box.first_frame_pending) << "not painted yet";
    // The three-image sequence makes each frame step visible.
    state.about_sequence = three_image_sequence;
    // The scroll starts at 0, falls by 2 a tick and wraps from 0 to 8. The frame steps 1, 2, 0, 1,
    // 2, except that the first tick keeps frame 0 while the scroll already moves from 0 to 8.
    struct after_tick {
        int frame;
        int offset;
    } expected[] = {{0, 8}, {1, 6}, {2, 4}, {0, 2}, {1, 0}, {2, 8}};
    for (const after_tick &e : expected) {
        SendMessageA(dialog, WM_TIMER, 1, 0);
        EXPECT_EQ(e.frame, state.about_frame) << "tick to offset " << e.offset;
        EXPECT_EQ(e.offset, state.about_scroll);
        EXPECT_EQ(0, about_box.first_frame_pending) << "the tick repaints at once";
    }
}

TEST_F(AboutBox, OneImageSequenceStaysOnItsImage)
{
    HWND dialog = open();
    ASSERT_NE(nullptr, dialog);
    // After the pump the first paint is done, so a tick may advance the frame; with one image the
    // frame still stays 0.
    pump_for(100);
    state.about_sequence = mirrored_sequence;
    for (int tick = 0; tick < 3; tick++) {
        SendMessageA(dialog, WM_TIMER, 1, 0);
        EXPECT_EQ(0, state.about_frame);
        // The sign is kept: the current image of the mirrored sequence is -5, not 5.
        EXPECT_EQ(-5, current_about_image(&state));
    }
}

TEST_F(AboutBox, StoppedBoxNeitherTicksNorPaints)
{
    HWND dialog = open();
    ASSERT_NE(nullptr, dialog);
    // With stop_flag set, neither the tick nor the pump may change the values set below.
    program.stop_flag = 1;
    state.about_scroll = 4;
    state.about_frame = 1;
    state.about_sequence = three_image_sequence;
    SendMessageA(dialog, WM_TIMER, 1, 0);
    pump_for(100);
    EXPECT_EQ(4, state.about_scroll);
    EXPECT_EQ(1, state.about_frame);
    EXPECT_EQ(1, about_box.first_frame_pending) << "no paint ran";
}

TEST_F(AboutBox, OnlyPlainOkAndCancelClose)
{
    struct row {
        const char *what;
        UINT message;
        WPARAM wparam;
        // 1 when the box is expected to be gone after the message.
        int closes;
    } rows[] = {
        {"OK", WM_COMMAND, IDOK, 1},
        {"cancel", WM_COMMAND, IDCANCEL, 1},
        {"close box", WM_SYSCOMMAND, SC_CLOSE, 1},
        {"OK with a notification code", WM_COMMAND, MAKEWPARAM(IDOK, 1), 0},
        {"cancel with a notification code", WM_COMMAND, MAKEWPARAM(IDCANCEL, 5), 0},
        {"another command", WM_COMMAND, 3, 0},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        HWND dialog = open();
        ASSERT_NE(nullptr, dialog);
        SendMessageA(dialog, r.message, r.wparam, 0);
        pump_until([&] { return !IsWindow(dialog); }, 300);  // the close box's cancel comes as a posted command
        EXPECT_EQ(r.closes, !IsWindow(dialog));
        // Opening again gives a box exactly when this one closed: never two at once.
        open_about_box(owner, &state);
        // Whether or not the box closed, opening again leaves exactly one box.
        EXPECT_EQ(1, count_about_boxes());
        for (HWND w; (w = find_about_box()) != NULL;)
            SendMessageA(w, WM_COMMAND, IDOK, 0);
    }
}

TEST_F(AboutBox, EscapeClosesThroughTheMessageLoop)
{
    HWND dialog = open();
    ASSERT_NE(nullptr, dialog);
    // Posted rather than sent, the key reaches the box only when the message loop dispatches it.
    // It goes to the focused control when there is one, as a typed key would.
    PostMessageA(GetFocus() ? GetFocus() : dialog, WM_KEYDOWN, VK_ESCAPE, 0);
    pump_until([&] { return !IsWindow(dialog); }, 2000);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_NE(nullptr, open()) << "a closed box opens again";
}

TEST_F(AboutBox, OpensOnlyOnce)
{
    HWND dialog = open();
    ASSERT_NE(nullptr, dialog);
    // A second call while the first box is open is expected to add no box.
    open_about_box(owner, &state);
    EXPECT_EQ(1, count_about_boxes());
}

TEST_F(AboutBox, ReopeningContinuesTheScrollAndPicksAgain)
{
    HWND dialog = open();
    ASSERT_NE(nullptr, dialog);
    for (int tick = 0; tick < 3; tick++)
        SendMessageA(dialog, WM_TIMER, 1, 0);
    // Three ticks from 0 give 8, 6 and then 4.
    EXPECT_EQ(4, state.about_scroll);
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    ASSERT_EQ(0, count_about_boxes());

    for (uint32_t seed : {7u, 8u, 9u}) {
        // The draw uses a copy of the seed, so the prediction leaves the state's generator where
        // the test put it.
        uint32_t generator = seed;
        // The opener's pick is predicted as the first draw modulo 3, the number of sequences.
        int expected = random_draw(&generator) % 3;
        state.random_state = seed;
        // The sequence is preset away from the pick whenever the pick is not 1, and the frame is
        // preset to 2, so the opener's choice and its reset to frame 0 both show.
        state.about_sequence = 2 - expected;
        state.about_frame = 2;
        dialog = open();
        ASSERT_NE(nullptr, dialog);
        EXPECT_EQ(expected, state.about_sequence) << "seed " << seed;
        EXPECT_EQ(0, state.about_frame);
        EXPECT_EQ(4, state.about_scroll) << "the scroll is not reset";
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    }
}

TEST_F(AboutBox, FiftyOpeningsLeaveNoGdiObjectBehind)
{
    open_and_close_once();
    long before = gdi_objects_in_use();
    ASSERT_GT(before, 0) << "no way to count GDI objects";
    for (int cycle = 0; cycle < 50; cycle++) {
        HWND dialog = open();
        ASSERT_NE(nullptr, dialog) << "cycle " << cycle;
        pump_for(20);
        // A tick before closing brings anything the tick creates into the count as well.
        SendMessageA(dialog, WM_TIMER, 1, 0);
        // The handles are copied before OK, because the checks below look at them after the box is
        // gone.
        about_box_state held = about_box;
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
        for (int i = 0; i < about_surface_count; i++) {
            ASSERT_NE(nullptr, held.surfaces[i]) << "surface " << i;
            // GetObjectType returns 0 for a handle that no longer names a GDI object.
            EXPECT_EQ(0u, GetObjectType(held.surfaces[i])) << "surface " << i << " left alive";
            EXPECT_EQ(0u, GetObjectType(held.bitmaps[i])) << "bitmap " << i << " left alive";
        }
        if (HasFailure())
            break;  // one cycle tells it all
    }
    // Pumping lets any pending destruction finish before the final count.
    pump_for(50);
    EXPECT_EQ(before, gdi_objects_in_use()) << "GDI objects before and after 50 openings";
}

// This executable copied with the header of one bitmap resource zeroed, loaded as a data
// file: a module whose dialog template is there but one bitmap cannot be loaded.
static HMODULE module_with_broken_bitmap(const std::string &copy, int bitmap_id)
{
    char exe_path[MAX_PATH];
    GetModuleFileNameA(NULL, exe_path, sizeof exe_path);
    // The copy keeps every resource except one bitmap, whose header is zeroed.
    if (!copy_with_damaged_resource(exe_path, copy.c_str(), (int)(uintptr_t)RT_BITMAP, bitmap_id,
                                    bitmap_header_zeroed, 0))
        return NULL;
    // Loaded as a data file, the copy is mapped for its resources only and none of its code runs.
    // The result is NULL when no copy was made.
    return LoadLibraryExA(copy.c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
}

// A failed creation ends the program with a warning; because every handle starts as none,
// the destruction releases exactly what had been made before the failure.
TEST_F(AboutBox, UnloadableBitmapEndsWithAWarningAndLeavesNothingBehind)
{
    // The rows follow the order in which the opener loads its bitmaps, so each row breaks the
    // opening one step later.
    struct row {
        int bitmap_id;
        const char *file_name;
    } rows[] = {
        {IDB_LOGO, "about-broken-logo.exe"},          // nothing made yet
        {IDB_FILM_FRAME, "about-broken-film.exe"},    // logo and its mask made
        {IDB_PERFORATION, "about-broken-hole.exe"},   // and the film frame
    };
    // Objects the system makes only once are created here, before any count is taken.
    open_and_close_once();
    for (const row &r : rows) {
        SCOPED_TRACE(r.file_name);
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        // The process id in the name keeps the copies of simultaneous runs apart.
        std::string copy = temp + std::to_string(GetCurrentProcessId()) + "-" + r.file_name;
        HMODULE module = module_with_broken_bitmap(copy, r.bitmap_id);
        ASSERT_NE(nullptr, module);
        // Checks that the damage took effect; otherwise the row would show nothing.
        ASSERT_EQ(nullptr, LoadBitmapA(module, MAKEINTRESOURCEA(r.bitmap_id)));
        // The opener now takes its resources from the damaged copy.
        program.instance = module;
        // Boxes and a stop left from the previous row are cleared, so each row is judged alone.
        recorded_boxes.clear();
        program.stop_flag = 0;
        pump_for(20);
        // Counted after a pump, so objects still being released by the previous row have settled.
        long before = gdi_objects_in_use();
        open_about_box(owner, &state);
        pump_for(20);
        ASSERT_EQ(1u, recorded_boxes.size()) << describe_recorded_boxes();
        EXPECT_EQ("Fail to load bitmap image", recorded_boxes[0].text);
        EXPECT_EQ((UINT)MB_ICONWARNING, recorded_boxes[0].icon);
        EXPECT_EQ(1, program.stop_flag);
        EXPECT_EQ(nullptr, find_about_box()) << "the warning destroys the box";
        EXPECT_EQ(before, gdi_objects_in_use()) << "GDI objects before and after the failed opening";
        // This executable becomes the instance again before the copy is freed and deleted.
        program.instance = GetModuleHandleA(NULL);
        FreeLibrary(module);
        DeleteFileA(copy.c_str());
    }
    // Cleared so that TearDown, which expects no recorded boxes, is not tripped by the expected
    // warnings.
    recorded_boxes.clear();
}
