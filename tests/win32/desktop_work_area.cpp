// Work Area=1 on a monitor whose work area is smaller than the monitor: the pet's world is
// the work area at start-up and after a display change, and the monitor itself with Work
// Area=0. Wine takes the work area from the X root's _NET_WORKAREA when it reads the
// display, so tests/win32/run-with-work-area sets that property around this program and
// names the rectangle in MOONY_WORK_AREA ("left,top,right,bottom").
#include <gtest/gtest.h>
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "behaviour/drag.h"
#include "behaviour/pet_life.h"
#include "behaviour/pet_state.h"
#include "behaviour/placement.h"
#include "behaviour/platform.h"
#include "behaviour/settings_values.h"
#include "win32/desktop.h"
#include "win32/program.h"
#include "support/message_recorder.h"
#include "support/test_pet.h"

static std::string text(const RECT &r)
{
    char buffer[80];
    snprintf(buffer, sizeof buffer, "%ld,%ld,%ld,%ld", r.left, r.top, r.right, r.bottom);
    return buffer;
}

static std::string text(const screen_rect &r)
{
    RECT rect = {r.left, r.top, r.left + r.width, r.top + r.height};
    return text(rect);
}

static MONITORINFO primary_info(void)
{
    POINT origin = {0, 0};
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    GetMonitorInfoA(MonitorFromPoint(origin, MONITOR_DEFAULTTOPRIMARY), &info);
    return info;
}

class WorkArea : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char *expected = getenv("MOONY_WORK_AREA");
        ASSERT_TRUE(expected) << "run through tests/win32/run-with-work-area";
        MONITORINFO info = primary_info();
        ASSERT_EQ(std::string(expected), text(info.rcWork)) << "Wine did not take _NET_WORKAREA";
        RECT inside;
        IntersectRect(&inside, &info.rcWork, &info.rcMonitor);
        ASSERT_TRUE(EqualRect(&inside, &info.rcWork) && !EqualRect(&info.rcWork, &info.rcMonitor))
            << "the work area must lie inside the monitor and be smaller";
    }
    void TearDown() override
    {
        end_test_pet();
        stop_recording_boxes();
    }
};

// The seam's monitor list: the primary's work area when asked for it, else the monitor.
TEST_F(WorkArea, TheMonitorListGivesEitherRectangle)
{
    MONITORINFO info = primary_info();
    screen_rect monitors[max_monitors];
    ASSERT_LE(1, platform_read_monitors(monitors, max_monitors, 1));
    EXPECT_EQ(text(info.rcWork), text(monitors[0]));
    ASSERT_LE(1, platform_read_monitors(monitors, max_monitors, 0));
    EXPECT_EQ(text(info.rcMonitor), text(monitors[0]));
}

// The pet's world at start-up and after a display change, with the pet in the corner the
// taskbar covers before the change: with Work Area=1 it ends up inside the work area.
TEST_F(WorkArea, ThePetLivesInTheWorkArea)
{
    const MONITORINFO info = primary_info();
    for (int work_area = 0; work_area <= 1; work_area++) {
        SCOPED_TRACE(work_area ? "Work Area=1" : "Work Area=0");
        const RECT &expected = work_area ? info.rcWork : info.rcMonitor;
        Settings settings = settings_with_mode(1);
        settings.work_area = work_area;
        start_recording_boxes();
        ASSERT_EQ(1, start_test_pet(settings, SW_HIDE)) << describe_recorded_boxes();
        KillTimer(test_window(), 1);  // no tick between the looks below
        KillTimer(test_window(), 2);
        pump_waiting_messages();
        EXPECT_EQ(text(expected), text(test_pet()->world.monitor)) << "the world at start-up";

        // The monitor's bottom right corner, outside the work area.
        set_position(test_pet(), test_pet()->world.logical_width - 1, test_pet()->world.logical_height - 1);
        SetWindowPos(test_window(), NULL, info.rcMonitor.right - pet_view(test_pet()).size,
                     info.rcMonitor.bottom - pet_view(test_pet()).size, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageA(test_window(), WM_DISPLAYCHANGE, 32,
                     MAKELPARAM(info.rcMonitor.right - info.rcMonitor.left,
                                info.rcMonitor.bottom - info.rcMonitor.top));
        pump_waiting_messages();
        EXPECT_EQ(text(expected), text(test_pet()->world.monitor)) << "the world after a display change";
        RECT place;
        GetWindowRect(test_window(), &place);
        EXPECT_EQ(expected.right - pet_view(test_pet()).size, place.left);
        EXPECT_EQ(expected.bottom - pet_view(test_pet()).size, place.top);
        EXPECT_TRUE(recorded_boxes.empty()) << describe_recorded_boxes();
        end_test_pet();
        stop_recording_boxes();
    }
}
