// The Wayland program's tray icon and its quiet while nobody sees the cats: the panel's
// StatusNotifierItem (linux_common/tray.h, no fallback: Wayland has no XEmbed tray) and the
// compositor's idle notification (ext-idle-notify-v1, or KWin's older protocol).
#pragma once

// With Tray Icon=1, the icon where a watcher runs; none (and nothing said) where there is no
// session bus or no watcher. Then the idle notification, where the compositor has one.
void start_tray_icon(void);
void start_idle_watch(void);
// Both gone again, at the program's end.
void stop_tray_icon(void);
void stop_idle_watch(void);
