// Several cats in one program: a window for each pet on the one timer, what they share made
// once, any cat carried or asked for the menu, Exit ending them all, the full-screen
// courtesy hiding them all, and a cat whose window cannot be made left out with one box.
#include <gtest/gtest.h>
#include <windows.h>

#include <string.h>

#include <set>
#include <string>

#include "behaviour/engine.h"
#include "behaviour/pet_state.h"
#include "resources/resource_ids.h"
#include "win32/pet_window.h"
#include "win32/program.h"
#include "support/gdi_objects.h"
#include "support/message_recorder.h"
#include "support/pump.h"
#include "support/test_pet.h"

static Settings cats_settings(int mode, int cats)
{
    Settings settings = settings_with_mode(mode);
    settings.cats = cats;
    return settings;
}

static HWND cat_window(int k) { return program.cats[k].window; }

class Cats : public ::testing::Test {
protected:
    void start(const Settings &settings, int show_command = SW_HIDE)
    {
        start_recording_boxes();
        ASSERT_EQ(1, start_test_pet(settings, show_command)) << describe_recorded_boxes();
        // Ticks come only when a test sends them.
        KillTimer(test_window(), 1);
    }
    void TearDown() override
    {
        end_test_pet();
        stop_recording_boxes();
    }
};

TEST_F(Cats, EachPetHasItsOwnWindowWhereItsViewSaysAndOneTimerTicksThemAll)
{
    start(cats_settings(1, 3));
    EXPECT_TRUE(recorded_boxes.empty()) << describe_recorded_boxes();
    ASSERT_EQ(3, program.group.count);
    std::set<HWND> windows;
    for (int k = 0; k < 3; k++) {
        SCOPED_TRACE("cat " + std::to_string(k));
        HWND window = cat_window(k);
        ASSERT_TRUE(IsWindow(window));
        windows.insert(window);
        EXPECT_EQ(&program.cats[k], pet_host(program.group.pets[k])) << "the cat hangs off its pet";
        char class_name[64] = "";
        GetClassNameA(window, class_name, sizeof class_name);
        EXPECT_STREQ(PET_WINDOW_CLASS, class_name);
        pet_view_record view = pet_view(program.group.pets[k]);
        RECT place;
        GetWindowRect(window, &place);
        EXPECT_EQ(view.x, place.left);
        EXPECT_EQ(view.y, place.top);
        EXPECT_EQ(view.size, place.right - place.left);
        HRGN shape = CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(COMPLEXREGION, GetWindowRgn(window, shape)) << "each window has its cat's shape";
        DeleteObject(shape);
    }
    EXPECT_EQ(3u, windows.size());
    EXPECT_EQ(3, program.live_windows);

    // The timer lives on the first cat's window; its tick steps every pet. A WM_TIMER of
    // another cat's window is no tick.
    uint32_t before[3];
    for (int k = 0; k < 3; k++)
        before[k] = program.group.pets[k]->random_state;
    for (int tick = 0; tick < 30; tick++)
        SendMessageA(cat_window(2), WM_TIMER, 1, 0);
    for (int k = 0; k < 3; k++)
        EXPECT_EQ(before[k], program.group.pets[k]->random_state) << "cat " << k;
    for (int tick = 0; tick < 30; tick++)
        SendMessageA(cat_window(0), WM_TIMER, 1, 0);
    for (int k = 0; k < 3; k++)
        EXPECT_NE(before[k], program.group.pets[k]->random_state) << "cat " << k << " was not ticked";
}

// Mode 1's 216 shapes and the sprite sheet are the program's: a second and third cat add
// only their own surfaces and window shapes, a few objects each.
TEST_F(Cats, WhatTheCatsShareIsMadeOnce)
{
    long before = gdi_objects_in_use();
    start(cats_settings(1, 1));
    long one = gdi_objects_in_use() - before;
    end_test_pet();
    before = gdi_objects_in_use();
    start(cats_settings(1, 3));
    long three = gdi_objects_in_use() - before;
    printf("GDI objects in mode 1: one cat %ld, three cats %ld\n", one, three);
    EXPECT_GT(one, 100) << "one cat: the shapes, the sheet and the window's own";
    EXPECT_LE(three - one, 2 * 8) << "each further cat: its surfaces and its shape only";
    end_test_pet();
    EXPECT_EQ(before, gdi_objects_in_use()) << "everything went with the last window";
}

