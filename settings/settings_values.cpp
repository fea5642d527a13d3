// The settings copies and the margin rule, shared by every build.
#include "settings/settings_values.h"

#include "behaviour/pet_state.h"

Settings current_settings;
Settings saved_settings;

void set_default_settings(Settings *settings)
{
    settings->mode = 1;
    settings->top_margin = 0;
    settings->bottom_margin = 0;
    settings->left_margin = 0;
    settings->right_margin = 0;
    settings->timer = 150;
}

int margins_valid(int32_t top, int32_t left, int32_t bottom, int32_t right)
{
    if (top < 0 || left < 0 || bottom < 0 || right < 0)
        return 0;
    // Summed in 64 bits: margins from a hand-edited file can be near the int32 limit,
    // and a wrapped sum would let huge margins pass as valid.
    int64_t room_x = (int64_t)screen_width - frame_cell_size - left - right;
    int64_t room_y = (int64_t)screen_height - frame_cell_size - top - bottom;
    return room_x >= 0 && room_y >= 0;
}
