// The desktop shell after a real start-up: the pet window as made, the tick and its change
// test, the stop flag, the commands and the end of the message loop, the pop-up menu, the
// drag hooks and the open-dialog list.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "win32/pet_events.h"
#include "win32/startup.h"
#include "behaviour/allocation.h"
#include "behaviour/drag.h"
#include "behaviour/pet_state.h"
#include "win32/pet_picture.h"
#include "win32/drawing_surfaces.h"
#include "resources/resource_ids.h"
#include "win32/program.h"
#include "support/message_recorder.h"
#include "support/message_sequence.h"
#include "support/pixels.h"
#include "support/pump.h"
#include "support/test_pet.h"

// Runs the real pet through start_test_pet and then drives its window by hand: ticks, clicks and
// commands are sent with SendMessageA. The results are read from the window (rectangle, region,
// owner, foreground), from the pet state through test_pet(), and from a 42-pixel marker written
// into compose_buffer that a paint overwrites. The Shell fixture checks that start-up showed no
// message box and removes timer 1. TearDown stops message recording, ends the pet and stops box
// recording, in that order. Thread timers with no window act inside modal loops: one ends a hung
// message loop with 99, and others read or drive the pop-up menu while it is open. cell is both
// the window's side and the marker's side.
enum { cell = 42 };

// TearDown runs after every test, including those that never call start, such as the timer test
// and the About-text test.
class Shell : public ::testing::Test {
protected:
    // show_command goes straight to start_test_pet; the default shows the window without
    // activating it.
    void start(const Settings &settings, int show_command = SW_SHOWNOACTIVATE)
    {
        // Recording begins before start-up so that any box start-up shows is caught; the pet
        // counts as started only if start_test_pet returns 1 and no box was recorded.
        start_recording_boxes();
        ASSERT_EQ(1, start_test_pet(settings, show_command)) << describe_recorded_boxes();
        ASSERT_TRUE(recorded_boxes.empty()) << describe_recorded_boxes();
        // Ticks come only when a test sends them.
        KillTimer(test_window(), 1);
    }

    // The message sequence is stopped before the pet ends, and box recording stops last, so boxes
    // shown while the pet ends are still recorded.
    void TearDown() override
    {
        stop_message_sequence();
        end_test_pet();
        stop_recording_boxes();
    }
};

// A marker in compose_buffer shows whether a paint has composed a frame since.
static void mark_compose_buffer(void)
{
    // A 42×42 surface of one colour, rgb_pixel(1, 2, 3), written over the top-left cell of the
    // pet's frame buffer; if the surface cannot be made, nothing is marked.
    dib_surface marker;
    if (!create_dib_surface(&marker, cell, cell))
        return;
    fill_dib_surface(&marker, [](int, int) { return rgb_pixel(1, 2, 3); });
    write_surface(test_cat()->compose_buffer, 0, 0, &marker);
    release_dib_surface(&marker);
}

// Returns 1 only if every one of the 42×42 pixels still reads rgb_pixel(1, 2, 3): a single changed
// pixel gives 0, and a read surface that cannot be made also gives 0.
static int compose_buffer_still_marked(void)
{
    dib_surface read;
    if (!create_dib_surface(&read, cell, cell))
        return 0;
    read_surface(test_cat()->compose_buffer, 0, 0, &read);
    int marked = 1;
    for (int y = 0; y < cell; y++)
        for (int x = 0; x < cell; x++)
            if (read.at(x, y) != rgb_pixel(1, 2, 3))
                marked = 0;
    release_dib_surface(&read);
    return marked;
}

// The rectangle stays all zero if GetWindowRect fails.
static RECT window_rect(void)
{
    RECT rect = {};
    GetWindowRect(test_window(), &rect);
    return rect;
}

