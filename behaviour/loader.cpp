// Loading the action rows of the behaviour script into the pet state: one pass over the
// rows, each column parsed in a fixed order, then the shared weights array; and releasing
// everything the loader built.
#include "behaviour/loader.h"

#include "behaviour/allocation.h"
#include "behaviour/loader_text.h"
#include "behaviour/pet_state.h"
#include "behaviour/script_tables.h"
#include "behaviour/text.h"

// A pixel count: optional "-" then digits, below limit in magnitude. Anything else leaves
// the field at 0 without a message; these columns are read where they stand.
static int32_t read_pixel_count(const char *text, int32_t limit)
{
    if (!text[0])
        return 0;
    int minus = text[0] == '-';
    const char *digits = text + minus;
    int32_t value = 0;
    if (is_all_digits(digits) && read_number(digits) < limit)
        value = read_number(digits);
    return minus ? -value : value;
}

// An action reference: optional "r"/"R" (flip the facing) then digits, at most limit.
static int32_t read_action_reference(const char *text, int32_t limit)
{
    if (!text[0])
        return 0;
    int flip = text[0] == 'r' || text[0] == 'R';
    const char *digits = text + flip;
    int32_t value = 0;
    if (is_all_digits(digits) && read_number(digits) <= limit)
        value = read_number(digits);
    return flip ? -value : value;
}

static int32_t read_same_ratio(const char *text)
{
    if (!text[0] || !is_all_digits(text))
        return 0;
    return (int32_t)(uint32_t)((uint32_t)read_number(text) * 10u);  // wraps as the field does
}

// Parses row i into its record; returns the row's error count, or -1 when the load must
// stop at once (no images, or no memory for them).
static int32_t failed_column = -1;

int32_t loader_failed_column(void) { return failed_column; }

// Counts a parse's errors, noting its column when it failed.
static int note_errors(int errors, int32_t column)
{
    if (errors)
        failed_column = column;
    return errors;
}

static int load_row(pet_state_record *pet, const script_tables *script, int32_t i, char *diagnostic)
{
    const char *const *const *column = script->columns;
    action_record *action = &pet->actions[i];
    int32_t half_width = pet->world.logical_width / 2;
    int32_t half_height = pet->world.logical_height / 2;
    int errors = 0;

    int images = parse_image_list(pet, column[column_images][i], i + 1, images_of_action, diagnostic,
                                  &action->image_count, &action->images);
    if (images == image_list_failed)
        return note_errors(1, column_images), -1;
    if (images == image_list_invalid_image)
        errors += note_errors(1, column_images);

    // An empty next text is parsed too: every action needs successors.
    errors += note_errors(parse_choice_list(pet, column[column_next][i], i, diagnostic, &action->next_list),
                          column_next);
    action->dx = read_pixel_count(column[column_dx][i], half_width);
    action->dy = read_pixel_count(column[column_dy][i], half_height);
    action->needed_dx = read_pixel_count(column[column_needed_dx][i], half_width);
    action->needed_dy = read_pixel_count(column[column_needed_dy][i], half_height);
    action->same_ratio = read_same_ratio(column[column_same_ratio][i]);
    // Emptiness is judged before trimming: a text of blanks is parsed (and may fail).
    if (column[column_xbound][i][0])
        errors += note_errors(
            parse_choice_list(pet, column[column_xbound][i], i, diagnostic, &action->xbound_list),
            column_xbound);
    if (column[column_ybound][i][0])
        errors += note_errors(
            parse_choice_list(pet, column[column_ybound][i], i, diagnostic, &action->ybound_list),
            column_ybound);
    if (column[column_dislike][i][0])
        errors += note_errors(
            parse_dislike_list(pet, column[column_dislike][i], i, diagnostic, &action->dislike_list),
            column_dislike);
    // Bounded by the number of actions so that a drag never names a missing one.
    int32_t reference_limit = pet->action_count;
    action->drag_start_action = read_action_reference(column[column_drag_start][i], reference_limit);
    action->drag_end_action = read_action_reference(column[column_drag_end][i], reference_limit);
    return errors;
}

int load_actions(pet_state_record *pet, char *diagnostic)
{
    const script_tables *script = pet->script ? pet->script : active_script();
    int32_t count = pet->action_count;
    pet->actions = (action_record *)block_alloc_zeroed((size_t)count, sizeof(action_record));
    if (!pet->actions) {
        write_diagnostic(diagnostic, "** ERROR : Fail to allocate memory ...");
        return 0;
    }
    failed_column = -1;
    // A row with errors is parsed to its end, so the message left is its last failure.
    for (int32_t i = 0; i < count; i++)
        if (load_row(pet, script, i, diagnostic) != 0)
            return 0;
    return allocate_weights(pet, diagnostic) == 0;
}

static int32_t longest_choice_list(pet_state_record *pet)
{
    int32_t longest = 0;
    for (int32_t i = 0; i < pet->action_count; i++) {
        const action_record *action = &pet->actions[i];
        const choice_item_list *lists[] = {&action->next_list, &action->xbound_list,
                                           &action->ybound_list};
        for (const choice_item_list *list : lists)
            if (list->count > longest)
                longest = list->count;
    }
    return longest;
}

int allocate_weights(pet_state_record *pet, char *diagnostic)
{
    int32_t longest = longest_choice_list(pet);
    if (longest == 0) {
        write_diagnostic(diagnostic, "** ERROR : Invalid format");
        return 1;
    }
    // Scratch for one choice of the tick, rewritten before every use: left uninitialised.
    pet->weights = (int32_t *)block_alloc((size_t)longest * sizeof(int32_t));
    if (!pet->weights) {
        write_diagnostic(diagnostic, "** ERROR : Fail to allocate memory ...");
        return 1;
    }
    return 0;
}

void free_pet_state(pet_state_record *pet)
{
    if (!pet)
        return;
    if (pet->about_sequences) {
        for (int32_t k = 0; k < pet->about_sequence_count; k++)
            block_free(pet->about_sequences[k].images);
        block_free(pet->about_sequences);
    }
    if (pet->actions) {
        for (int32_t i = 0; i < pet->action_count; i++) {
            action_record *action = &pet->actions[i];
            block_free(action->images);
            block_free(action->next_list.items);
            block_free(action->xbound_list.items);
            block_free(action->ybound_list.items);
            block_free(action->dislike_list.items);
        }
        block_free(pet->actions);
    }
    block_free(pet->weights);
    block_free(pet->floors);
    block_free(pet);
}
