// Every way start-up can fail before the message loop: a resource missing from the module,
// a bitmap with too few cells, an allocation refused, a timer refused. Each shows its one
// message and the entry returns 0 without showing the window and without crashing.
#include <gtest/gtest.h>
#include <windows.h>

#include <string.h>

#include <string>

#include "win32/pet_events.h"
#include "win32/pet_window.h"
#include "win32/startup.h"
#include "behaviour/allocation.h"
#include "behaviour/pet_state.h"
#include "behaviour/random.h"
#include "win32/program.h"
#include "support/gdi_objects.h"
#include "support/message_recorder.h"
#include "support/test_pet.h"

static HMODULE load_fixture(const char *name)
{
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(NULL, path, sizeof path);
    std::string file(path, length);
    file = file.substr(0, file.find_last_of('\\') + 1) + "fixture_" + name + ".dll";
    return LoadLibraryA(file.c_str());
}

// The entry with a quit message already waiting: should start-up wrongly succeed, the loop
// ends at once with 77 instead of hanging the test.
static int run_entry(HINSTANCE instance, int mode)
{
    write_program_settings(settings_with_mode(mode));
    random_use_fixed_seed(12345);
    PostQuitMessage(77);
    int exit_code = run_moony_paws(instance, SW_SHOWNORMAL);
    drain_quit_messages();
    return exit_code;
}

class StartUpFailure : public ::testing::Test {
protected:
    void SetUp() override { start_recording_boxes(); }
    void TearDown() override
    {
        end_test_pet();
        stop_recording_boxes();
    }
};

TEST_F(StartUpFailure, ResourceMissingOrTooSmall)
{
    struct failure_case {
        const char *fixture;
        int mode;
        const char *message;
    } cases[] = {
        {"bare", 1, "Fail to load the cursor image"},
        {"cursor_only", 0, "Insufficient memory to load bitmap image"},  // no sprite sheet
        {"cursor_only", 1, "Insufficient memory to load bitmap image"},  // no silhouette mask
        {"small_sheet", 0, "Unexpected error: Data error in bitmap image"},  // 100 cells
        {"small_sheet", 1, "Unexpected error: Data error in bitmap image"},  // mask of 108 passes
        {"small_mask", 0, "Insufficient memory to load pop-up menu"},  // sheet of 108 passes
        {"small_mask", 2, "Unexpected error: Data error in bitmap image"},  // mask of 105 cells
        {"small_mask", 7, "Unexpected error: Data error in bitmap image"},  // read as a shaped mode
    };
    for (const failure_case &c : cases) {
        std::string what = std::string(c.fixture) + " in mode " + std::to_string(c.mode);
        HMODULE fixture = load_fixture(c.fixture);
        ASSERT_NE(nullptr, fixture) << what;
        start_recording_boxes();

        EXPECT_EQ(0, run_entry(fixture, c.mode)) << what;

        ASSERT_EQ(1u, recorded_boxes.size()) << what << ":\n" << describe_recorded_boxes();
        EXPECT_EQ(c.message, recorded_boxes[0].text) << what;
        EXPECT_EQ((UINT)MB_ICONWARNING, recorded_boxes[0].icon) << what;
        EXPECT_EQ(test_window(), recorded_boxes[0].owner) << what << ": owned by the hidden pet window";
        EXPECT_EQ(1, program.stop_flag) << what;
        EXPECT_FALSE(IsWindowVisible(test_window())) << what << ": the window must never be shown";
        end_test_pet();
        FreeLibrary(fixture);
    }
}

// The allocations of start-up, counted from a dry run of pet_start: the engine's come first,
// then the silhouette bits and, in mode 1, the two tables of window shapes.
TEST_F(StartUpFailure, AllocationRefused)
{
    set_default_settings(&current_settings);
    screen_rect screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    screen_margins margins = {0, 0, 0, 0};
    pet_world world;
    ASSERT_EQ(1, make_world(&screen, &margins, 1, frame_cell_size, &world));
    random_use_fixed_seed(12345);
    long live_before = allocation_live_blocks();
    allocation_reset(0, 0);
    pet_state_record *pet = pet_start(&world, &current_settings, 0);
    ASSERT_NE(nullptr, pet);
    long engine_calls = allocation_call_count();
    free_pet_state(pet);
    ASSERT_EQ(live_before, allocation_live_blocks());

    struct allocation_case {
        const char *name;
        long fail_at;
        const char *message;
        UINT icon;
    } cases[] = {
        {"pet state", 1, "** ERROR : Fail to allocate memory ...", MB_ICONERROR},
        {"silhouette bits", engine_calls + 1, "Out of memory", MB_ICONERROR},
        {"shapes as drawn", engine_calls + 2, "Out of memory", MB_ICONERROR},
        {"mirrored shapes", engine_calls + 3, "Out of memory", MB_ICONERROR},
    };
    for (const allocation_case &c : cases) {
        write_program_settings(settings_with_mode(1));
        random_use_fixed_seed(12345);
        start_recording_boxes();
        allocation_reset(c.fail_at, 0);
        PostQuitMessage(77);
        EXPECT_EQ(0, run_moony_paws(GetModuleHandleA(NULL), SW_SHOWNORMAL)) << c.name;
        drain_quit_messages();
        allocation_reset(0, 0);

        ASSERT_EQ(1u, recorded_boxes.size()) << c.name << ":\n" << describe_recorded_boxes();
        EXPECT_EQ(c.message, recorded_boxes[0].text) << c.name;
        EXPECT_EQ(c.icon, recorded_boxes[0].icon) << c.name;
        if (c.fail_at == 1) {
            EXPECT_EQ(nullptr, test_window()) << c.name << ": no window before the engine is up";
        } else {
            EXPECT_FALSE(IsWindow(test_window())) << c.name << ": the pet window is destroyed";
        }
        end_test_pet();
        EXPECT_EQ(live_before, allocation_live_blocks()) << c.name << ": blocks left behind";
    }
}

