// Image lists: the images column of each action and the About-box sequences, which share
// one procedure and differ only in their messages and in how an invalid image ends the load.
#include "behaviour/loader.h"

#include <string.h>

#include "behaviour/allocation.h"
#include "behaviour/loader_text.h"
#include "behaviour/pet_state.h"
#include "behaviour/script_tables.h"
#include "behaviour/text.h"

// Parses text into *images of *image_count entries. Both are set as soon as the array is
// allocated, so after image_list_invalid_image the caller holds the array, with the entries after
// the bad one still 0.
int parse_image_list(pet_state_record *pet, const char *text, int32_t number, int owner, char *diagnostic,
                     int32_t *image_count, int16_t **images)
{
    const char *dialog = owner == images_of_sequence ? "dialog " : "";  // in the messages
    char counted[script_text_size], cut[script_text_size];
    // The work buffers hold at most script_text_size - 1 characters, and a longer text fails
    // before anything is allocated.
    if (!copy_text(counted, sizeof counted, text)) {
        if (owner == images_of_sequence)
            write_diagnostic(diagnostic,
                             "** ERROR : Text too long for dialog animation action : %d ...",
                             (int)number);
        else
            write_diagnostic(diagnostic, "** ERROR : Text too long for action %d ...", (int)number);
        return image_list_failed;
    }
    trim_spaces(counted);
    // next_piece writes terminators into cut, while counted stays whole for count_pieces.
    memcpy(cut, counted, strlen(counted) + 1);

    int32_t count = count_pieces(counted);
    // Nothing, or only commas, gives no pieces: ',,' counts 0.
    if (count == 0) {
        write_diagnostic(diagnostic, "** ERROR : Not define images for %sanimation action : %d ...",
                         dialog, (int)number);
        return image_list_failed;
    }
    int16_t *entries = (int16_t *)block_alloc_zeroed((size_t)count, sizeof(int16_t));
    if (!entries) {
        write_diagnostic(diagnostic,
                         "** ERROR : Fail to allocate memory for %sanimation action : %d ...",
                         dialog, (int)number);
        return image_list_failed;
    }
    *image_count = count;
    *images = entries;

    int32_t limit = pet->image_count;
    char *cursor = cut;
    for (int32_t k = 0; k < count; k++) {
        // The count taken from counted means next_piece finds a piece on each pass. A blank piece,
        // such as the middle of '1, ,2', trims to empty, reads 0 and fails below.
        char *piece = to_upper(trim_spaces(next_piece(&cursor)));
        // "R" marks a mirrored cell; a plain "-5" reads as mirrored through its sign.
        int64_t value = piece[0] == 'R' ? -(int64_t)read_number(piece + 1) : read_number(piece);
        // The check runs on the wrapped 16-bit value. With image_count 10, 'R3' stores -3 and
        // passes, while '12', '0' and text without digits fail.
        entries[k] = to_16_bits(value);
        if (entries[k] == 0 || entries[k] > limit || entries[k] < -limit) {
            write_diagnostic(diagnostic, "** ERROR : Invalid image no. for %sanimation action : %d ...",
                             dialog, (int)number);
            return image_list_invalid_image;
        }
    }
    return image_list_ok;
}

int load_about_sequences(pet_state_record *pet, char *diagnostic)
{
    const script_tables *script = pet->script ? pet->script : active_script();
    int32_t count = pet->about_sequence_count;
    if (count == 0)
        return 1;  // a plain About film: the cat's first image (current_about_image)
    // On a failure the sequences already allocated stay on pet.
    pet->about_sequences =
        (about_sequence_record *)block_alloc_zeroed((size_t)count, sizeof(about_sequence_record));
    if (!pet->about_sequences) {
        write_diagnostic(diagnostic, "** ERROR : Fail to allocate memory ...");
        return 0;
    }
    for (int32_t k = 0; k < count; k++) {
        about_sequence_record *sequence = &pet->about_sequences[k];
        // The first list that is not image_list_ok, an invalid image included, ends the load.
        if (parse_image_list(pet, script->sequences[k], k + 1, images_of_sequence, diagnostic,
                             &sequence->image_count, &sequence->images) != image_list_ok)
            return 0;
    }
    return 1;
}