TEST_F(Shell, StartUpMakesATopmostToolWindowOfOneCell)
{
    // Each margin differs from the others, so a swapped margin shows in the bounds checked below;
    // for example, with a 1920-pixel-wide screen, x must lie in 20..1838 (1920 − 42 − 40).
    Settings settings = settings_with_mode(1);
    settings.top_margin = 10;
    settings.bottom_margin = 30;
    settings.left_margin = 20;
    settings.right_margin = 40;
    start(settings);

    char class_name[64] = "";
    GetClassNameA(test_window(), class_name, sizeof class_name);
    EXPECT_EQ(std::string("MoonyPawsWClass"), class_name);
    EXPECT_EQ(0x000Bu, (unsigned)GetClassLongPtrA(test_window(), GCL_STYLE));
    char title[64] = "";
    GetWindowTextA(test_window(), title, sizeof title);
    EXPECT_EQ(std::string("Moony Paws"), title);

    LONG style = GetWindowLongA(test_window(), GWL_STYLE);
    LONG ex_style = GetWindowLongA(test_window(), GWL_EXSTYLE);
    // None of the caption, sizing-frame, popup or child bits may be set.
    EXPECT_EQ(0, style & (WS_CAPTION | WS_THICKFRAME | WS_POPUP | WS_CHILD)) << std::hex << style;
    EXPECT_NE(0, style & WS_VISIBLE) << std::hex << style;
    // Three extended bits are masked and exactly two are expected, so WS_EX_APPWINDOW must be
    // clear.
    EXPECT_EQ(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, ex_style & (WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_APPWINDOW))
        << std::hex << ex_style;

    RECT rect = window_rect();
    EXPECT_EQ(test_pet()->x, rect.left);
    EXPECT_EQ(test_pet()->y, rect.top);
    EXPECT_EQ(cell, rect.right - rect.left);
    EXPECT_EQ(cell, rect.bottom - rect.top);
    RECT client;
    GetClientRect(test_window(), &client);
    // A client area as large as the whole window means the window has no non-client frame.
    EXPECT_EQ(cell, client.right) << "no frame is left around the client area";
    EXPECT_EQ(cell, client.bottom);
    EXPECT_GE(test_pet()->x, 20);
    EXPECT_LE(test_pet()->x, GetSystemMetrics(SM_CXSCREEN) - cell - 40);
    EXPECT_GE(test_pet()->y, 10);
    EXPECT_LE(test_pet()->y, GetSystemMetrics(SM_CYSCREEN) - cell - 30);

    // An empty region serves as the target; GetWindowRgn's return value gives the kind of shape,
    // and COMPLEXREGION means the shape is more than one rectangle.
    HRGN shape = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(COMPLEXREGION, GetWindowRgn(test_window(), shape)) << "mode 1 shapes the window";
    DeleteObject(shape);
}

TEST_F(Shell, TimerTicksArriveAtThePetWindow)
{
    Settings settings = settings_with_mode(0);
    // These lines repeat the steps of start but leave out its KillTimer, so the pet's own timer
    // keeps firing.
    settings.timer = 20;
    start_recording_boxes();
    ASSERT_EQ(1, start_test_pet(settings, SW_SHOWNOACTIVATE));
    start_message_sequence(test_window());
    WPARAM timer_id = 0;
    // The predicate scans the whole recorded sequence on each pass; pump_until returns false if
    // 3000 ms pass without a WM_TIMER.
    int got = pump_until([&] {
        for (const seen_message &seen : message_sequence())
            if (seen.message == WM_TIMER) {
                timer_id = seen.wparam;
                return true;
            }
        return false;
    }, 3000);
    ASSERT_TRUE(got) << "no WM_TIMER within 3 s";
    // Id 1 is the same id that start kills.
    EXPECT_EQ(1u, timer_id) << "timer id";
}

// Exit and a close request both end the loop through WM_DESTROY with exit code 0. A thread
// timer ends a loop that would otherwise not end, with 99.
static void CALLBACK give_up_waiting(HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(99); }

TEST_F(Shell, ExitAndCloseEndTheProgramWithCodeZero)
{
    // One case uses the menu command and one uses a plain close request; both must end the loop
    // with 0.
    struct ending_case {
        const char *name;
        UINT message;
        WPARAM wparam;
    } cases[] = {{"Exit command", WM_COMMAND, IDM_EXIT}, {"close request", WM_CLOSE, 0}};
    for (const ending_case &c : cases) {
        start(settings_with_mode(0));
        HWND window = test_window();
        // The message is posted, not sent, so it waits in the queue until run_message_loop takes
        // it.
        PostMessageA(window, c.message, c.wparam, 0);
        // A thread timer (NULL window) calls give_up_waiting after 5000 ms, so a loop that never
        // ends returns 99 instead of hanging the run.
        UINT_PTR guard = SetTimer(NULL, 0, 5000, give_up_waiting);
        EXPECT_EQ(0, run_message_loop()) << c.name;
        KillTimer(NULL, guard);
        EXPECT_FALSE(IsWindow(window)) << c.name;
        // A NULL compose_buffer shows that the drawing surfaces were released along with the
        // window.
        EXPECT_EQ(nullptr, test_cat()->compose_buffer) << c.name << ": surfaces released";
        // Each case ends its pet so that the next start begins from nothing.
        end_test_pet();
    }
}

TEST_F(Shell, ContinueAndUnknownCommandsKeepThePetRunning)
{
    start(settings_with_mode(0));
    // MAKEWPARAM(IDM_CONTINUE, 1) puts 1 in the high word, as Win32 does for accelerator commands,
    // while the low word still holds IDM_CONTINUE; 12345 stands for an id that no handler knows.
    for (WPARAM id : {(WPARAM)IDM_CONTINUE, (WPARAM)12345, (WPARAM)MAKEWPARAM(IDM_CONTINUE, 1)}) {
        EXPECT_EQ(0, SendMessageA(test_window(), WM_COMMAND, id, 0)) << "command " << id;
        EXPECT_TRUE(IsWindow(test_window())) << "command " << id;
    }
    MSG quit;
    // PM_NOREMOVE only looks at the queue: no WM_QUIT may be waiting.
    EXPECT_FALSE(PeekMessageA(&quit, NULL, WM_QUIT, WM_QUIT, PM_NOREMOVE));
}

