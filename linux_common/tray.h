// The Linux programs' tray icon: a StatusNotifierItem on the session bus, with its menu as
// com.canonical.dbusmenu (the panels that show such items draw the menu themselves and
// mostly never call ContextMenu), wherever a StatusNotifierWatcher runs; where none runs,
// or the watcher goes away, the fallback the program gives (the X11 program's XEmbed icon,
// xembed_tray.h), else no icon and nothing said. A watcher that comes (back) takes the icon
// over from the fallback. Bus traffic happens only on events: no timer, no polling.
//
// A program wires it in with a few calls: after its windows exist, when Tray Icon is on,
// tray_start(&its_callbacks, icons, count, fallback) with the icon's images
// (artwork_icon_images(IDI_MOONY_PAWS, ...)) and, in the X11 program, xembed_tray(display)
// as the fallback (the Wayland program passes 0); every X event goes first to
// xembed_tray_event(). tray_set_hidden() follows the cats' hiding and showing; tray_stop()
// at the end. The session bus's socket joins the program's loop by itself (event_loop.h);
// the callbacks run from the loop, outside the bus's dispatch, so they may open dialogs.
#pragma once

#include "behaviour/engine.h"
#include "linux_common/artwork.h"

// The tray menu's items, as the command callback gets them: the engine's group commands,
// which run_group_command runs.
enum tray_command {
    tray_show_hide = group_show_hide,    // "Hide" while the cats show, "Show" while hidden
    tray_bring_back = group_bring_back,  // every cat to a start place on the primary monitor
    tray_option = group_option,          // "Option..."
    tray_about = group_about,            // "About..."
    tray_exit = group_exit,              // "Exit"
};

struct tray_callbacks {
    // A left click on the icon (Activate): hide all cats, or show them again.
    void (*activate)(void *data);
    // A menu item chosen, a tray_command.
    void (*command)(int command, void *data);
    // The program's own tray menu wanted at a root point: the XEmbed icon's right click, or
    // a panel calling ContextMenu. The menu is "Show"/"Hide", "Bring back", "Option...",
    // "About...", "Exit" (tray_menu_label), its choice given to tray_command_chosen.
    void (*context_menu)(int root_x, int root_y, void *data);
    void *data;
};

// Where no watcher runs: another icon, started and stopped by the tray as watchers come and
// go. start returns 1 when it shows an icon (or will, when its tray comes).
struct tray_fallback {
    int (*start)(const tray_callbacks *callbacks, const art_image *const *icons, int icon_count);
    void (*stop)(void);
};

// Starts the icon: the callbacks and icons (0xAARRGGBB, any sizes; both kept by pointer
// until tray_stop) are the program's. Returns 1 when an icon shows or may show (a watcher,
// or the fallback started), 0 when none can (no bus and no fallback): the pet lives on.
int tray_start(const tray_callbacks *callbacks, const art_image *const *icons, int icon_count,
               const tray_fallback *fallback_or_null);
// Whether the cats are hidden: the first item reads "Show" then, else "Hide".
void tray_set_hidden(int hidden);
// Removes the icon and its objects from the bus (the program's end, or Tray Icon=0).
void tray_stop(void);

// Which icon shows now: for the tests and for messages.
enum tray_kind { tray_none, tray_status_notifier, tray_fallback_icon };
int tray_kind_now(void);

// The menu's items for a menu of the program's own: label of each tray_command (the first
// one after tray_set_hidden), and the choice handed back as if chosen on the bus.
const char *tray_menu_label(int command);
void tray_command_chosen(int command);
