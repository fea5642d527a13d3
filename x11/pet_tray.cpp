// The X11 program's tray icon and hide key (pet_tray.h): the tray's callbacks on the cats'
// group, its menu drawn by the program's own menu code, and the key's passive grab on the
// root with every Lock and NumLock combination, so that the key works whatever those are.
#include "x11/pet_tray.h"

#include <X11/keysym.h>
#include <stdio.h>

#include "behaviour/engine.h"
#include "behaviour/hide_key.h"
#include "behaviour/platform.h"
#include "behaviour/settings_values.h"
#include "linux_common/artwork.h"
#include "linux_common/tray.h"
#include "linux_common/xembed_tray.h"
#include "resources/resource_ids.h"
#include "x11/desktop.h"
#include "x11/plain_menu.h"
#include "x11/program.h"

// Gives the cats a tray icon and a global hide key, both acting on x11.group. The tray's callbacks
// toggle hiding, run a group command, or open the program's plain menu at a root point;
// pet_tray_event then routes that menu's events until a row is chosen, after the tray's own and
// before the key's. start_hide_key grabs the key on the root once for each Lock and NumLock
// combination, and lets all of them go if any is refused. stop_pet_tray releases the icon and the
// grabs.
enum { most_icon_images = 8 };

// Set only when tray_start succeeds; every tray_set_hidden call checks it.
static int tray_running;
static int tray_menu_up;  // the plain menu is the tray's
static const art_image *icon_images[most_icon_images];

static KeyCode key_code;     // 0: no key grabbed
static unsigned key_modifiers;
// Index 3 also serves to clear both lock bits from a press's state before matching.
static unsigned lock_masks[4];  // none, Lock, NumLock, both

void toggle_pets_hidden(void)
{
    set_pets_hidden(&x11.group, !x11.group.hidden);
    if (tray_running)
        tray_set_hidden(x11.group.hidden);
}

// ---- the tray

static void on_activate(void *) { toggle_pets_hidden(); }

static void on_command(int command, void *)
{
    // A command may hide or show the cats, so the icon is told the group's state again.
    run_group_command(&x11.group, command);
    if (tray_running)
        tray_set_hidden(x11.group.hidden);
}

// The menu at a root point, on the monitor that holds the point.
static void on_context_menu(int root_x, int root_y, void *)
{
    if (x11.menu_showing || plain_menu_open())
        return;  // a cat's menu is up: one menu at a time
    static plain_row rows[7];
    // Rows with command 0 are separators, with no label or key; row 0's key follows the state, s
    // to show when hidden, h to hide.
    static const KeySym keys[] = {0, XK_b, 0, XK_o, XK_a, 0, XK_e};
    static const int commands[] = {tray_show_hide, tray_bring_back, 0, tray_option,
                                   tray_about, 0, tray_exit};
    for (int i = 0; i < 7; i++) {
        rows[i].command = commands[i];
        rows[i].label = commands[i] ? tray_menu_label(commands[i]) : 0;
        rows[i].key = keys[i];
    }
    rows[0].key = x11.group.hidden ? XK_s : XK_h;
    // At most 16 monitors; the last one holding the point wins, the primary if none does. With
    // monitors 0–1919 and 1920–3839 across, x = 2000 picks the second.
    screen_rect monitors[16];
    int count = read_monitors(monitors, 16);
    screen_rect monitor = primary_monitor();
    for (int k = 0; k < count; k++)
        if (root_x >= monitors[k].left && root_x < monitors[k].left + monitors[k].width &&
            root_y >= monitors[k].top && root_y < monitors[k].top + monitors[k].height)
            monitor = monitors[k];
    if (open_plain_menu_rows(rows, 7, root_x, root_y, &monitor)) {
        tray_menu_up = 1;
        x11.menu_showing = 1;
    }
}

static const tray_callbacks callbacks = {on_activate, on_command, on_context_menu, 0};

static void start_icon(void)
{
    // No icon images means no tray at all.
    int count = artwork_icon_images(IDI_MOONY_PAWS, icon_images, most_icon_images);
    if (count <= 0)
        return;
    tray_running = tray_start(&callbacks, icon_images, count, xembed_tray(x11.display));
    if (tray_running)
        tray_set_hidden(x11.group.hidden);
}

// ---- the hide key

static int grab_refused;
// Used only around the grab: BadAccess means another client holds the key; returning 0 lets Xlib
// carry on.
static int note_refusal(Display *, XErrorEvent *error)
{
    if (error->error_code == BadAccess)
        grab_refused = 1;
    return 0;
}

