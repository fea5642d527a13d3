// Parsing the behaviour script into the pet state's action records, weights and About-box
// sequences. Every routine writes its failure message into the caller's diagnostic text of
// diagnostic_size bytes, replacing what was there.
#pragma once

#include <stdint.h>

struct pet_state_record;

struct choice_item_list;
struct dislike_item_list;

enum {
    script_text_size = 200,  // work buffer of an image list, sequence or list text
    script_item_size = 100,  // work buffer of one list item
};

// 1 on success, 0 on failure. Needs pet_state with action_count and image_count set and
// the screen size known; builds actions and weights.
int load_actions(pet_state_record *pet, char *diagnostic);
// The column (script_tables.h) whose parse left the last load_actions' failure message; -1
// when it succeeded or failed elsewhere. For a pack's messages, which name the line.
int32_t loader_failed_column(void);

// Error counts: 0 when the list parsed, 1 on an error. action_index is zero-based.
int parse_choice_list(pet_state_record *pet, const char *text, int32_t action_index, char *diagnostic,
                      choice_item_list *list);
int parse_dislike_list(pet_state_record *pet, const char *text, int32_t action_index, char *diagnostic,
                       dislike_item_list *list);
int allocate_weights(pet_state_record *pet, char *diagnostic);

// The image list of an action or of an About-box sequence, numbered from 1 in messages.
// An invalid image number ends the list, the later entries keeping 0; the caller decides
// whether that fails at once (a sequence) or counts one error for the row (an action).
enum image_list_owner { images_of_action, images_of_sequence };
enum image_list_result { image_list_ok, image_list_invalid_image, image_list_failed };
int parse_image_list(pet_state_record *pet, const char *text, int32_t number, int owner, char *diagnostic,
                     int32_t *image_count, int16_t **images);

// 1 on success, 0 on failure. Needs about_sequence_count and image_count set.
int load_about_sequences(pet_state_record *pet, char *diagnostic);
