// The pet state: the record of one pet, holding its parsed behaviour script, the world it
// lives in, its random generator, the running action, position, facing, choice history, the
// frame to draw and the drag bookkeeping. The engine's own: a backend holds a pet only as a
// pointer and reads what to show through pet_view (behaviour/engine.h).
#pragma once

#include <stdint.h>

#include "behaviour/cells.h"
#include "behaviour/settings_values.h"
#include "behaviour/world.h"

enum {
    history_length = 30,      // choices remembered for dislikes and loop detection
    diagnostic_size = 81,     // 80 characters and the terminator
};

struct pet_floors;
struct pet_pack;
struct script_tables;

// What a held pet plays, kept in drag_state from the grab to the release.
enum drag_state_value {
    drag_still = 0,            // not held, or the held action has no drag animation
    drag_own_action = 1,       // the held action is its own drag-start action and plays on
    drag_switched_action = 2,  // the drag-start action plays; the release goes back first
};

// One weighted successor of a next, X-bound or Y-bound list.
struct choice_item {
    int16_t ratio;     // per mille (the script's percentage times 10)
    int16_t action;    // one-based action number
    uint8_t flip;      // 1: run with the facing flipped
    uint8_t excluded;  // scratch mark of the tick's choice
};

// A successor whose weight is lowered for a while after the owning action ran.
struct dislike_item {
    int16_t action;           // one-based disliked successor
    uint8_t action_facing;    // 0 same, 1 opposite, 2 either (relative to the owner)
    int16_t level;            // in force while the owner is among the level newest entries
    int16_t previous_action;  // 0: no condition; else one-based action just before the owner
    uint8_t previous_facing;  // 0 same, 1 opposite, 2 either
};

struct choice_item_list {
    int32_t count;
    choice_item *items;  // owned; none when count is 0
};

struct dislike_item_list {
    int32_t count;
    dislike_item *items;  // owned; none when count is 0
};

struct action_record {
    int32_t image_count;
    int16_t *images;  // owned; negative = the cell drawn mirrored
    int32_t dx;
    int32_t dy;
    int32_t needed_dx;
    int32_t needed_dy;
    choice_item_list next_list;
    choice_item_list xbound_list;
    choice_item_list ybound_list;
    dislike_item_list dislike_list;
    int32_t drag_start_action;  // signed one-based; negative flips the facing
    int32_t drag_end_action;
    int32_t same_ratio;         // per mille
};

struct about_sequence_record {
    int32_t image_count;
    int16_t *images;  // owned
};

struct pet_state_record {
    int32_t image_count;
    int32_t cell_height;
    int32_t cell_width;
    int32_t tick_interval;
    int32_t action_count;
    action_record *actions;
    int32_t about_tick_interval;
    int32_t about_sequence_count;
    about_sequence_record *about_sequences;
    int32_t *weights;  // scratch for one choice, as long as the longest choice list
    int32_t first_action;
    int32_t start_y;
    int32_t start_x;
    int32_t current_action;  // zero-based
    int32_t frame_index;
    int32_t y;
    int32_t x;
    int32_t facing;
    int32_t repeat_count;
    int32_t history_action[history_length];  // zero-based, newest first; -1 empty
    uint8_t history_facing[history_length];  // 0 or 1; 2 empty
    int32_t grab_saved_action;
    int32_t grab_saved_facing;
    int32_t drag_state;  // a drag_state_value
    int32_t about_sequence;
    int32_t about_frame;
    int32_t about_scroll;    // the About film's holes, 0..hole_pitch - 1 rows up; never reset
    pet_world world;         // the monitor the pet lives on, its logical screen and margins
    int32_t draw_image;      // zero-based cell 0..107 of the running image
    int32_t draw_mirrored;   // 1: the cell is drawn mirrored left to right
    int32_t dragging;        // 1 from the grab until the release
    int32_t grab_offset_x;   // pointer inside the cell at the grab, 0..cell; 0 when not held
    int32_t grab_offset_y;
    int32_t walk_on_windows; // 1: window tops are floors (behaviour/floors.h); fixed at start-up
    uint32_t random_state;   // this pet's generator (behaviour/random.h)
    int32_t covered;         // 1 while hidden behind a full-screen window: no ticks
    pet_floors *floors;      // the window tops it knows of; none until the first list
    const script_tables *script;  // the script it was loaded from (the loader's; none: the active one)
    int32_t paws_row;        // from the cell's top to the row under the paws
    int32_t paws_left;       // the columns that hold the paws of every standing pose
    int32_t paws_right;
    void *host;              // the backend's record of the pet's window (set_pet_host)
    const pet_pack *pack;    // the pack it runs; none: the built-in cat
};

// Creates a pet in world (its logical screen and margins, make_world): seeds its random
// generator (random_seed_for_start with index, so that pet k of a run lives the life of
// seed S+k), places it at random inside the margins, loads and checks the script (a box
// through script_message on an error; the warnings only for index 0, as every later pet of
// the run loads the same script) and sets the first frame. The tick interval is settings'
// Timer. Returns none when the script cannot be used.
pet_state_record *pet_start(const pet_world *world, const Settings *settings, int32_t index);
// The same with a pack's script, cells and paws (none: the built-in cat). The pack must
// outlive the pet.
pet_state_record *pet_start_pack(const pet_world *world, const Settings *settings, int32_t index,
                                 const pet_pack *pack);
void update_draw_values(pet_state_record *pet);
// A new start for a pet in its world, as at start-up: a random place inside the margins (its
// generator drawn for x, then y) and the first action from its first image.
void place_at_start(pet_state_record *pet);
void free_pet_state(pet_state_record *pet);
