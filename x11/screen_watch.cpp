// The screen saver and the display's power as they hide the cats from everyone
// (screen_watch.h). The saver says when it starts and ends; DPMS is asked only while the
// cats tick (every dpms_seconds, on a tick that comes anyway) and, once it is off, on a
// timeout of the same period, the program's only wake while it is off.
#include "x11/screen_watch.h"

#include <X11/extensions/dpms.h>
#include <X11/extensions/scrnsaver.h>

#include "behaviour/engine.h"
#include "linux_common/event_loop.h"
#include "x11/program.h"

enum { dpms_seconds = 5 };

static int saver_event_base = -1;
static int saver_on;
static int has_dpms;
static int display_off;
static double ticked_seconds;  // since DPMS was last asked while ticking

static void set_unseen(void) { set_pets_unseen(&x11.group, saver_on || display_off); }

// 1 when DPMS is enabled and has put the display in standby, suspend or off.
static int display_powered_off(void)
{
    CARD16 level = DPMSModeOn;
    BOOL enabled = False;
    return DPMSInfo(x11.display, &level, &enabled) && enabled && level != DPMSModeOn;
}

static void ask_again(void *)
{
    if (display_powered_off()) {
        loop_add_timeout(dpms_seconds, ask_again, 0);
        return;
    }
    display_off = 0;
    set_unseen();
}

static void check_display_power(void)
{
    if (!has_dpms || display_off || !display_powered_off())
        return;
    display_off = 1;
    set_unseen();
    loop_add_timeout(dpms_seconds, ask_again, 0);
}

void start_screen_watch(void)
{
    int error_base;
    if (XScreenSaverQueryExtension(x11.display, &saver_event_base, &error_base)) {
        XScreenSaverSelectInput(x11.display, x11.root, ScreenSaverNotifyMask);
        XScreenSaverInfo *info = XScreenSaverAllocInfo();
        if (info && XScreenSaverQueryInfo(x11.display, x11.root, info))
            saver_on = info->state == ScreenSaverOn;
        if (info)
            XFree(info);
    } else {
        saver_event_base = -1;
    }
    int dpms_event_base, dpms_error_base;
    has_dpms = DPMSQueryExtension(x11.display, &dpms_event_base, &dpms_error_base) &&
               DPMSCapable(x11.display);
    check_display_power();
    if (saver_on)
        set_unseen();
}

int screen_watch_event(XEvent *event)
{
    if (saver_event_base < 0 || event->type != saver_event_base + ScreenSaverNotify)
        return 0;
    const XScreenSaverNotifyEvent *notify = (const XScreenSaverNotifyEvent *)event;
    int on = notify->state == ScreenSaverOn || notify->state == ScreenSaverCycle;
    if (on != saver_on) {
        saver_on = on;
        set_unseen();
        if (on)
            check_display_power();  // a saver that blanks may come with DPMS behind it
    }
    return 1;
}

void screen_watch_tick(void)
{
    ticked_seconds += x11.tick_seconds;
    if (ticked_seconds < dpms_seconds)
        return;
    ticked_seconds = 0;
    check_display_power();
}