// With the pet held while its action has no drag animation, a tick changes nothing.
TEST_F(Shell, TickThatChangesNothingTouchesNoWindow)
{
    for (int mode : {0, 1, 2}) {
        start(settings_with_mode(mode));
        // Messages queued by start-up are handled before the baseline is taken, so that they do
        // not count as the tick's effect.
        pump_waiting_messages();
        HRGN shape_before = CreateRectRgn(0, 0, 0, 0);
        HRGN shape_after = CreateRectRgn(0, 0, 0, 0);
        GetWindowRgn(test_window(), shape_before);
        RECT before = window_rect();
        mark_compose_buffer();

        // Held, with drag_still, the tick has no new frame and no move to make.
        test_pet()->dragging = 1;
        test_pet()->drag_state = drag_still;
        SendMessageA(test_window(), WM_TIMER, 1, 0);
        pump_waiting_messages();

        std::string what = "mode " + std::to_string(mode);
        EXPECT_TRUE(compose_buffer_still_marked()) << what << ": painted";
        RECT after = window_rect();
        EXPECT_TRUE(EqualRect(&before, &after)) << what << ": moved";
        GetWindowRgn(test_window(), shape_after);
        EXPECT_TRUE(EqualRgn(shape_before, shape_after)) << what << ": shape replaced";
        DeleteObject(shape_before);
        DeleteObject(shape_after);
        // The held flag is cleared before the pet ends, so that the next mode starts unheld.
        test_pet()->dragging = 0;
        end_test_pet();
    }
}

// The same tick with a drag animation: the frame changes, so the picture is renewed at once
// and the window stays where it is. Outside mode 0 the shape follows the frame: a mode read
// from the file as 3 starts without a shape and gets one at the first change, as in mode 2.
TEST_F(Shell, TickThatChangesTheFrameRepaintsInPlace)
{
    for (int mode : {0, 1, 3}) {
        start(settings_with_mode(mode));
        pump_waiting_messages();
        std::string what = "mode " + std::to_string(mode);
        HRGN shape = CreateRectRgn(0, 0, 0, 0);
        int shape_before = GetWindowRgn(test_window(), shape);
        // ERROR from GetWindowRgn means that the window has no region at all.
        if (mode == 3) {
            EXPECT_EQ(ERROR, shape_before) << what << ": no shape at start-up";
        }
        test_pet()->current_action = 1;  // action 2, the walk: several images
        test_pet()->frame_index = 0;
        test_pet()->facing = 0;
        update_draw_values(test_pet());
        // update_draw_values sets draw_image from the action, frame and facing just set, so
        // image_before is frame 0 of the walk.
        int image_before = test_pet()->draw_image;
        RECT before = window_rect();
        mark_compose_buffer();

        test_pet()->dragging = 1;
        // With drag_own_action, the held pet plays its own action's frames, so the tick advances
        // to the next image.
        test_pet()->drag_state = drag_own_action;
        SendMessageA(test_window(), WM_TIMER, 1, 0);

        EXPECT_NE(image_before, test_pet()->draw_image) << what;
        // No messages are pumped between the tick and this check, so the new frame must have been
        // composed while the WM_TIMER was being handled.
        EXPECT_FALSE(compose_buffer_still_marked()) << what << ": not repainted at once";
        RECT after = window_rect();
        EXPECT_TRUE(EqualRect(&before, &after)) << what;
        int shape_after = GetWindowRgn(test_window(), shape);
        if (mode == 0) {
            EXPECT_EQ(SIMPLEREGION, shape_after) << what << ": the rectangle stays";
        } else {
            EXPECT_EQ(COMPLEXREGION, shape_after) << what << ": the cat's shape";
        }
        DeleteObject(shape);
        test_pet()->dragging = 0;
        end_test_pet();
    }
}

