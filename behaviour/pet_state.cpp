// The pet state's globals: the record, the screen size and frame cell (set once by the
// program's start-up or the simulator before the pet is created) and the draw values the
// program reads after every step.
#include "behaviour/pet_state.h"

int32_t screen_width;
int32_t screen_height;
int32_t cell_width;
int32_t cell_height;

pet_state_record *pet_state;
int32_t window_x;
int32_t window_y;
int32_t draw_image;
int32_t draw_mirrored;
