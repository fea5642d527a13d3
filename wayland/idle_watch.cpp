// Quiet while nobody sees the cats (tray_icon.h): the compositor's idle notification on the
// seat marks them unseen after unseen_after_ms without input, and seen again at the first
// input; the engine stops their timer meanwhile. ext-idle-notify-v1 where the compositor has
// it, else KWin's protocol (which wlroots compositors before it offer, sway 1.7 among them);
// with neither the cats keep ticking.
#include "wayland/tray_icon.h"

#include "behaviour/engine.h"
#include "wayland/program.h"

// The screen saver's or the display's own time is not told to clients: five minutes of no
// input is taken as nobody watching. A compositor that blanks sooner ends the ticks with it
// no sooner; one that inhibits idleness (a film playing) keeps them.
enum { unseen_after_ms = 5 * 60 * 1000 };

static ext_idle_notification_v1 *notification;
static org_kde_kwin_idle_timeout *kde_timeout;

static void on_idled(void *, ext_idle_notification_v1 *) { set_pets_unseen(&wayland.group, 1); }
static void on_resumed(void *, ext_idle_notification_v1 *) { set_pets_unseen(&wayland.group, 0); }

static const ext_idle_notification_v1_listener notification_listener = {on_idled, on_resumed};

static void on_kde_idle(void *, org_kde_kwin_idle_timeout *) { set_pets_unseen(&wayland.group, 1); }
static void on_kde_resumed(void *, org_kde_kwin_idle_timeout *) { set_pets_unseen(&wayland.group, 0); }

static const org_kde_kwin_idle_timeout_listener kde_listener = {on_kde_idle, on_kde_resumed};

void start_idle_watch(void)
{
    if (!wayland.seat || notification || kde_timeout)
        return;
    if (wayland.idle_notifier) {
        notification = ext_idle_notifier_v1_get_idle_notification(wayland.idle_notifier,
                                                                   unseen_after_ms, wayland.seat);
        ext_idle_notification_v1_add_listener(notification, &notification_listener, NULL);
    } else if (wayland.kde_idle) {
        kde_timeout = org_kde_kwin_idle_get_idle_timeout(wayland.kde_idle, wayland.seat, unseen_after_ms);
        org_kde_kwin_idle_timeout_add_listener(kde_timeout, &kde_listener, NULL);
    }
}

void stop_idle_watch(void)
{
    if (notification)
        ext_idle_notification_v1_destroy(notification);
    if (kde_timeout)
        org_kde_kwin_idle_timeout_release(kde_timeout);
    notification = NULL;
    kde_timeout = NULL;
}