// The window messages a step causes, as a sequence: a tick that changes nothing causes no
// paint, move or reshape; a change of frame in place reshapes (outside mode 0) and paints;
// a drag step moves and paints, and reshapes nothing.
TEST_F(Shell, EachStepCausesExactlyItsWindowMessages)
{
    // Each case names a mode, a held drag state or a pointer drag, and the exact list of window
    // events expected, in order.
    typedef std::vector<std::string> events;
    struct step_case {
        int mode;
        int32_t drag_state;  // while held by a tick; -1: a pointer move instead of a tick
        events expected;
    } cases[] = {
        {0, drag_still, {"timer"}},
        {1, drag_still, {"timer"}},
        {2, drag_still, {"timer"}},
        {0, drag_own_action, {"timer", "paint"}},
        {1, drag_own_action, {"timer", "reshape", "paint"}},
        {2, drag_own_action, {"timer", "reshape", "paint"}},
        {0, -1, {"move", "paint"}},
        {1, -1, {"move", "paint"}},
    };
    for (const step_case &c : cases) {
        // The label names the mode and either the drag state or the pointer move, and it tags each
        // failure.
        std::string what = "mode " + std::to_string(c.mode) +
                           (c.drag_state < 0 ? ", pointer move" : ", drag state " + std::to_string(c.drag_state));
        start(settings_with_mode(c.mode));
        pump_waiting_messages();
        test_pet()->current_action = 1;  // action 2, the walk: several images
        test_pet()->frame_index = 0;
        update_draw_values(test_pet());
        // Recording starts only after the set-up above, so the set-up's own messages are not
        // counted.
        start_message_sequence(test_window());
        if (c.drag_state >= 0) {
            test_pet()->dragging = 1;
            test_pet()->drag_state = c.drag_state;
            SendMessageA(test_window(), WM_TIMER, 1, 0);
        } else {
            // The press's messages are cleared, so only the move and the release are counted; the
            // move goes 20 pixels right and 15 down from the grab point.
            SendMessageA(test_window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
            clear_message_sequence();
            SendMessageA(test_window(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(30, 25));
            SendMessageA(test_window(), WM_LBUTTONUP, 0, MAKELPARAM(30, 25));
        }
        // Pumping for 50 ms lets queued messages, such as a paint, arrive before the list is
        // compared.
        pump_for(50);
        // On a mismatch the whole recorded sequence is printed after the label.
        EXPECT_EQ(c.expected, window_events()) << what << ":\n" << describe_message_sequence();
        stop_message_sequence();
        test_pet()->dragging = 0;
        end_test_pet();
    }
}

// Option and About open their modeless dialogs, each at most once at a time.
TEST_F(Shell, OptionAndAboutOpenTheirDialogsOnce)
{
    start(settings_with_mode(1));
    struct dialog_case {
        WPARAM command;
        const char *title;
    } cases[] = {{IDM_OPTION, "Moony Paws - Option"}, {IDM_ABOUT, "About Moony Paws"}};
    for (const dialog_case &c : cases) {
        // The command is sent twice; the second must not open another copy of the dialog.
        SendMessageA(test_window(), WM_COMMAND, c.command, 0);
        SendMessageA(test_window(), WM_COMMAND, c.command, 0);
        int found = 0;
        HWND dialog = NULL;
        // Searching top-level windows by title, each time after the last one found, counts every
        // window with that title.
        for (HWND window = FindWindowExA(NULL, NULL, NULL, c.title); window;
             window = FindWindowExA(NULL, window, NULL, c.title)) {
            found++;
            dialog = window;
        }
        EXPECT_EQ(1, found) << c.title;
        if (dialog) {
            // The dialog must be owned by the pet window.
            EXPECT_EQ(test_window(), GetWindow(dialog, GW_OWNER)) << c.title;
            SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        }
        // Pumping lets the close finish before the search for the title.
        pump_waiting_messages();
        EXPECT_EQ(nullptr, FindWindowA(NULL, c.title)) << c.title << " still open after Cancel";
        // Closed, it opens again.
        SendMessageA(test_window(), WM_COMMAND, c.command, 0);
        HWND again = FindWindowA(NULL, c.title);
        EXPECT_NE(nullptr, again) << c.title << " does not open again";
        if (again)
            SendMessageA(again, WM_COMMAND, IDCANCEL, 0);
        pump_waiting_messages();
    }
}

TEST_F(Shell, StoppedPetIgnoresTicksAndPaints)
{
    start(settings_with_mode(1));
    pump_waiting_messages();
    // The whole state is copied by value, so later changes to the pet cannot alter the snapshot.
    pet_state_record state_before = *test_pet();
    int values_before[] = {test_pet()->x, test_pet()->y, test_pet()->draw_image, test_pet()->draw_mirrored};
    RECT rect_before = window_rect();
    mark_compose_buffer();

    // The stop flag is set on the shared program object; no ticks or paints should have any effect
    // after this.
    program.stop_flag = 1;
    for (int tick = 0; tick < 20; tick++)
        SendMessageA(test_window(), WM_TIMER, 1, 0);
    // UpdateWindow sends WM_PAINT straight to the window procedure for the region just
    // invalidated, so a paint is attempted now instead of waiting.
    InvalidateRect(test_window(), NULL, FALSE);
    UpdateWindow(test_window());

    EXPECT_EQ(state_before.current_action, test_pet()->current_action);
    EXPECT_EQ(state_before.frame_index, test_pet()->frame_index);
    EXPECT_EQ(state_before.x, test_pet()->x);
    EXPECT_EQ(state_before.y, test_pet()->y);
    int values_after[] = {test_pet()->x, test_pet()->y, test_pet()->draw_image, test_pet()->draw_mirrored};
    for (int k = 0; k < 4; k++)
        EXPECT_EQ(values_before[k], values_after[k]) << "pet_state->x, pet_state->y, pet_state->draw_image, pet_state->draw_mirrored [" << k << "]";
    RECT rect_after = window_rect();
    EXPECT_TRUE(EqualRect(&rect_before, &rect_after));
    EXPECT_TRUE(compose_buffer_still_marked()) << "painted while stopped";
}

TEST_F(Shell, PaintThatCannotCopyIsFatal)
{
    start(settings_with_mode(1));
    pump_waiting_messages();
    HWND window = test_window();
    // A frame buffer that is no surface at all makes the copy to the window fail.
    start_recording_boxes();
    // The client area is invalidated before the buffer is taken away; paint_pet is then called
    // directly with the buffer set to NULL.
    InvalidateRect(window, NULL, FALSE);
    DeleteDC(test_cat()->compose_buffer);  // its bitmap goes with the window, as ever
    test_cat()->compose_buffer = NULL;
    paint_pet(test_cat());

    // Exactly one box must appear: a warning with this exact text.
    ASSERT_EQ(1u, recorded_boxes.size()) << describe_recorded_boxes();
    EXPECT_EQ("Insufficient memory, fail to continue painting", recorded_boxes[0].text);
    EXPECT_EQ((UINT)MB_ICONWARNING, recorded_boxes[0].icon);
    // The failure sets the stop flag and destroys the pet window.
    EXPECT_EQ(1, program.stop_flag);
    EXPECT_FALSE(IsWindow(window)) << "the pet window is destroyed, which ends the program";
    EXPECT_EQ(nullptr, test_cat()->compose_buffer) << "the surfaces went with the window";
}

// The pop-up menu: its items, and where and when it opens. A thread timer closes it from
// inside its modal loop, after noting the menu window's place.
static RECT menu_rect;
// Set to 1 by close_menu only when it found the menu visible; each test resets it to 0 before
// opening the menu.
static int menu_seen;

// The menu's items as a user reads them, taken from the open menu window.
struct menu_item_seen {
    // The item's command id; it holds no command id for a separator.
    UINT id;
    // The item's type bits, where MFT_SEPARATOR marks a separator.
    UINT type;
    // The item's text as stored, with its & prefix; at most 63 characters are read.
    std::string text;
};
// Filled by close_menu in menu order, one entry per item that could be read.
static std::vector<menu_item_seen> menu_items;

static void CALLBACK close_menu(HWND, UINT, UINT_PTR, DWORD)
{
    // It runs on a thread timer, so it fires from the menu's modal loop while the SendMessageA
    // that opened the menu has not yet returned.
    HWND menu_window = FindWindowA("#32768", NULL);
    if (menu_window && IsWindowVisible(menu_window)) {
        GetWindowRect(menu_window, &menu_rect);
        menu_seen = 1;
        // The menu window is asked for its menu handle; if the reply is NULL, the loop below reads
        // no items.
        HMENU shown = (HMENU)SendMessageA(menu_window, MN_GETHMENU, 0, 0);
        menu_items.clear();
        // The list is cleared first, so only the items of the latest visible menu remain.
        for (int k = 0; shown && k < GetMenuItemCount(shown); k++) {
            char text[64] = "";
            MENUITEMINFOA info = {};
            info.cbSize = sizeof info;
            info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING;
            info.dwTypeData = text;
            // cch gives the buffer size, so longer texts are cut at 63 characters.
            info.cch = sizeof text;
            // Items are read by position; an item that cannot be read is skipped, which makes the
            // size check in the test fail.
            if (GetMenuItemInfoA(shown, k, TRUE, &info))
                menu_items.push_back(menu_item_seen{info.wID, info.fType, text});
        }
    }
    // EndMenu runs on every tick, whether or not the menu was seen.
    EndMenu();
}

// Chooses "&Option" in the open menu by its letter, as a user at the keyboard does.
static void CALLBACK choose_option_in_menu(HWND, UINT, UINT_PTR, DWORD)
{
    HWND menu_window = FindWindowA("#32768", NULL);
    // Until the menu window is visible this does nothing, and the repeating timer tries again 100
    // ms later.
    if (!menu_window || !IsWindowVisible(menu_window))
        return;
    PostMessageA(menu_window, WM_KEYDOWN, 'O', 0);
    PostMessageA(menu_window, WM_CHAR, 'o', 0);
    // The key-up lParam sets the previous-state and transition bits that a key release carries.
    PostMessageA(menu_window, WM_KEYUP, 'O', 0xC0000000);
}

// Set by RightButtonReleaseIsConsumed while its hook is in place and read by note_pet_messages.
static HHOOK message_hook;
// The messages sent to the pet window while the hook is in place, in order.
static std::vector<UINT> pet_messages_seen;

static LRESULT CALLBACK note_pet_messages(int code, WPARAM wparam, LPARAM lparam)
{
    const CWPSTRUCT *sent = (const CWPSTRUCT *)lparam;
    // Only sends to the pet window are kept; every call is passed on along the hook chain.
    if (code == HC_ACTION && sent->hwnd == test_window())
        pet_messages_seen.push_back(sent->message);
    return CallNextHookEx(message_hook, code, wparam, lparam);
}

TEST_F(Shell, PopUpMenuHoldsTheFourCommands)
{
    start(settings_with_mode(1));
    struct item {
        UINT id;  // 0: separator
        const char *text;
    } expected[] = {{IDM_CONTINUE, "&Continue"}, {0, ""},         {IDM_OPTION, "&Option"},
                    {IDM_ABOUT, "&About Moony Paws"}, {0, ""},   {IDM_EXIT, "&Exit"}};
    // The results of any earlier menu are cleared, so a menu that never opens fails the first
    // assert.
    menu_seen = 0;
    menu_items.clear();
    UINT_PTR closer = SetTimer(NULL, 0, 100, close_menu);
    // The menu is modal, so this send returns only after close_menu has ended it.
    SendMessageA(test_window(), WM_RBUTTONDOWN, 0, MAKELPARAM(5, 7));
    KillTimer(NULL, closer);
    ASSERT_EQ(1, menu_seen) << "no menu opened";
    // Six items: the four commands, with two separators between them.
    ASSERT_EQ(6u, menu_items.size());
    for (int k = 0; k < 6; k++) {
        if (expected[k].id == 0) {
            // Separators are checked by their type only, not by id or text.
            EXPECT_TRUE(menu_items[k].type & MFT_SEPARATOR) << "item " << k;
            continue;
        }
        EXPECT_EQ(expected[k].id, menu_items[k].id) << "item " << k;
        EXPECT_EQ(std::string(expected[k].text), menu_items[k].text) << "item " << k;
    }
    pump_waiting_messages();
}

TEST_F(Shell, RightClickAndDoubleClickOpenTheMenuAtThePointer)
{
    start(settings_with_mode(1));
    // The window is placed at (300, 200), so client point (5, 7) is screen point (305, 207).
    test_pet()->x = 300;
    test_pet()->y = 200;
    SetWindowPos(test_window(), NULL, test_pet()->x, test_pet()->y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (UINT message : {(UINT)WM_RBUTTONDOWN, (UINT)WM_LBUTTONDBLCLK}) {
        menu_seen = 0;
        UINT_PTR closer = SetTimer(NULL, 0, 100, close_menu);
        SendMessageA(test_window(), message, 0, MAKELPARAM(5, 7));
        KillTimer(NULL, closer);
        EXPECT_EQ(1, menu_seen) << "message 0x" << std::hex << message;
        // The menu's top-left corner must sit at the pointer's screen point: 300 + 5 = 305 and 200
        // + 7 = 207.
        EXPECT_EQ(305, menu_rect.left) << "message 0x" << std::hex << message;
        EXPECT_EQ(207, menu_rect.top) << "message 0x" << std::hex << message;
        pump_waiting_messages();
    }
    EXPECT_TRUE(IsWindow(test_window()));
}

// The menu takes the foreground so that a click elsewhere closes it; once it is closed the
// window the user was working in has the foreground and the keyboard focus again.
TEST_F(Shell, MenuGivesTheFocusBackWhenItCloses)
{
    start(settings_with_mode(1));
    // An ordinary window on this thread holds the foreground and the focus before the menu opens.
    HWND editor = CreateWindowExA(0, "EDIT", "typing here", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                  500, 300, 300, 200, NULL, NULL, GetModuleHandleA(NULL), NULL);
    ASSERT_NE(nullptr, editor);
    SetForegroundWindow(editor);
    SetFocus(editor);
    pump_waiting_messages();
    // If the system refused to bring this window to the front, the focus checks below would mean
    // nothing, so the test stops here.
    ASSERT_EQ(editor, GetForegroundWindow()) << "the test's window did not come to the front";
    for (UINT message : {(UINT)WM_RBUTTONDOWN, (UINT)WM_LBUTTONDBLCLK}) {
        menu_seen = 0;
        UINT_PTR closer = SetTimer(NULL, 0, 100, close_menu);
        SendMessageA(test_window(), message, 0, MAKELPARAM(5, 7));
        KillTimer(NULL, closer);
        pump_waiting_messages();
        EXPECT_EQ(1, menu_seen) << "message 0x" << std::hex << message;
        // After each kind of opening and closing, the editor must be the foreground window again.
        EXPECT_EQ(editor, GetForegroundWindow())
            << "message 0x" << std::hex << message << ": the pet " << test_window();
        EXPECT_EQ(editor, GetFocus()) << "message 0x" << std::hex << message;
    }
    // A choice that opens a dialog leaves that dialog in front, with the keyboard.
    UINT_PTR chooser = SetTimer(NULL, 0, 100, choose_option_in_menu);
    // choose_option_in_menu picks Option from inside the menu's modal loop; after that the menu is
    // gone and the dialog is open.
    SendMessageA(test_window(), WM_RBUTTONDOWN, 0, MAKELPARAM(5, 7));
    KillTimer(NULL, chooser);
    pump_waiting_messages();
    HWND dialog = FindWindowA(NULL, "Moony Paws - Option");
    ASSERT_NE(nullptr, dialog) << "the Option dialog did not open";
    EXPECT_EQ(dialog, GetForegroundWindow()) << "the editor " << editor;
    // The focus must be on a control inside the dialog.
    EXPECT_TRUE(IsChild(dialog, GetFocus())) << "the focus is on " << GetFocus();
    DestroyWindow(dialog);
    DestroyWindow(editor);
    pump_waiting_messages();
}

TEST_F(Shell, RightButtonReleaseIsConsumed)
{
    start(settings_with_mode(1));
    pet_messages_seen.clear();
    // A WH_CALLWNDPROC hook on this thread sees each message sent to a window before that window's
    // procedure runs.
    message_hook = SetWindowsHookExA(WH_CALLWNDPROC, note_pet_messages, NULL, GetCurrentThreadId());
    ASSERT_NE(nullptr, message_hook);
    SendMessageA(test_window(), WM_RBUTTONUP, 0, MAKELPARAM(5, 7));
    pump_waiting_messages();
    UnhookWindowsHookEx(message_hook);
    // The default window procedure turns a right-button release into a WM_CONTEXTMENU sent to the
    // same window; if that message is absent, the pet did not pass the release on.
    for (UINT message : pet_messages_seen)
        EXPECT_NE((UINT)WM_CONTEXTMENU, message) << "the default handling ran";
}

// The drag hooks: capture and cursor while held, the window following the pointer inside
// the margins, and everything given back at the release.
TEST_F(Shell, DraggingCapturesMovesAndReleases)
{
    Settings settings = settings_with_mode(0);
    settings.left_margin = 5;
    start(settings);
    test_pet()->current_action = 5;  // action 6: no drag animation
    test_pet()->x = 400;
    test_pet()->y = 300;
    test_pet()->x = test_pet()->x;
    test_pet()->y = test_pet()->y;
    SetWindowPos(test_window(), NULL, test_pet()->x, test_pet()->y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    HCURSOR cursor_before = GetCursor();

    // The grab point is client (10, 20); moves below are measured from it.
    SendMessageA(test_window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 20));
    EXPECT_EQ(1, test_pet()->dragging);
    EXPECT_EQ(test_window(), GetCapture());
    EXPECT_EQ(held_pet_cursor(), GetCursor());

    // The pointer moves 100 right and 50 down from the grab point, so the window goes to (400 +
    // 100, 300 + 50) = (500, 350).
    SendMessageA(test_window(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(110, 70));
    RECT rect = window_rect();
    EXPECT_EQ(500, rect.left);
    EXPECT_EQ(350, rect.top);
    // Client coordinates are signed: far left of the window stops at the margin.
    SendMessageA(test_window(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-32768, 20));
    rect = window_rect();
    EXPECT_EQ(5, rect.left);
    EXPECT_EQ(350, rect.top);
    // The largest positive coordinates clamp the window to the screen's width and height minus one
    // cell.
    SendMessageA(test_window(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(32767, 32767));
    rect = window_rect();
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN) - cell, rect.left);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN) - cell, rect.top);
    // A move without the left button does not drag.
    SendMessageA(test_window(), WM_MOUSEMOVE, 0, MAKELPARAM(0, 0));
    // The window stays where the previous move left it.
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN) - cell, window_rect().left);

    // The release clears the held flag, releases the capture and puts back the cursor that was
    // shown before the press.
    SendMessageA(test_window(), WM_LBUTTONUP, 0, MAKELPARAM(0, 0));
    EXPECT_EQ(0, test_pet()->dragging);
    EXPECT_EQ(nullptr, GetCapture());
    EXPECT_EQ(cursor_before, GetCursor());
}