static unsigned num_lock_mask(void)
{
    unsigned mask = 0;
    KeyCode num_lock = XKeysymToKeycode(x11.display, XK_Num_Lock);
    XModifierKeymap *map = XGetModifierMapping(x11.display);
    if (!map)
        return 0;
    // Finds the modifier slot holding NumLock's keycode, in Shift, Lock, Control, Mod1..Mod5
    // order; in slot 4 the mask is 1 << 4, Mod2Mask. With no NumLock it stays 0, and entries 2 and
    // 3 repeat 0 and Lock.
    for (int m = 0; m < 8 && num_lock; m++)
        for (int k = 0; k < map->max_keypermod; k++)
            if (map->modifiermap[m * map->max_keypermod + k] == num_lock)
                mask = 1u << m;
    XFreeModifiermap(map);
    return mask;
}

static KeySym key_symbol(const hide_key *key)
{
    switch (key->kind) {
    case hide_key_letter:
        // 'D' gives XK_a + 3, XK_d; a function key 5 gives XK_F1 + 4, XK_F5.
        return XK_a + (key->code - 'A');
    case hide_key_digit:
        return XK_0 + (key->code - '0');
    case hide_key_function:
        return XK_F1 + (key->code - 1);
    default:
        return NoSymbol;
    }
}

void start_hide_key(void)
{
    hide_key key;
    if (!parse_hide_key(current_settings.hide_key, &key)) {
        key = default_hide_key();
        char text[64];
        hide_key_text(&key, text, sizeof text);
        fprintf(stderr, "moony-paws: Hide Key=%s names no key; %s is used\n",
                current_settings.hide_key, text);
    }
    KeySym symbol = key_symbol(&key);
    // A symbol this keyboard lacks leaves key_code 0: no grab.
    key_code = symbol == NoSymbol ? 0 : XKeysymToKeycode(x11.display, symbol);
    if (!key_code)
        return;
    key_modifiers = (key.modifiers & hide_key_ctrl ? ControlMask : 0) |
                    (key.modifiers & hide_key_alt ? Mod1Mask : 0) |
                    (key.modifiers & hide_key_shift ? ShiftMask : 0) |
                    (key.modifiers & hide_key_super ? Mod4Mask : 0);
    unsigned num_lock = num_lock_mask();
    lock_masks[0] = 0;
    lock_masks[1] = LockMask;
    lock_masks[2] = num_lock;
    lock_masks[3] = LockMask | num_lock;
    // The first XSync keeps earlier errors away from note_refusal; the second waits for the four
    // grabs' replies before the old handler returns.
    XSync(x11.display, False);
    grab_refused = 0;
    XErrorHandler previous = XSetErrorHandler(note_refusal);
    for (int i = 0; i < 4; i++)
        XGrabKey(x11.display, key_code, key_modifiers | lock_masks[i], x11.root, True,
                 GrabModeAsync, GrabModeAsync);
    XSync(x11.display, False);
    XSetErrorHandler(previous);
    // Any one refusal drops all four grabs, and key_code 0 makes pet_tray_event ignore keys.
    if (grab_refused) {
        char text[64];
        hide_key_text(&key, text, sizeof text);
        fprintf(stderr, "moony-paws: the hide key %s is held by another program; the cats "
                        "go on without it\n", text);
        for (int i = 0; i < 4; i++)
            XUngrabKey(x11.display, key_code, key_modifiers | lock_masks[i], x11.root);
        key_code = 0;
    }
}

// ---- the program's calls

void start_pet_tray(void)
{
    if (current_settings.tray_icon != 0)
        start_icon();
}

int pet_tray_event(XEvent *event)
{
    if (tray_running && xembed_tray_event(event))
        return 1;
    if (tray_menu_up) {
        int command = -1;
        // command stays -1 while the menu is up; menu_continue closes it without a command. Every
        // cat is marked obscured once the menu goes.
        if (plain_menu_event(event, &command)) {
            if (command >= 0) {
                tray_menu_up = 0;
                x11.menu_showing = 0;
                for (int k = 0; k < x11.group.count; k++)
                    x11.cats[k].obscured = 1;
                if (command != menu_continue)
                    tray_command_chosen(command);
            }
            // The menu's events are used up even when no row was chosen.
            return 1;
        }
    }
    if (key_code && event->type == KeyPress && event->xkey.window == x11.root &&
        event->xkey.keycode == key_code &&
        (event->xkey.state & ~(lock_masks[3])) == key_modifiers) {
        toggle_pets_hidden();
        return 1;
    }
    return 0;
}

void stop_pet_tray(void)
{
    if (tray_running)
        tray_stop();
    tray_running = 0;
    if (key_code)
        for (int i = 0; i < 4; i++)
            XUngrabKey(x11.display, key_code, key_modifiers | lock_masks[i], x11.root);
    key_code = 0;
}
