// The menu's popup, opened on one cat. It hangs from a still surface of its own (a blank 1
// by 1 layer surface at the click), not from the cat, which walks on while the menu is open
// and would carry a popup along. That surface also asks for the keyboard while the menu
// lives: a layer surface gets keys only so, and a cat's never does. The chosen command runs
// on the cat from the loop once the popup is gone, since a dialog may run a loop of its own.
#include "wayland/menu.h"

#include <string.h>

#include "behaviour/engine.h"
#include "behaviour/settings_values.h"
#include "wayland/artwork.h"
#include "wayland/buffers.h"
#include "wayland/desktop.h"
#include "wayland/keymap.h"
#include "wayland/pet_window.h"

// The rows, top to bottom; a label of -1 is a separator.
struct menu_row {
    int label;
    int command;
};
static const menu_row rows[] = {
    {0, menu_continue}, {-1, 0}, {1, menu_option}, {2, menu_about}, {-1, 0}, {3, menu_exit},
};
enum { row_count = sizeof rows / sizeof rows[0] };

// Sizes at scale 1, in menu pixels.
enum {
    item_height = 22,
    separator_height = 9,
    text_left = 24,
    text_right = 24,
    least_width = 120,
    edge = 3,  // above the first row and below the last
};
static const uint32_t face_colour = 0xfff0f0f0;
static const uint32_t frame_colour = 0xff808080;
static const uint32_t rule_colour = 0xffc0c0c0;
static const uint32_t text_colour = 0xff000000;
static const uint32_t lit_colour = 0xff3070c0;
static const uint32_t lit_text_colour = 0xffffffff;

enum { anchor_none = 0, anchor_waiting = 1, anchor_shown = 2 };

static int state;                      // anchor_*: nothing, waiting for the anchor, shown
static pet_state_record *menu_pet;     // the cat it was opened on
static uint32_t grab_serial;
static int32_t scale;                  // the menu's pixels per surface unit (1 to 4)
static int32_t width, height;          // in menu pixels
static int lit = -1;                   // the highlighted row, or -1
static int moved;                      // the pointer moved over the menu since it opened
static int pressed_inside;             // a button went down on the menu
static picture_pool pool;
static shm_picture pictures[2];        // drawn in turn, the compositor may hold the other
static shm_picture anchor_picture;
static wl_surface *anchor_surface;
static zwlr_layer_surface_v1 *anchor_layer;
static wl_surface *surface;
static xdg_surface *popup_surface;
static xdg_popup *popup;
static int popup_configured;
static int chosen_command;

static int32_t row_height(int row) { return (rows[row].label < 0 ? separator_height : item_height) * scale; }

static const menu_label *label_of(int row) { return &menu_labels[scale - 1][rows[row].label]; }

static void measure(void)
{
    width = least_width * scale;
    height = 2 * edge * scale;
    for (int row = 0; row < row_count; row++) {
        height += row_height(row);
        if (rows[row].label >= 0) {
            int32_t wanted = (text_left + text_right) * scale + label_of(row)->width;
            if (wanted > width)
                width = wanted;
        }
    }
}

static void fill(shm_picture *picture, int32_t left, int32_t top, int32_t w, int32_t h, uint32_t colour)
{
    for (int32_t y = top; y < top + h; y++)
        for (int32_t x = left; x < left + w; x++)
            picture->pixels[(size_t)y * (size_t)picture->width + (size_t)x] = colour;
}

static uint32_t blend(uint32_t under, uint32_t over, uint32_t coverage)
{
    uint32_t result = 0xff000000;
    for (int shift = 0; shift < 24; shift += 8) {
        uint32_t a = (under >> shift) & 0xff, b = (over >> shift) & 0xff;
        result |= ((a * (255 - coverage) + b * coverage + 127) / 255) << shift;
    }
    return result;
}

static void draw_label(shm_picture *picture, const menu_label *label, int32_t left, int32_t top,
                       uint32_t colour)
{
    for (int32_t y = 0; y < label->height; y++) {
        for (int32_t x = 0; x < label->width; x++) {
            uint8_t coverage = label->coverage[(size_t)y * (size_t)label->width + (size_t)x];
            if (!coverage)
                continue;
            uint32_t *pixel = &picture->pixels[(size_t)(top + y) * (size_t)picture->width +
                                               (size_t)(left + x)];
            *pixel = blend(*pixel, colour, coverage);
        }
    }
}

static void draw_menu(shm_picture *picture)
{
    fill(picture, 0, 0, width, height, frame_colour);
    fill(picture, scale, scale, width - 2 * scale, height - 2 * scale, face_colour);
    int32_t top = edge * scale;
    for (int row = 0; row < row_count; row++) {
        int32_t h = row_height(row);
        if (rows[row].label < 0) {
            fill(picture, 4 * scale, top + h / 2 - scale / 2, width - 8 * scale, scale, rule_colour);
        } else {
            const menu_label *label = label_of(row);
            if (row == lit)
                fill(picture, 2 * scale, top, width - 4 * scale, h, lit_colour);
            draw_label(picture, label, text_left * scale, top + (h - label->height) / 2,
                       row == lit ? lit_text_colour : text_colour);
        }
        top += h;
    }
}

