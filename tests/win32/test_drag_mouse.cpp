// Carrying the real pet window with real mouse messages sent to it: the grab offset, the
// pointer capture, the drag cursor and the one put back, the margins that stop the window,
// the drag-start and drag-end actions, and the window shape while the pet is held.
#include <gtest/gtest.h>
#include <windows.h>

#include <string.h>

#include <vector>

#include "behaviour/drag.h"
#include "behaviour/pet_state.h"
#include "behaviour/settings_values.h"
#include "win32/pet_window.h"
#include "win32/program.h"
#include "support/message_recorder.h"
#include "support/regions.h"
#include "support/test_pet.h"

static void send_mouse(UINT message, WPARAM keys, int client_x, int client_y)
{
    SendMessageA(test_window(), message, keys, MAKELPARAM(client_x, client_y));
}

// The pointer at a screen point, told to the window in its client coordinates as the system
// does while the window holds the capture.
static void pointer_at(int screen_x, int screen_y, WPARAM keys = MK_LBUTTON)
{
    POINT origin = {0, 0};
    ClientToScreen(test_window(), &origin);
    send_mouse(WM_MOUSEMOVE, keys, screen_x - origin.x, screen_y - origin.y);
}

static void tick(void) { SendMessageA(test_window(), WM_TIMER, 1, 0); }

static POINT window_place(void)
{
    RECT rect;
    GetWindowRect(test_window(), &rect);
    return POINT{rect.left, rect.top};
}

static void put_pet_at(int x, int y)
{
    int old_x = test_pet()->x, old_y = test_pet()->y;
    set_position(test_pet(), x, y);
    move_pet_window(test_cat(), old_x, old_y, 1);
}

static void run_action(int action)
{
    test_pet()->current_action = action - 1;
    test_pet()->frame_index = 0;
    test_pet()->facing = 0;
    test_pet()->repeat_count = 0;
    update_draw_values(test_pet());
}

class MouseDrag : public ::testing::Test {
protected:
    void start(const Settings &settings)
    {
        start_recording_boxes();
        ASSERT_EQ(1, start_test_pet(settings, SW_SHOWNOACTIVATE)) << describe_recorded_boxes();
        KillTimer(test_window(), 1);  // the ticks below are the only ones
        pump_waiting_messages();
        arrow = LoadCursorA(NULL, IDC_ARROW);
        SetCursor(arrow);
    }
    void TearDown() override
    {
        end_test_pet();
        EXPECT_TRUE(recorded_boxes.empty()) << describe_recorded_boxes();
        stop_recording_boxes();
    }
    HCURSOR arrow = NULL;
};

TEST_F(MouseDrag, GrabOffsetCaptureAndCursor)
{
    start(settings_with_mode(1));
    const struct {
        int grab_x, grab_y;          // client point of the button press
        int offset_x, offset_y;      // kept inside the cell, 0..42
        int window_x, window_y;      // after the pointer went 100 right and 50 down
    } cases[] = {
        {10, 20, 10, 20, 600, 350},
        {0, 0, 0, 0, 600, 350},
        {42, 42, 42, 42, 600, 350},
        {-5, 50, 0, 42, 595, 358},   // outside the cell: the window jumps by the difference
        {60, -3, 42, 0, 618, 347},
        {-300, 41, 0, 41, 300, 350},
    };
    for (const auto &c : cases) {
        put_pet_at(500, 300);
        SetCursor(arrow);
        send_mouse(WM_LBUTTONDOWN, MK_LBUTTON, c.grab_x, c.grab_y);
        EXPECT_EQ(1, test_pet()->dragging) << "grab at " << c.grab_x << "," << c.grab_y;
        EXPECT_EQ(c.offset_x, test_pet()->grab_offset_x) << "grab at " << c.grab_x << "," << c.grab_y;
        EXPECT_EQ(c.offset_y, test_pet()->grab_offset_y) << "grab at " << c.grab_x << "," << c.grab_y;
        EXPECT_EQ(test_window(), GetCapture()) << "grab at " << c.grab_x << "," << c.grab_y;
        EXPECT_EQ(held_pet_cursor(), GetCursor()) << "grab at " << c.grab_x << "," << c.grab_y;

        pointer_at(500 + c.grab_x + 100, 300 + c.grab_y + 50);
        POINT place = window_place();
        EXPECT_EQ(c.window_x, place.x) << "grab at " << c.grab_x << "," << c.grab_y;
        EXPECT_EQ(c.window_y, place.y) << "grab at " << c.grab_x << "," << c.grab_y;
        EXPECT_EQ(c.window_x, test_pet()->x) << "grab at " << c.grab_x << "," << c.grab_y;
        EXPECT_EQ(c.window_y, test_pet()->y) << "grab at " << c.grab_x << "," << c.grab_y;
        EXPECT_EQ(held_pet_cursor(), GetCursor()) << "still held";

        send_mouse(WM_LBUTTONUP, 0, 0, 0);
        EXPECT_EQ(0, test_pet()->dragging);
        EXPECT_EQ(0, test_pet()->grab_offset_x);
        EXPECT_EQ(0, test_pet()->grab_offset_y);
        EXPECT_EQ(nullptr, GetCapture()) << "grab at " << c.grab_x << "," << c.grab_y;
        EXPECT_EQ(arrow, GetCursor()) << "the cursor of before the grab comes back";
        EXPECT_EQ(c.window_x, window_place().x) << "the release leaves the window where it is";
    }
}

