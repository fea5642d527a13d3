// The X11 desktop as x11/desktop.cpp reads it from a real server (tests/x11/run-desktop-tests
// starts a private Xvfb for it): the monitors with the primary first, by Xinerama and by
// RandR, and the work area of each from _NET_WORKAREA and _NET_CURRENT_DESKTOP, however
// those properties disagree with each other or with the monitors. Built with the address
// sanitizer, so that a read outside a property's data fails the test.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>
#include <vector>

#include <X11/Xatom.h>
#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>

#include "behaviour/platform.h"
#include "behaviour/settings_values.h"
#include "x11/desktop.h"

// Every server at hand answers Xinerama whenever it has RandR (RandR serves it), so the
// RandR path runs only on a server that lacks it: this stands in for one by hiding the
// server's answer. And as such a server may list its monitors in any order, the RandR list
// can be turned around; the real server lists the primary first.
static int xinerama_hidden;
static int randr_reversed;

Bool XineramaIsActive(Display *dpy)
{
    typedef Bool (*is_active_function)(Display *);
    static is_active_function real = (is_active_function)dlsym(RTLD_NEXT, "XineramaIsActive");
    return xinerama_hidden ? False : real(dpy);
}

XRRMonitorInfo *XRRGetMonitors(Display *dpy, Window window, Bool get_active, int *count)
{
    typedef XRRMonitorInfo *(*get_monitors_function)(Display *, Window, Bool, int *);
    static get_monitors_function real = (get_monitors_function)dlsym(RTLD_NEXT, "XRRGetMonitors");
    XRRMonitorInfo *list = real(dpy, window, get_active, count);
    for (int i = 0; randr_reversed && list && i < *count / 2; i++) {
        XRRMonitorInfo kept = list[i];
        list[i] = list[*count - 1 - i];
        list[*count - 1 - i] = kept;
    }
    return list;
}

// The engine's script messages; none is expected here.
void platform_message(const char *text, int) { ADD_FAILURE() << "message: " << text; }

static std::string text(const screen_rect &r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.width) +
           "x" + std::to_string(r.height);
}

// Two monitors side by side on a 1824 by 768 screen, top-aligned; the one on the right is the
// primary, and is made second so that the server's own order is not the only reason it
// comes first.
static const screen_rect left_monitor = {0, 0, 1024, 768};
static const screen_rect right_monitor = {1024, 0, 800, 600};

class Desktop : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_EQ(1, open_desktop()) << "needs DISPLAY: run through tests/x11/run-desktop-tests";
        int event_base, error_base, major = 0, minor = 0;
        ASSERT_TRUE(XRRQueryExtension(x11.display, &event_base, &error_base) &&
                    XRRQueryVersion(x11.display, &major, &minor) && major * 100 + minor >= 105)
            << "the server needs RandR 1.5 monitors";
        ASSERT_EQ(1824, DisplayWidth(x11.display, DefaultScreen(x11.display)));
        add_monitor("moony-left", 0, left_monitor);
        add_monitor("moony-right", 1, right_monitor);
    }
    static void TearDownTestSuite()
    {
        XRRDeleteMonitor(x11.display, x11.root, XInternAtom(x11.display, "moony-left", False));
        XRRDeleteMonitor(x11.display, x11.root, XInternAtom(x11.display, "moony-right", False));
        remove_property("_NET_WORKAREA");
        remove_property("_NET_CURRENT_DESKTOP");
        XCloseDisplay(x11.display);
        x11.display = 0;
    }
    void TearDown() override
    {
        xinerama_hidden = 0;
        randr_reversed = 0;
        set_default_settings(&current_settings);
    }

    static void add_monitor(const char *name, int primary, const screen_rect &rect)
    {
        XRRMonitorInfo *monitor = XRRAllocateMonitor(x11.display, 0);
        monitor->name = XInternAtom(x11.display, name, False);
        monitor->primary = primary;
        monitor->automatic = False;
        monitor->x = rect.left;
        monitor->y = rect.top;
        monitor->width = rect.width;
        monitor->height = rect.height;
        monitor->mwidth = rect.width / 4;
        monitor->mheight = rect.height / 4;
        XRRSetMonitor(x11.display, x11.root, monitor);
        XRRFreeMonitors(monitor);
        XSync(x11.display, False);
    }
    // In format 8 or 16 each value is one unit of that many bits, as xprop -f sets them.
    static void set_cardinals(const char *name, const std::vector<long> &values, int format = 32)
    {
        std::vector<unsigned char> bytes;
        std::vector<short> shorts;
        for (long v : values) {
            bytes.push_back((unsigned char)v);
            shorts.push_back((short)v);
        }
        const unsigned char *data = format == 32   ? (const unsigned char *)values.data()
                                    : format == 16 ? (const unsigned char *)shorts.data()
                                                   : bytes.data();
        XChangeProperty(x11.display, x11.root, XInternAtom(x11.display, name, False), XA_CARDINAL,
                        format, PropModeReplace, data, (int)values.size());
        XSync(x11.display, False);
    }
    static void remove_property(const char *name)
    {
        XDeleteProperty(x11.display, x11.root, XInternAtom(x11.display, name, False));
        XSync(x11.display, False);
    }
    // The index of rect in the list, or -1.
    static int find(const screen_rect *list, int count, const screen_rect &rect)
    {
        for (int i = 0; i < count; i++)
            if (text(list[i]) == text(rect))
                return i;
        return -1;
    }
};