// The timer is refused when the pet window is gone by the time it is set: this hook destroys
// it when the window shape is given (the window has a region from then on), which sends the
// last window message before the timer.
static HHOOK destroy_hook;

static LRESULT CALLBACK destroy_after_shape(int code, WPARAM wparam, LPARAM lparam)
{
    const CWPRETSTRUCT *sent = (const CWPRETSTRUCT *)lparam;
    if (code == HC_ACTION && sent->hwnd == test_window() && sent->message == WM_WINDOWPOSCHANGED &&
        IsWindow(test_window())) {
        HRGN shape = CreateRectRgn(0, 0, 0, 0);
        if (GetWindowRgn(test_window(), shape) != ERROR)
            DestroyWindow(test_window());
        DeleteObject(shape);
    }
    return CallNextHookEx(destroy_hook, code, wparam, lparam);
}

TEST_F(StartUpFailure, TimerRefused)
{
    destroy_hook = SetWindowsHookExA(WH_CALLWNDPROCRET, destroy_after_shape, NULL, GetCurrentThreadId());
    ASSERT_NE(nullptr, destroy_hook);
    int exit_code = run_entry(GetModuleHandleA(NULL), 0);
    UnhookWindowsHookEx(destroy_hook);

    EXPECT_EQ(0, exit_code);
    ASSERT_EQ(1u, recorded_boxes.size()) << describe_recorded_boxes();
    EXPECT_EQ("Too many clocks or timers! Fail to set timer", recorded_boxes[0].text);
    EXPECT_EQ((UINT)MB_ICONWARNING, recorded_boxes[0].icon);
    EXPECT_EQ(1, program.stop_flag);
}

// The pet window refused by the system itself: a CBT hook vetoes the creation of any window
// of the pet's class, as a desktop out of window handles would.
static HHOOK refuse_hook;

static LRESULT CALLBACK refuse_pet_window(int code, WPARAM wparam, LPARAM lparam)
{
    if (code == HCBT_CREATEWND) {
        const CBT_CREATEWNDA *created = (const CBT_CREATEWNDA *)lparam;
        const char *name = created->lpcs->lpszClass;
        if (!IS_INTRESOURCE(name) && strcmp(name, PET_WINDOW_CLASS) == 0)
            return 1;
    }
    return CallNextHookEx(refuse_hook, code, wparam, lparam);
}

TEST_F(StartUpFailure, PetWindowRefused)
{
    long gdi_before = gdi_objects_in_use();
    refuse_hook = SetWindowsHookExA(WH_CBT, refuse_pet_window, NULL, GetCurrentThreadId());
    ASSERT_NE(nullptr, refuse_hook);
    int exit_code = run_entry(GetModuleHandleA(NULL), 1);
    UnhookWindowsHookEx(refuse_hook);

    EXPECT_EQ(0, exit_code);
    ASSERT_EQ(1u, recorded_boxes.size()) << describe_recorded_boxes();
    EXPECT_EQ("Fail to create the pet window", recorded_boxes[0].text);
    EXPECT_EQ((UINT)MB_ICONWARNING, recorded_boxes[0].icon);
    EXPECT_EQ(nullptr, recorded_boxes[0].owner) << "there is no window to own it";
    EXPECT_EQ(1, program.stop_flag);
    EXPECT_EQ(nullptr, test_window());
    EXPECT_EQ(nullptr, FindWindowA(PET_WINDOW_CLASS, NULL)) << "a pet window exists after all";
    EXPECT_EQ(gdi_before, gdi_objects_in_use()) << "no drawing surface is made without a window";
}