TEST_F(MouseDrag, MarginsStopTheWindow)
{
    Settings settings = settings_with_mode(2);
    settings.top_margin = 30;
    settings.bottom_margin = 40;
    settings.left_margin = 50;
    settings.right_margin = 60;
    start(settings);
    const int right = test_pet()->world.logical_width - 60 - 42;
    const int bottom = test_pet()->world.logical_height - 40 - 42;
    put_pet_at(500, 300);
    send_mouse(WM_LBUTTONDOWN, MK_LBUTTON, 10, 20);
    const struct {
        int pointer_x, pointer_y;  // on the screen
        int window_x, window_y;
        const char *what;
    } steps[] = {
        {5, 320, 50, 300, "past the left margin: held at it"},
        {55, 320, 50, 300, "pointer x - 10 is still left of the margin"},
        {70, 320, 60, 300, "back inside, the window follows"},
        {5000, 320, right, 300, "past the right margin"},
        {700, -500, 690, 30, "past the top margin"},
        {700, 5000, 690, bottom, "past the bottom margin"},
        {-100, -100, 50, 30, "past the top left corner"},
        {5000, 5000, right, bottom, "past the bottom right corner"},
        {300, 200, 290, 180, "free again"},
    };
    for (const auto &step : steps) {
        pointer_at(step.pointer_x, step.pointer_y);
        POINT place = window_place();
        EXPECT_EQ(step.window_x, place.x) << step.what;
        EXPECT_EQ(step.window_y, place.y) << step.what;
        EXPECT_EQ(step.window_x, test_pet()->x) << step.what;
        EXPECT_EQ(step.window_y, test_pet()->y) << step.what;
    }
    send_mouse(WM_LBUTTONUP, 0, 0, 0);
}

TEST_F(MouseDrag, PointerMovesThatCarryNothing)
{
    start(settings_with_mode(1));
    put_pet_at(500, 300);
    pointer_at(700, 400);
    EXPECT_EQ(500, window_place().x) << "a move with the button down but no grab";
    send_mouse(WM_LBUTTONUP, 0, 10, 10);
    EXPECT_EQ(arrow, GetCursor()) << "a release without a grab changes no cursor";
    EXPECT_EQ(0, test_pet()->dragging);

    send_mouse(WM_LBUTTONDOWN, MK_LBUTTON, 10, 20);
    pointer_at(700, 400, MK_LBUTTON | MK_SHIFT);
    EXPECT_EQ(690, window_place().x) << "other keys with the button do not matter";
    send_mouse(WM_LBUTTONUP, 0, 0, 0);
}

