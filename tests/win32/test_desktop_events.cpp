// The real pet window told that the display changed: WM_DISPLAYCHANGE and WM_DPICHANGED
// make it read its world again, hold the pet inside the new limits and go on with the same
// action and frame. A test cannot change Wine's display, so each case changes what the
// re-read finds besides the monitor: the run's margins in screen pixels, the scale a
// monitor of another DPI gives, or a second monitor the pet lived on and that is now gone.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

#include "win32/pet_events.h"
#include "behaviour/drag.h"
#include "behaviour/pet_life.h"
#include "behaviour/pet_state.h"
#include "behaviour/placement.h"
#include "behaviour/settings_values.h"
#include "behaviour/world.h"
#include "win32/desktop.h"
#include "win32/program.h"
#include "support/message_recorder.h"
#include "support/test_pet.h"

// What the engine is in the middle of; a re-read that restarted the pet would change it.
struct pet_moment {
    pet_state_record *state;
    int32_t action, frame, facing, repeat, image, mirrored;
};

static pet_moment moment_now(void)
{
    return {test_pet(),           test_pet()->current_action, test_pet()->frame_index,
            test_pet()->facing,   test_pet()->repeat_count,   test_pet()->draw_image,
            test_pet()->draw_mirrored};
}

static void expect_same_moment(const pet_moment &a, const pet_moment &b)
{
    EXPECT_EQ(a.state, b.state) << "the pet state is the same one";
    EXPECT_EQ(a.action, b.action) << "action";
    EXPECT_EQ(a.frame, b.frame) << "frame";
    EXPECT_EQ(a.facing, b.facing) << "facing";
    EXPECT_EQ(a.repeat, b.repeat) << "repeat count";
    EXPECT_EQ(a.image, b.image) << "image drawn";
    EXPECT_EQ(a.mirrored, b.mirrored) << "mirrored";
}

static RECT primary_monitor(void)
{
    POINT origin = {0, 0};
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    GetMonitorInfoA(MonitorFromPoint(origin, MONITOR_DEFAULTTOPRIMARY), &info);
    return info.rcMonitor;
}

static void send_display_change(UINT message)
{
    if (message == WM_DISPLAYCHANGE) {
        RECT m = primary_monitor();
        SendMessageA(test_window(), WM_DISPLAYCHANGE, 32, MAKELPARAM(m.right - m.left, m.bottom - m.top));
        return;
    }
    // As Windows sends it: both DPIs in the first parameter, the suggested rectangle in the
    // second (which the pet has no use for: its own limits decide).
    RECT suggested;
    GetWindowRect(test_window(), &suggested);
    SendMessageA(test_window(), WM_DPICHANGED_MESSAGE, MAKEWPARAM(192, 192), (LPARAM)&suggested);
}

class DisplayChange : public ::testing::Test {
  protected:
    void TearDown() override
    {
        end_test_pet();
        stop_recording_boxes();
    }
};

TEST_F(DisplayChange, TheWorldIsReadAgainAndThePetHeldInside)
{
    const RECT screen = primary_monitor();
    const int width = screen.right - screen.left, height = screen.bottom - screen.top;
    ASSERT_GE(width, 1024) << "the cases need a primary monitor of at least 1024 by 740";
    ASSERT_GE(height, 740);
    struct row {
        const char *what;
        UINT message;
        int mode;
        int gone_monitor;        // 1: the pet lived on a second monitor, right of the primary
        int x, y;                // the pet's place before, in the engine's units
        screen_margins margins;  // top, left, bottom, right, in screen pixels
        int scale;               // the Scale setting the re-read finds
        int screen_x, screen_y, size;                         // the window after
        int logical_width, logical_height, left_margin, top_margin;  // the engine's world after
    } rows[] = {
        {"a left margin now keeps the pet right of it", WM_DISPLAYCHANGE, 1, 0, 50, 100,
         {0, 600, 0, 0}, 0, 600, 100, 42, width, height, 600, 0},
        {"bottom and right margins push it up and left", WM_DISPLAYCHANGE, 0, 0, width - 42,
         height - 42, {0, 0, 200, 300}, 0, width - 42 - 300, height - 42 - 200, 42, width,
         height, 0, 0},
        {"margins without room count as 0, without a box", WM_DISPLAYCHANGE, 2, 0, 50, 100,
         {0, width, 0, 0}, 0, 50, 100, 42, width, height, 0, 0},
        {"scale 2: twice the size, half the logical screen", WM_DPICHANGED_MESSAGE, 1, 0, 880,
         700, {0, 0, 0, 0}, 2, 880, std::min(350, height / 2 - 42) * 2, 84, width / 2, height / 2, 0, 0},
        {"scale 2 in mode 0, margins in screen pixels rounded up", WM_DPICHANGED_MESSAGE, 0, 0,
         10, 10, {51, 101, 0, 0}, 2, 102, 52, 84, width / 2, height / 2, 51, 26},
        {"its monitor gone: onto the primary, held inside", WM_DISPLAYCHANGE, 1, 1, 700, 100,
         {0, 0, 0, 0}, 0, width - 42, 100, 42, width, height, 0, 0},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        start_recording_boxes();
        ASSERT_EQ(1, start_test_pet(settings_with_mode(r.mode), SW_HIDE)) << describe_recorded_boxes();
        KillTimer(test_window(), 1);  // no tick between the looks below
        KillTimer(test_window(), 2);
        pump_waiting_messages();
        if (r.gone_monitor) {
            // The world of an 800 by 600 monitor right of the primary; the window there.
            screen_rect second = {screen.right, 0, 800, 600};
            pet_world world;
            ASSERT_EQ(1, world_for_monitor(&second, 96, &world));
            test_pet()->world = world;
        }
        set_position(test_pet(), r.x, r.y);
        MoveWindow(test_window(), pet_view(test_pet()).x, pet_view(test_pet()).y, pet_view(test_pet()).size,
                   pet_view(test_pet()).size, FALSE);
        current_settings.top_margin = r.margins.top;
        current_settings.left_margin = r.margins.left;
        current_settings.bottom_margin = r.margins.bottom;
        current_settings.right_margin = r.margins.right;
        current_settings.scale = r.scale;
        pet_moment before = moment_now();

        send_display_change(r.message);
        pump_waiting_messages();

        RECT place;
        GetWindowRect(test_window(), &place);
        EXPECT_EQ(r.screen_x, place.left);
        EXPECT_EQ(r.screen_y, place.top);
        EXPECT_EQ(r.size, place.right - place.left);
        EXPECT_EQ(r.size, place.bottom - place.top);
        EXPECT_EQ(r.screen_x, pet_view(test_pet()).x) << "the engine's place and the window's agree";
        EXPECT_EQ(r.screen_y, pet_view(test_pet()).y);
        EXPECT_EQ(r.logical_width, test_pet()->world.logical_width);
        EXPECT_EQ(r.logical_height, test_pet()->world.logical_height);
        EXPECT_EQ(r.left_margin, test_pet()->world.left_margin);
        EXPECT_EQ(r.top_margin, test_pet()->world.top_margin);
        EXPECT_EQ(screen.left, test_pet()->world.monitor.left) << "the primary monitor";
        expect_same_moment(before, moment_now());
        EXPECT_TRUE(recorded_boxes.empty()) << describe_recorded_boxes();

        // The same message again finds the same world: nothing moves.
        send_display_change(r.message);
        pump_waiting_messages();
        RECT again;
        GetWindowRect(test_window(), &again);
        EXPECT_TRUE(EqualRect(&place, &again)) << "moved by a second, identical event";
        end_test_pet();
        stop_recording_boxes();
    }
}