// Whoever answers, and in whatever order the server lists them, the primary comes first and
// the other monitor is there too.
TEST_F(Desktop, ThePrimaryMonitorComesFirst)
{
    struct row {
        const char *what;
        int hidden, reversed;
    } rows[] = {
        {"Xinerama answers", 0, 0},
        {"RandR answers in the server's order", 1, 0},
        {"RandR answers with the primary last", 1, 1},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        xinerama_hidden = r.hidden;
        randr_reversed = r.reversed;
        screen_rect monitors[max_monitors];
        int count = read_monitors(monitors, max_monitors);
        ASSERT_GE(count, 2);
        EXPECT_EQ(text(right_monitor), text(monitors[0]));
        EXPECT_EQ(text(right_monitor), text(primary_monitor()));
        EXPECT_LT(0, find(monitors, count, left_monitor)) << "the other monitor is listed";
        screen_rect just_one[1];
        EXPECT_EQ(1, read_monitors(just_one, 1));
        EXPECT_EQ(text(right_monitor), text(just_one[0])) << "a list of one holds the primary";
    }
}

// The work area of each monitor: the current desktop's rectangle of _NET_WORKAREA (which
// spans the whole screen) cut to the monitor; the monitor itself when there is no usable
// rectangle. A current desktop that _NET_WORKAREA does not list takes desktop 0's.
TEST_F(Desktop, WorkAreaOfEachMonitor)
{
    struct row {
        const char *what;
        std::vector<long> work_areas;  // none: the property removed
        long current_desktop;          // -2: the property removed
        screen_rect left, right;       // the work areas expected
        int format = 32;               // _NET_WORKAREA's and _NET_CURRENT_DESKTOP's
    } rows[] = {
        {"no _NET_WORKAREA", {}, 0, left_monitor, right_monitor},
        {"one desktop: cut to each monitor, right and bottom too", {0, 0, 1824, 740}, 0,
         {0, 0, 1024, 740}, {1024, 0, 800, 600}},
        {"a panel on the left", {60, 0, 1764, 768}, 0, {60, 0, 964, 768}, right_monitor},
        {"a panel on the right", {0, 0, 1780, 768}, 0, left_monitor, {1024, 0, 756, 600}},
        {"desktop 1 of 2", {0, 0, 1824, 768, 0, 30, 1824, 738}, 1, {0, 30, 1024, 738},
         {1024, 30, 800, 570}},
        {"no _NET_CURRENT_DESKTOP: desktop 0", {0, 0, 1824, 740, 0, 30, 1824, 738}, -2,
         {0, 0, 1024, 740}, {1024, 0, 800, 600}},
        {"desktop 3 where one is listed", {0, 0, 1824, 740}, 3, {0, 0, 1024, 740},
         {1024, 0, 800, 600}},
        {"desktop 2 where two are listed", {0, 0, 1824, 740, 0, 30, 1824, 738}, 2,
         {0, 0, 1024, 740}, {1024, 0, 800, 600}},
        {"desktop 0xFFFFFFFF, which Xlib widens to -1", {0, 0, 1824, 740}, 0xFFFFFFFFL,
         {0, 0, 1024, 740}, {1024, 0, 800, 600}},
        {"desktop 0x40000000, far past the list", {0, 0, 1824, 740}, 0x40000000L,
         {0, 0, 1024, 740}, {1024, 0, 800, 600}},
        {"too short for one desktop", {0, 0, 1824}, 0, left_monitor, right_monitor},
        {"a work area on the right monitor only", {1024, 0, 800, 600}, 0, left_monitor,
         right_monitor},
        {"a work area of no size", {0, 0, 0, 0}, 0, left_monitor, right_monitor},
        {"far beyond the screen on every side", {-100000, -100000, 300000, 300000}, 0,
         left_monitor, right_monitor},
        {"values Xlib widens to negative numbers", {0, 0, 0xFFFFFF00L, 740}, 0, left_monitor,
         right_monitor},
        {"in 8-bit units, which are no rectangle", {60, 0, 200, 200}, 0, left_monitor,
         right_monitor, 8},
        {"in 16-bit units, with a current desktop of 16 bits too",
         {60, 0, 1000, 700, 0, 30, 1000, 700}, 1, left_monitor, right_monitor, 16},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        if (r.work_areas.empty())
            remove_property("_NET_WORKAREA");
        else
            set_cardinals("_NET_WORKAREA", r.work_areas, r.format);
        if (r.current_desktop == -2)
            remove_property("_NET_CURRENT_DESKTOP");
        else
            set_cardinals("_NET_CURRENT_DESKTOP", {r.current_desktop}, r.format);

        screen_rect monitors[max_monitors], areas[max_monitors];
        int count = platform_read_monitors(monitors, max_monitors, 0);
        ASSERT_EQ(count, platform_read_monitors(areas, max_monitors, 1));
        int left = find(monitors, count, left_monitor), right = find(monitors, count, right_monitor);
        ASSERT_LE(0, left);
        ASSERT_LE(0, right);
        EXPECT_EQ(text(r.left), text(areas[left])) << "left monitor";
        EXPECT_EQ(text(r.right), text(areas[right])) << "right monitor";

        // The pet's world with Work Area=1 is the work area; with 0 the monitor.
        for (int work_area = 0; work_area <= 1; work_area++) {
            current_settings.work_area = work_area;
            pet_world world;
            ASSERT_EQ(1, read_monitor_world(&left_monitor, &world));
            EXPECT_EQ(text(work_area ? r.left : left_monitor), text(world.monitor))
                << "the world of the left monitor, Work Area=" << work_area;
        }
        set_default_settings(&current_settings);
    }
}
