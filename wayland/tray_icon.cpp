// The Wayland program's tray icon (tray_icon.h): a left click hides the cats or shows them;
// the menu's items run as the cat's menu runs them, on the first cat. The panel draws the
// menu itself; a ContextMenu call is ignored, since a popup of our own needs a click's
// serial that a call over the bus does not bring.
#include "wayland/tray_icon.h"

#include "behaviour/engine.h"
#include "behaviour/settings_values.h"
#include "linux_common/artwork.h"
#include "linux_common/tray.h"
#include "resources/resource_ids.h"
#include "wayland/menu.h"
#include "wayland/program.h"

enum { most_icons = 8 };

static const art_image *icons[most_icons];  // the icon's sizes, as the art has them
static int started;                         // tray_start was called

static void set_hidden(int hidden)
{
    if (hidden)
        close_pet_menu();  // it hangs from a cat that goes
    set_pets_hidden(&wayland.group, hidden);
    tray_set_hidden(wayland.group.hidden);
}

static void on_activate(void *) { set_hidden(!wayland.group.hidden); }

static void on_command(int command, void *)
{
    if (command == tray_show_hide) {
        set_hidden(!wayland.group.hidden);
        return;
    }
    run_group_command(&wayland.group, command);
    tray_set_hidden(wayland.group.hidden);
}

static const tray_callbacks callbacks = {on_activate, on_command, NULL, NULL};

void start_tray_icon(void)
{
    if (current_settings.tray_icon == 0 || started)
        return;
    int count = artwork_icon_images(IDI_MOONY_PAWS, icons, most_icons);
    started = 1;
    tray_start(&callbacks, icons, count, NULL);
    tray_set_hidden(wayland.group.hidden);
}

void stop_tray_icon(void)
{
    if (started)
        tray_stop();
    started = 0;
}