// The open-dialog list, with two real dialogs of this program's templates.
static INT_PTR CALLBACK quiet_dialog(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

TEST_F(Shell, DialogListRoutesToOpenDialogsOnly)
{
    start(settings_with_mode(1));
    // Both dialogs are built from the program's own templates and owned by the pet window.
    HWND first = CreateDialogParamA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDD_OPTION), test_window(),
                                    quiet_dialog, 0);
    HWND second = CreateDialogParamA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDD_ABOUT), test_window(),
                                     quiet_dialog, 0);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    // WM_NULL does nothing when handled, so routing such a message has no effect besides its
    // return value.
    auto message_for = [](HWND window) {
        MSG message = {};
        message.hwnd = window;
        message.message = WM_NULL;
        return message;
    };
    MSG to_first = message_for(first);
    MSG to_second = message_for(second);
    MSG to_pet = message_for(test_window());
    // A control inside the first dialog checks that a dialog's children are routed too.
    MSG to_first_child = message_for(GetDlgItem(first, IDC_TOP_MARGIN));

    // Before anything is registered, no message is routed.
    EXPECT_EQ(0, route_dialog_message(&to_first)) << "empty list";
    register_dialog(first);
    register_dialog(second);
    EXPECT_EQ(1, route_dialog_message(&to_first));
    EXPECT_EQ(1, route_dialog_message(&to_first_child));
    EXPECT_EQ(1, route_dialog_message(&to_second));
    // The pet window is never on the list, so its messages are never routed.
    EXPECT_EQ(0, route_dialog_message(&to_pet));

    unregister_dialog(test_window());  // not on the list: nothing happens
    EXPECT_EQ(1, route_dialog_message(&to_second));
    // Removing one dialog leaves the other routed.
    unregister_dialog(second);
    EXPECT_EQ(0, route_dialog_message(&to_second));
    EXPECT_EQ(1, route_dialog_message(&to_first));
    unregister_dialog(first);
    EXPECT_EQ(0, route_dialog_message(&to_first));
    unregister_dialog(first);  // twice: nothing happens
    DestroyWindow(first);
    DestroyWindow(second);
}