static void show_menu(void)
{
    if (!popup_configured)
        return;
    shm_picture *picture = pictures[0].busy ? &pictures[1] : &pictures[0];
    draw_menu(picture);
    wl_surface_set_buffer_scale(surface, scale);
    attach_picture(surface, picture);
    wl_surface_damage_buffer(surface, 0, 0, width, height);
    wl_surface_commit(surface);
}

// The row under a point of the popup (its units), or -1 for none or a separator.
static int row_at(double x, double y)
{
    int32_t px = (int32_t)(x * scale), py = (int32_t)(y * scale);
    if (px < 0 || px >= width)
        return -1;
    int32_t top = edge * scale;
    for (int row = 0; row < row_count; row++) {
        int32_t h = row_height(row);
        if (py >= top && py < top + h)
            return rows[row].label >= 0 ? row : -1;
        top += h;
    }
    return -1;
}

static void light(int row)
{
    if (row == lit)
        return;
    lit = row;
    show_menu();
}

// ---- closing and choosing

static void run_chosen(void *)
{
    if (menu_pet)
        run_menu_command(menu_pet, chosen_command);
}

static void close_menu(int command)
{
    if (popup)
        xdg_popup_destroy(popup);
    if (popup_surface)
        xdg_surface_destroy(popup_surface);
    if (surface)
        wl_surface_destroy(surface);
    if (anchor_layer)
        zwlr_layer_surface_v1_destroy(anchor_layer);
    if (anchor_surface)
        wl_surface_destroy(anchor_surface);
    popup = NULL;
    popup_surface = NULL;
    surface = NULL;
    anchor_layer = NULL;
    anchor_surface = NULL;
    for (int i = 0; i < 2; i++)
        free_picture(&pictures[i]);
    free_picture(&anchor_picture);
    close_picture_pool(&pool);
    state = anchor_none;
    popup_configured = 0;
    lit = -1;
    chosen_command = command;
    call_soon(run_chosen, NULL);
}

// ---- the popup

static void on_popup_surface_configure(void *, xdg_surface *target, uint32_t serial)
{
    xdg_surface_ack_configure(target, serial);
    popup_configured = 1;
    show_menu();
}

static const xdg_surface_listener popup_surface_listener = {on_popup_surface_configure};

static void on_popup_configure(void *, xdg_popup *, int32_t, int32_t, int32_t, int32_t) {}

// A click outside the menu, or the compositor ending the grab otherwise.
static void on_popup_done(void *, xdg_popup *) { close_menu(menu_continue); }

static const xdg_popup_listener popup_listener = {on_popup_configure, on_popup_done, NULL};

static void make_popup(void)
{
    surface = wl_compositor_create_surface(wayland.compositor);
    popup_surface = xdg_wm_base_get_xdg_surface(wayland.wm_base, surface);
    xdg_surface_add_listener(popup_surface, &popup_surface_listener, NULL);
    xdg_positioner *positioner = xdg_wm_base_create_positioner(wayland.wm_base);
    xdg_positioner_set_size(positioner, width / scale, height / scale);
    xdg_positioner_set_anchor_rect(positioner, 0, 0, 1, 1);
    xdg_positioner_set_anchor(positioner, XDG_POSITIONER_ANCHOR_BOTTOM_RIGHT);
    xdg_positioner_set_gravity(positioner, XDG_POSITIONER_GRAVITY_BOTTOM_RIGHT);
    xdg_positioner_set_constraint_adjustment(
        positioner, XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_FLIP_X |
                        XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_FLIP_Y |
                        XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_X |
                        XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_Y);
    popup = xdg_surface_get_popup(popup_surface, NULL, positioner);
    xdg_positioner_destroy(positioner);
    xdg_popup_add_listener(popup, &popup_listener, NULL);
    zwlr_layer_surface_v1_get_popup(anchor_layer, popup);
    if (wayland.seat)
        xdg_popup_grab(popup, wayland.seat, grab_serial);
    wl_surface_commit(surface);
}

// ---- the still surface it hangs from

static void on_anchor_configure(void *, zwlr_layer_surface_v1 *layer, uint32_t serial, uint32_t, uint32_t)
{
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    if (state != anchor_waiting)
        return;
    state = anchor_shown;
    attach_picture(anchor_surface, &anchor_picture);
    wl_surface_commit(anchor_surface);
    make_popup();
}

static void on_anchor_closed(void *, zwlr_layer_surface_v1 *) { close_menu(menu_continue); }

static const zwlr_layer_surface_v1_listener anchor_listener = {on_anchor_configure, on_anchor_closed};