// Before each tick and pointer move the window gets a one-pixel marker shape, which only a
// change of frame may replace.
TEST_F(MouseDrag, ActionsAndShapesWhileHeld)
{
    const std::vector<strip> marker = {{0, 0, 1}};
    const struct {
        int action;                   // running at the grab, frame 0, facing 0
        int ticks_held;
        std::vector<int> held_images;  // image number after each tick while held
        int released_action;          // right after the release
        int next_image;               // shown by the first tick after the release
        const char *what;
    } cases[] = {
        {3, 0, {}, 8, 10, "a plain click on action 3 starts action 8"},
        {3, 2, {101, 102}, 8, 10, "action 3 held plays 55, then 8 follows"},
        {1, 3, {89, 88, 89}, 1, 1, "action 1 held plays 56 and comes back"},
        {6, 2, {1, 1}, 6, 8, "no drag start: the image stays, the action goes on"},
    };
    start(settings_with_mode(1));
    for (const auto &c : cases) {
        put_pet_at(500, 300);
        run_action(c.action);
        send_mouse(WM_LBUTTONDOWN, MK_LBUTTON, 10, 20);
        for (int t = 0; t < c.ticks_held; t++) {
            SetWindowRgn(test_window(), CreateRectRgn(0, 0, 1, 1), FALSE);
            int32_t image = test_pet()->draw_image, x = test_pet()->x, y = test_pet()->y;
            tick();
            EXPECT_EQ(c.held_images[t], test_pet()->draw_image + 1) << c.what << ", tick " << t;
            EXPECT_EQ(0, test_pet()->draw_mirrored) << c.what << ", tick " << t;
            int type = 0;
            EXPECT_EQ(image != test_pet()->draw_image ? program_mask_strips(test_pet()->draw_image, 0) : marker,
                      strips_of_window(test_window(), &type))
                << c.what << ": shape after held tick " << t;
            EXPECT_EQ(x, test_pet()->x) << c.what << ": a held pet does not walk";
            EXPECT_EQ(y, test_pet()->y) << c.what << ": a held pet does not walk";

            SetWindowRgn(test_window(), CreateRectRgn(0, 0, 1, 1), FALSE);
            pointer_at(510 + t, 320);
            EXPECT_EQ(500 + t, window_place().x) << c.what;
            EXPECT_EQ(marker, strips_of_window(test_window(), &type)) << c.what << ": a drag move keeps the shape";
        }
        send_mouse(WM_LBUTTONUP, 0, 0, 0);
        EXPECT_EQ(c.released_action, test_pet()->current_action + 1) << c.what;
        tick();
        EXPECT_EQ(c.next_image, test_pet()->draw_image + 1) << c.what << ": first tick after the release";
    }
}

// Ways the capture leaves a held pet without its button going up. Each ends the drag as a
// release where the pet was carried to: action 3 held (drag start 55) becomes action 8, its
// drag end, the cursor of before the grab comes back, and the capture is not taken from
// whoever took it.

static HWND other_window;  // a plain window of this thread that takes the capture

static void other_window_takes_capture(void) { SetCapture(other_window); }

// A thread timer runs inside the modal loops below and ends them as a user would.
static void CALLBACK end_menu_soon(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(NULL, id);
    EndMenu();
}

static void open_menu_while_held(void)
{
    SetTimer(NULL, 0, 50, end_menu_soon);
    send_mouse(WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, 12, 22);  // returns when the menu closed
}

static BOOL CALLBACK close_box(HWND window, LPARAM)
{
    char class_name[16] = "";
    GetClassNameA(window, class_name, sizeof class_name);
    if (strcmp(class_name, "#32770") == 0)
        PostMessageA(window, WM_COMMAND, IDOK, 0);
    return TRUE;
}

static void CALLBACK close_boxes_soon(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(NULL, id);
    EnumThreadWindows(GetCurrentThreadId(), close_box, 0);
}

static void message_box_while_held(void)
{
    SetTimer(NULL, 0, 50, close_boxes_soon);
    MessageBoxA(test_window(), "a box over the held pet", "Moony Paws", MB_OK);
}