TEST_F(Shell, DialogThatCannotBeListedEndsTheProgram)
{
    start(settings_with_mode(1));
    HWND dialog = CreateDialogParamA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDD_ABOUT), test_window(),
                                     quiet_dialog, 0);
    ASSERT_NE(nullptr, dialog);
    HWND window = test_window();
    start_recording_boxes();
    // register_dialog runs with allocation_reset(1, 0) in force and fails; allocation_reset(0, 0)
    // follows at once.
    allocation_reset(1, 0);
    register_dialog(dialog);
    allocation_reset(0, 0);

    ASSERT_EQ(1u, recorded_boxes.size()) << describe_recorded_boxes();
    // The error box is owned by the pet window, and the failure destroys that window.
    EXPECT_EQ("Out of memory", recorded_boxes[0].text);
    EXPECT_EQ((UINT)MB_ICONERROR, recorded_boxes[0].icon);
    EXPECT_EQ(window, recorded_boxes[0].owner);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(IsWindow(dialog)) << "owned dialogs go with the pet window";
    MSG to_dialog = {};
    to_dialog.hwnd = dialog;
    // The dialog must not be on the list, even though it was destroyed.
    EXPECT_EQ(0, route_dialog_message(&to_dialog)) << "not linked";
}

// The About box's own texts must fit the boxes the template gives them.
TEST_F(Shell, AboutTextsFitTheirBoxes)
{
    // No pet is started here: the dialog has no owner, and only its template is being checked.
    HWND about = CreateDialogParamA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDD_ABOUT), NULL,
                                    quiet_dialog, 0);
    ASSERT_NE(nullptr, about);
    int texts = 0;
    for (HWND child = GetWindow(about, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char class_name[32] = "";
        GetClassNameA(child, class_name, sizeof class_name);
        LONG style = GetWindowLongA(child, GWL_STYLE);
        // Only left-aligned static texts are measured; other classes and other static kinds are
        // skipped.
        if (lstrcmpiA(class_name, "Static") != 0 || (style & SS_TYPEMASK) != SS_LEFT)
            continue;
        char text[200] = "";
        GetWindowTextA(child, text, sizeof text);
        RECT box;
        GetClientRect(child, &box);
        HDC dc = GetDC(child);
        // The control's own font is selected, since a fresh DC holds the default font, and the old
        // one is put back after measuring.
        HGDIOBJ old_font = SelectObject(dc, (HFONT)SendMessageA(child, WM_GETFONT, 0, 0));
        RECT needed = box;
        // DT_CALCRECT draws nothing: it keeps the box's width, wraps the text, and sets the
        // rectangle the text would need.
        DrawTextA(dc, text, -1, &needed, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
        SelectObject(dc, old_font);
        ReleaseDC(child, dc);
        EXPECT_LE(needed.right, box.right) << "\"" << text << "\" is too wide";
        EXPECT_LE(needed.bottom, box.bottom) << "\"" << text << "\" is too tall";
        texts++;
    }
    // The template must hold exactly three such texts.
    EXPECT_EQ(3, texts);
    DestroyWindow(about);
}