void open_pet_menu(wayland_cat *cat, uint32_t serial, double x, double y)
{
    desktop_output *output = cat_output(cat);
    if (state != anchor_none || !wayland.wm_base || !output || !cat->shown.surface)
        return;
    menu_pet = cat->pet;
    scale = output->scale < 1 ? 1 : output->scale > menu_label_scales ? menu_label_scales : output->scale;
    measure();
    size_t bytes = 2 * (size_t)width * (size_t)height * 4 + 4;
    if (!open_picture_pool(&pool, wayland.shm, bytes) ||
        !carve_picture(&pool, width, height, &pictures[0]) ||
        !carve_picture(&pool, width, height, &pictures[1]) ||
        !carve_picture(&pool, 1, 1, &anchor_picture)) {
        close_menu(menu_continue);
        return;
    }
    grab_serial = serial;
    moved = 0;
    pressed_inside = 0;
    lit = -1;
    int32_t left, top;
    pet_surface_margins(cat, &left, &top);
    anchor_surface = wl_compositor_create_surface(wayland.compositor);
    anchor_layer = zwlr_layer_shell_v1_get_layer_surface(wayland.layer_shell, anchor_surface, output->output,
                                                         pet_layer(), "moony-paws-menu");
    zwlr_layer_surface_v1_add_listener(anchor_layer, &anchor_listener, NULL);
    zwlr_layer_surface_v1_set_anchor(anchor_layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP |
                                                       ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT);
    // The cat's frame of reference, so that the margins mean the same place.
    zwlr_layer_surface_v1_set_exclusive_zone(anchor_layer, current_settings.work_area == 1 ? 0 : -1);
    zwlr_layer_surface_v1_set_size(anchor_layer, 1, 1);
    zwlr_layer_surface_v1_set_margin(anchor_layer, top + (int32_t)y, 0, 0, left + (int32_t)x);
    zwlr_layer_surface_v1_set_keyboard_interactivity(anchor_layer, 1);
    wl_region *nothing = wl_compositor_create_region(wayland.compositor);
    wl_surface_set_input_region(anchor_surface, nothing);
    wl_region_destroy(nothing);
    wl_surface_commit(anchor_surface);
    state = anchor_waiting;
}

int menu_open(void) { return state != anchor_none; }

void close_pet_menu(void)
{
    if (state != anchor_none)
        close_menu(menu_continue);
}

int is_menu_surface(wl_surface *target)
{
    return target && (target == surface || target == anchor_surface);
}

// ---- its input

void menu_pointer_enter(wl_pointer *pointer, uint32_t serial, double x, double y)
{
    if (pointer)
        wl_pointer_set_cursor(pointer, serial, NULL, 0, 0);
    menu_pointer_motion(x, y);
}

void menu_pointer_motion(double x, double y)
{
    int row = row_at(x, y);
    if (row >= 0)
        moved = 1;
    light(row);
}

void menu_pointer_leave(void) { light(-1); }

// A choice on the button's release over an item: a press on the menu, or a move over it,
// came first (not the release of the click that opened it).
void menu_pointer_button(uint32_t, int pressed)
{
    if (pressed) {
        pressed_inside = 1;
        return;
    }
    if (lit >= 0 && (pressed_inside || moved))
        close_menu(rows[lit].command);
}

enum {
    key_escape = 1,
    key_enter = 28,
    key_space = 57,
    key_keypad_enter = 96,
    key_home = 102,
    key_up = 103,
    key_end = 107,
    key_down = 108,
};

// The next item from row in a direction, round the ends.
static int next_item(int row, int step)
{
    for (int k = 0; k < row_count; k++) {
        row = (row + step + row_count) % row_count;
        if (rows[row].label >= 0)
            return row;
    }
    return -1;
}

// The items' first letters, and the keys that type them: US keys until the seat's
// keymap says otherwise.
static const char item_letters[] = "coae";
static const int letter_commands[] = {menu_continue, menu_option, menu_about, menu_exit};
static uint32_t letter_keys[] = {46, 24, 30, 18};

void menu_read_keymap(const char *text, size_t length)
{
    uint32_t found[4];
    if (keymap_letter_keys(text, length, item_letters, 4, found))
        memcpy(letter_keys, found, sizeof letter_keys);
}

void menu_key(uint32_t key)
{
    if (state != anchor_shown)
        return;
    switch (key) {
    case key_escape:
        close_menu(menu_continue);
        break;
    case key_enter:
    case key_keypad_enter:
    case key_space:
        if (lit >= 0)
            close_menu(rows[lit].command);
        break;
    case key_up:
        light(next_item(lit < 0 ? 0 : lit, -1));
        break;
    case key_down:
        light(next_item(lit < 0 ? row_count - 1 : lit, 1));
        break;
    case key_home:
        light(next_item(row_count - 1, 1));
        break;
    case key_end:
        light(next_item(0, -1));
        break;
    default:
        for (int i = 0; i < 4; i++)
            if (key == letter_keys[i]) {
                close_menu(letter_commands[i]);
                break;
            }
        break;
    }
}