TEST_F(Cats, AnyCatCanBeCarried)
{
    start(cats_settings(1, 3), SW_SHOWNOACTIVATE);
    pump_for(50);
    pet_state_record *second = program.group.pets[1];
    pet_view_record at_start = pet_view(second);
    SendMessageA(cat_window(1), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    EXPECT_EQ(1, pet_view(second).held);
    EXPECT_EQ(0, pet_view(program.group.pets[0]).held);
    EXPECT_EQ(cat_window(1), GetCapture());
    SendMessageA(cat_window(1), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(40, 30));
    SendMessageA(cat_window(1), WM_LBUTTONUP, 0, MAKELPARAM(40, 30));
    pet_view_record carried = pet_view(second);
    EXPECT_EQ(0, carried.held);
    EXPECT_EQ(at_start.x + 30, carried.x);
    EXPECT_EQ(at_start.y + 20, carried.y);
    RECT place;
    GetWindowRect(cat_window(1), &place);
    EXPECT_EQ(carried.x, place.left) << "the carried cat's own window moved";
    EXPECT_EQ(carried.y, place.top);
    EXPECT_TRUE(recorded_boxes.empty()) << describe_recorded_boxes();
}

// Exit from any cat's menu, closing any cat's window, or the first cat's window going (it
// holds the timer and owns the boxes) ends every cat and the loop.
TEST_F(Cats, ExitFromAnyCatsMenuEndsThemAll)
{
    const struct {
        const char *what;
        int cat;
        UINT message;
        WPARAM wparam;
    } ways[] = {
        {"Exit from the third cat's menu", 2, WM_COMMAND, IDM_EXIT},
        {"the second cat's window closed", 1, WM_CLOSE, 0},
        {"the first cat's window destroyed", 0, 0, 0},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.what);
        start(cats_settings(0, 3));
        HWND windows[3] = {cat_window(0), cat_window(1), cat_window(2)};
        if (way.message)
            SendMessageA(windows[way.cat], way.message, way.wparam, 0);
        else
            DestroyWindow(windows[way.cat]);
        for (int k = 0; k < 3; k++)
            EXPECT_FALSE(IsWindow(windows[k])) << "cat " << k;
        EXPECT_EQ(0, program.live_windows);
        MSG quit;
        EXPECT_TRUE(PeekMessageA(&quit, NULL, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the loop ends";
        EXPECT_TRUE(recorded_boxes.empty()) << describe_recorded_boxes();
        end_test_pet();
    }
}

TEST_F(Cats, TheFullScreenCourtesyHidesEveryCat)
{
    start(cats_settings(2, 3), SW_SHOWNOACTIVATE);
    for (int k = 0; k < 3; k++)
        ASSERT_TRUE(IsWindowVisible(cat_window(k))) << "cat " << k;
    set_pets_covered(&program.group, 1);
    for (int k = 0; k < 3; k++)
        EXPECT_FALSE(IsWindowVisible(cat_window(k))) << "cat " << k;
    set_pets_covered(&program.group, 0);
    for (int k = 0; k < 3; k++)
        EXPECT_TRUE(IsWindowVisible(cat_window(k))) << "cat " << k;
}

// The system refuses the third cat's window (a CBT hook vetoes the third creation of the
// class): the first two live on, and one box says so.
static HHOOK refuse_hook;
static int windows_asked;

static LRESULT CALLBACK refuse_third_window(int code, WPARAM wparam, LPARAM lparam)
{
    if (code == HCBT_CREATEWND) {
        const CBT_CREATEWNDA *created = (const CBT_CREATEWNDA *)lparam;
        const char *name = created->lpcs->lpszClass;
        if (!IS_INTRESOURCE(name) && strcmp(name, PET_WINDOW_CLASS) == 0 && ++windows_asked == 3)
            return 1;
    }
    return CallNextHookEx(refuse_hook, code, wparam, lparam);
}

TEST_F(Cats, ACatWithoutAWindowIsLeftOutWithOneBox)
{
    windows_asked = 0;
    refuse_hook = SetWindowsHookExA(WH_CBT, refuse_third_window, NULL, GetCurrentThreadId());
    ASSERT_NE(nullptr, refuse_hook);
    start_recording_boxes();
    int started = start_test_pet(cats_settings(1, 5), SW_HIDE);
    UnhookWindowsHookEx(refuse_hook);
    KillTimer(test_window(), 1);

    EXPECT_EQ(1, started);
    ASSERT_EQ(1u, recorded_boxes.size()) << describe_recorded_boxes();
    EXPECT_EQ("Only 2 of 5 cats could be shown.", recorded_boxes[0].text);
    EXPECT_EQ((UINT)MB_ICONWARNING, recorded_boxes[0].icon);
    EXPECT_EQ(cat_window(0), recorded_boxes[0].owner);
    EXPECT_EQ(0, program.stop_flag) << "the cats made so far run on";
    EXPECT_EQ(3, windows_asked) << "no window is asked for after the refused one";
    ASSERT_EQ(2, program.group.count);
    EXPECT_EQ(2, program.live_windows);
    for (int k = 0; k < 2; k++)
        EXPECT_TRUE(IsWindow(cat_window(k))) << "cat " << k;
    for (int k = 2; k < max_cats; k++)
        EXPECT_EQ(nullptr, cat_window(k)) << "cat " << k;
    SendMessageA(cat_window(0), WM_TIMER, 1, 0);  // the two left tick as ever
    EXPECT_TRUE(IsWindow(cat_window(1)));
}
