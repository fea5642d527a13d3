// The UI harness's stand-ins: artwork made of checker patterns in the real images' sizes
// (and no icon), a save that writes every key to a file the test names (atomically, as the
// program does), the margin rule over the display's size, and quiet platform hooks for the
// engine.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <FL/Fl.H>
#include <FL/x.H>

#include "behaviour/platform.h"
#include "behaviour/settings_values.h"
#include "resources/resource_ids.h"
#include "tests/x11/ui_fakes.h"
#include "linux_common/artwork.h"
#include "linux_common/settings_store.h"
#include "linux_ui/ui.h"

const char *fake_save_path;

struct fake_art {
    int id;
    int width, height;
    uint32_t first, second;  // the two colours of the checker
    int square;
    art_image image;
};
static fake_art fakes[] = {
    {IDB_SPRITES, 840, 252, 0xFFFF00, 0x3060C0, 6, {0, 0, 0, 0, 0, 0}},
    {IDB_SILHOUETTE, 840, 252, 0x000000, 0xFFFFFF, 6, {0, 0, 0, 0, 0, 0}},
    {IDB_LOGO, 269, 80, 0x000000, 0xE0A020, 10, {0, 0, 0, 0, 0, 0}},
    {IDB_FILM_FRAME, 70, 65, 0x000000, 0xFFFFFF, 5, {0, 0, 0, 0, 0, 0}},
    {IDB_PERFORATION, 7, 5, 0xFFFFFF, 0x808080, 1, {0, 0, 0, 0, 0, 0}},
    {IDB_PORTRAIT, 100, 107, 0xFFFFFF, 0x806040, 8, {0, 0, 0, 0, 0, 0}},
};

const art_image *artwork(int resource_id)
{
    for (fake_art &art : fakes) {
        if (art.id != resource_id)
            continue;
        if (!art.image.pixels) {
            uint32_t *pixels = (uint32_t *)malloc(sizeof(uint32_t) * art.width * art.height);
            if (!pixels)
                return 0;
            for (int y = 0; y < art.height; y++)
                for (int x = 0; x < art.width; x++)
                    pixels[y * art.width + x] =
                        ((x / art.square + y / art.square) % 2) ? art.second : art.first;
            art.image = {art.width, art.height, pixels, 0, 0, 0};
        }
        return &art.image;
    }
    return 0;
}

// No icon: the harness's windows go without one.
int artwork_icon_images(int, const art_image **, int) { return 0; }

int platform_save_settings(const Settings *values)
{
    if (!fake_save_path)
        return 0;
    char temporary[1024];
    snprintf(temporary, sizeof temporary, "%s.new", fake_save_path);
    FILE *file = fopen(temporary, "w");
    if (!file)
        return 0;
    fprintf(file, "[Setup]\n");
    for (int k = 0; k < settings_key_count; k++)
        fprintf(file, "%s=%d\n", settings_keys[k].name, (int)(values->*settings_keys[k].field));
    for (int k = 0; k < settings_text_key_count; k++)
        fprintf(file, "%s=%s\n", settings_text_keys[k].name, values->*settings_text_keys[k].field);
    if (fclose(file) != 0 || rename(temporary, fake_save_path) != 0) {
        remove(temporary);
        return 0;
    }
    saved_settings = *values;
    return 1;
}

int margins_fit_screen(int32_t top, int32_t left, int32_t bottom, int32_t right)
{
    fl_open_display();
    int64_t room_x = (int64_t)DisplayWidth(fl_display, fl_screen) - frame_cell_size - left - right;
    int64_t room_y = (int64_t)DisplayHeight(fl_display, fl_screen) - frame_cell_size - top - bottom;
    return top >= 0 && left >= 0 && bottom >= 0 && right >= 0 && room_x >= 0 && room_y >= 0;
}


// The whole screen as the one monitor, for the engine's start in the About box's case.
int platform_read_monitors(screen_rect *monitors, int max_count, int)
{
    if (max_count < 1)
        return 0;
    fl_open_display();
    screen_rect screen = {0, 0, DisplayWidth(fl_display, fl_screen),
                          DisplayHeight(fl_display, fl_screen)};
    monitors[0] = screen;
    return 1;
}

// The engine's messages in the program's box, as the programs show them.
void platform_message(const char *text, int kind) { ui_message(text, kind == message_error); }