TEST_F(MouseDrag, LosingTheCaptureEndsTheDrag)
{
    const struct {
        void (*lose)(void);
        int other_keeps_capture;
        const char *what;
    } cases[] = {
        {other_window_takes_capture, 1, "another window takes the capture"},
        {open_menu_while_held, 0, "the pop-up menu opens and is dismissed"},
        {message_box_while_held, 0, "a message box owned by the pet"},
    };
    start(settings_with_mode(1));
    other_window = CreateWindowExA(0, "STATIC", "other", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
    ASSERT_NE(nullptr, other_window);
    for (const auto &c : cases) {
        put_pet_at(500, 300);
        run_action(3);
        SetCursor(arrow);
        send_mouse(WM_LBUTTONDOWN, MK_LBUTTON, 10, 20);
        tick();
        EXPECT_EQ(55, test_pet()->current_action + 1) << c.what << ": held";
        pointer_at(560, 340);
        ASSERT_EQ(test_window(), GetCapture()) << c.what;

        c.lose();
        EXPECT_EQ(0, test_pet()->dragging) << c.what;
        EXPECT_EQ(8, test_pet()->current_action + 1) << c.what << ": action 3's drag end";
        EXPECT_EQ(0, test_pet()->frame_index) << c.what;
        EXPECT_EQ(0, test_pet()->drag_state) << c.what;
        EXPECT_EQ(550, test_pet()->x) << c.what << ": the pet stays where it was carried";
        EXPECT_EQ(320, test_pet()->y) << c.what;
        EXPECT_EQ(550, window_place().x) << c.what;
        EXPECT_EQ(arrow, GetCursor()) << c.what << ": the cursor of before the grab";
        EXPECT_EQ(c.other_keeps_capture ? other_window : nullptr, GetCapture()) << c.what;

        // The button going up later, and the next pointer move, find nothing held.
        send_mouse(WM_LBUTTONUP, 0, 0, 0);
        pointer_at(700, 400);
        EXPECT_EQ(550, window_place().x) << c.what << ": not carried any more";
        EXPECT_EQ(8, test_pet()->current_action + 1) << c.what << ": the drag end started once";
        tick();
        EXPECT_EQ(10, test_pet()->draw_image + 1) << c.what << ": the first tick after the end plays on";
        if (GetCapture())
            ReleaseCapture();
    }
    DestroyWindow(other_window);
}

// The menu's right button, or a second left press, while the pet is held: the action and
// facing saved at the first grab come back at the end (action 5 in facing 0: drag start
// r56, drag end r1, so action 1 in facing 1).
TEST_F(MouseDrag, PressWhileHeldKeepsTheSavedAction)
{
    start(settings_with_mode(2));
    put_pet_at(500, 300);
    run_action(5);
    send_mouse(WM_LBUTTONDOWN, MK_LBUTTON, 10, 20);
    tick();
    EXPECT_EQ(56, test_pet()->current_action + 1);
    EXPECT_EQ(1, test_pet()->facing);
    send_mouse(WM_LBUTTONDOWN, MK_LBUTTON, 30, 5);
    EXPECT_EQ(10, test_pet()->grab_offset_x) << "the second press is ignored";
    EXPECT_EQ(20, test_pet()->grab_offset_y);
    EXPECT_EQ(held_pet_cursor(), GetCursor());
    pointer_at(560, 340);
    EXPECT_EQ(550, window_place().x) << "carried by the first grab's offset";
    send_mouse(WM_LBUTTONUP, 0, 0, 0);
    EXPECT_EQ(1, test_pet()->current_action + 1) << "action 5's drag end";
    EXPECT_EQ(1, test_pet()->facing) << "flipped from the restored facing 0";
    EXPECT_EQ(arrow, GetCursor()) << "the cursor of before the first grab";
    EXPECT_EQ(nullptr, GetCapture());
}

// Closing the window while the pet is held gives up the capture and the cursor and ends the
// program with exit code 0.
TEST_F(MouseDrag, ClosingWhileHeld)
{
    for (const char *how : {"WM_CLOSE", "DestroyWindow"}) {
        start(settings_with_mode(0));
        put_pet_at(500, 300);
        send_mouse(WM_LBUTTONDOWN, MK_LBUTTON, 10, 20);
        pointer_at(560, 340);
        ASSERT_EQ(test_window(), GetCapture()) << how;
        if (strcmp(how, "WM_CLOSE") == 0)
            SendMessageA(test_window(), WM_CLOSE, 0, 0);
        else
            DestroyWindow(test_window());
        EXPECT_FALSE(IsWindow(test_window())) << how;
        EXPECT_EQ(0, test_pet()->dragging) << how;
        EXPECT_EQ(nullptr, GetCapture()) << how;
        EXPECT_EQ(arrow, GetCursor()) << how << ": the cursor of before the grab";
        MSG quit = {};
        ASSERT_TRUE(PeekMessageA(&quit, NULL, WM_QUIT, WM_QUIT, PM_REMOVE)) << how << ": a quit message";
        EXPECT_EQ(0u, quit.wParam) << how << ": the exit code";
        end_test_pet();
    }
}
