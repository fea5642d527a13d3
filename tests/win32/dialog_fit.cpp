// The Option dialog and the About box on a work area lower than their layout: each opens
// with a smaller font, whole inside the work area, its controls inside it as the template
// places them. tests/win32/run-with-work-area gives the work area (MOONY_PANELS, from the
// CTest entry) and names it in MOONY_WORK_AREA ("left,top,right,bottom").
#include <gtest/gtest.h>
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "resources/resource_ids.h"
#include "win32/about_box.h"
#include "win32/dialog_fit.h"
#include "win32/option_dialog.h"
#include "win32/program.h"
#include "support/message_recorder.h"
#include "support/pump.h"
#include "support/test_pet.h"

static std::string text(const RECT &r)
{
    char buffer[80];
    snprintf(buffer, sizeof buffer, "%ld,%ld,%ld,%ld", r.left, r.top, r.right, r.bottom);
    return buffer;
}

static RECT primary_work_area(void)
{
    POINT origin = {0, 0};
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    GetMonitorInfoA(MonitorFromPoint(origin, MONITOR_DEFAULTTOPRIMARY), &info);
    return info.rcWork;
}

static int inside(const RECT &inner, const RECT &outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

static INT_PTR CALLBACK plain_procedure(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// The dialog's size as the system lays its template out, font and all.
static SIZE template_size(int id)
{
    SIZE size = {0, 0};
    HWND plain = CreateDialogParamA(program.instance, MAKEINTRESOURCEA(id), NULL, plain_procedure, 0);
    if (!plain)
        return size;
    RECT place;
    GetWindowRect(plain, &place);
    size.cx = place.right - place.left;
    size.cy = place.bottom - place.top;
    DestroyWindow(plain);
    return size;
}

// A dialog the template makes too large for the work area opens with a smaller font; one
// that fits keeps its template's font.
TEST(DialogFit, DialogsOpenInsideTheWorkAreaSmallerOnlyWhenTheyMustBe)
{
    const char *expected = getenv("MOONY_WORK_AREA");
    ASSERT_TRUE(expected) << "run through tests/win32/run-with-work-area";
    const RECT work = primary_work_area();
    ASSERT_EQ(std::string(expected), text(work)) << "Wine did not take _NET_WORKAREA";

    start_recording_boxes();
    ASSERT_EQ(1, start_test_pet(settings_with_mode(1), SW_HIDE)) << describe_recorded_boxes();
    KillTimer(test_window(), 1);
    const struct {
        int id;
        const char *title;
        int about;
    } dialogs[] = {{IDD_OPTION, "Moony Paws - Option", 0}, {IDD_ABOUT, "About Moony Paws", 1}};
    int stepped = 0;
    for (const auto &d : dialogs) {
        SCOPED_TRACE(d.title);
        SIZE laid_out = template_size(d.id);
        ASSERT_LT(0, laid_out.cy);
        int too_large = laid_out.cx > work.right - work.left || laid_out.cy > work.bottom - work.top;
        stepped += too_large;
        // At the bottom right, where the cat often is: the system moves a dialog that would
        // stick out back inside, but only a smaller one fits.
        SetWindowPos(test_window(), NULL, work.right - 42, work.bottom - 42, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (d.about)
            open_about_box(test_window(), test_pet());
        else
            open_option_dialog(test_window());
        pump_waiting_messages();
        HWND dialog = FindWindowA(NULL, d.title);
        ASSERT_NE(nullptr, dialog);
        RECT place;
        GetWindowRect(dialog, &place);
        EXPECT_TRUE(inside(place, work)) << text(place) << " in the work area " << text(work);
        int made = 0, template_points = 0;
        last_dialog_points(&made, &template_points);
        EXPECT_LT(0, made);
        if (too_large)
            EXPECT_GT(template_points, made) << laid_out.cx << "x" << laid_out.cy << " as laid out";
        else
            EXPECT_EQ(template_points, made) << laid_out.cx << "x" << laid_out.cy << " as laid out";
        RECT client;
        GetClientRect(dialog, &client);
        for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            RECT control;
            GetWindowRect(child, &control);
            MapWindowPoints(NULL, dialog, (POINT *)&control, 2);
            EXPECT_TRUE(inside(control, client))
                << "control " << GetDlgCtrlID(child) << " at " << text(control) << " in "
                << text(client);
        }
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        pump_waiting_messages();
        EXPECT_FALSE(IsWindow(dialog));
    }
    EXPECT_EQ(1, stepped) << "the work area should hold one dialog as laid out, not the other";
    EXPECT_TRUE(recorded_boxes.empty()) << describe_recorded_boxes();
    end_test_pet();
    stop_recording_boxes();
}
