// The two list parsers of the behaviour script: choice lists (next, X-bound, Y-bound) and
// dislike lists. Each returns an error count of 0 or 1 for the row; a list attached before
// a later item fails stays attached, so free_pet_state releases it with the rest.
#include "behaviour/loader.h"

#include <string.h>

#include "behaviour/allocation.h"
#include "behaviour/loader_text.h"
#include "behaviour/pet_state.h"
#include "behaviour/text.h"

// The failures below return the row's error count of 1 after writing their message. The
// syntax message names dislikes but serves all four lists: its wording is what users know.
static int syntax_error(char *diagnostic, int32_t number, const char *item)
{
    write_diagnostic(diagnostic, "** ERROR : For action %d, syntax error for dislike action : %s",
                     (int)number, item);
    return 1;
}

static int text_too_long(char *diagnostic, int32_t number)
{
    write_diagnostic(diagnostic, "** ERROR : Text too long for action %d ...", (int)number);
    return 1;
}

static int out_of_memory(char *diagnostic)
{
    write_diagnostic(diagnostic, "** ERROR : Fail to allocate memory ...");
    return 1;
}

// Drops a leading facing prefix and returns its code: 1 for "r"/"R", 2 for "*" when
// allowed, 0 for none.
static uint8_t take_facing_prefix(char **text, int star_allowed)
{
    char first = **text;
    if (first == 'r' || first == 'R') {
        (*text)++;
        return 1;
    }
    if (star_allowed && first == '*') {
        (*text)++;
        return 2;
    }
    return 0;
}

// Takes the next item of a cut-up list, trimmed, into work (to be cut further) and into
// shown (as messages quote it). 0 when the item is longer than an item may be.
static int take_item(char **cursor, char *work, char *shown)
{
    if (!copy_text(work, script_item_size, next_piece(cursor)))
        return 0;
    trim_spaces(work);
    memcpy(shown, work, strlen(work) + 1);
    return 1;
}

static int is_number_text(const char *text) { return text[0] && is_all_digits(text); }

// Copies and trims a list text twice: once to count its pieces, once to cut them up.
static int prepare_list(const char *text, char *counted, char *cut)
{
    if (!copy_text(counted, script_text_size, text))
        return 0;
    trim_spaces(counted);
    memcpy(cut, counted, strlen(counted) + 1);
    return 1;
}

int parse_choice_list(pet_state_record *pet, const char *text, int32_t action_index, char *diagnostic,
                      choice_item_list *list)
{
    int32_t number = action_index + 1;
    char counted[script_text_size], cut[script_text_size];
    if (!prepare_list(text, counted, cut))
        return text_too_long(diagnostic, number);
    int32_t count = count_pieces(counted);
    if (count == 0) {
        write_diagnostic(diagnostic, "** ERROR : Invalid next action list syntax for action %d",
                         (int)number);
        return 1;
    }

    choice_item *items = (choice_item *)block_alloc_zeroed((size_t)count, sizeof(choice_item));
    if (!items)
        return out_of_memory(diagnostic);
    list->count = count;
    list->items = items;

    char *cursor = cut;
    for (int32_t k = 0; k < count; k++) {
        choice_item *item = &items[k];
        char work[script_item_size], shown[script_item_size];
        if (!take_item(&cursor, work, shown))
            return text_too_long(diagnostic, number);

        char *dash = strchr(work, '-');
        if (!dash)
            return syntax_error(diagnostic, number, shown);
        *dash = 0;
        char *head = work;
        const char *ratio_text = dash + 1;
        if (!head[0] || !is_number_text(ratio_text))
            return syntax_error(diagnostic, number, shown);
        item->flip = take_facing_prefix(&head, 0);
        if (!is_number_text(head))
            return syntax_error(diagnostic, number, shown);

        item->action = to_16_bits(read_number(head));
        item->ratio = to_16_bits((int64_t)read_number(ratio_text) * 10);
        if (item->ratio <= 0 || item->action <= 0 || item->action > pet->action_count) {
            write_diagnostic(diagnostic,
                             "** ERROR : For action %d, invalid ratio %d, or next action %d",
                             (int)number, item->ratio, item->action);
            return 1;
        }
    }
    return 0;
}

int parse_dislike_list(pet_state_record *pet, const char *text, int32_t action_index, char *diagnostic,
                       dislike_item_list *list)
{
    int32_t number = action_index + 1;
    char counted[script_text_size], cut[script_text_size];
    if (!prepare_list(text, counted, cut))
        return text_too_long(diagnostic, number);
    int32_t count = count_pieces(counted);
    if (count == 0)
        return 0;  // a blank dislike text simply means no dislikes

    dislike_item *items = (dislike_item *)block_alloc_zeroed((size_t)count, sizeof(dislike_item));
    if (!items)
        return out_of_memory(diagnostic);
    list->count = count;
    list->items = items;

    char *cursor = cut;
    for (int32_t k = 0; k < count; k++) {
        dislike_item *item = &items[k];
        char work[script_item_size], shown[script_item_size];
        if (!take_item(&cursor, work, shown))
            return text_too_long(diagnostic, number);

        char *dash = strchr(work, '-');
        if (!dash)
            return syntax_error(diagnostic, number, shown);
        *dash = 0;
        char *head = work;
        char *level_text = dash + 1;
        char *previous_text = strchr(level_text, ':');
        if (previous_text)
            *previous_text++ = 0;
        if (!head[0] || !is_number_text(level_text))
            return syntax_error(diagnostic, number, shown);
        item->action_facing = take_facing_prefix(&head, 1);
        if (!is_number_text(head))
            return syntax_error(diagnostic, number, shown);
        item->action = to_16_bits(read_number(head));
        item->level = to_16_bits(read_number(level_text));

        // A trailing ":" names no previous action, which leaves the condition off.
        if (previous_text && previous_text[0]) {
            item->previous_facing = take_facing_prefix(&previous_text, 1);
            if (!is_number_text(previous_text))
                return syntax_error(diagnostic, number, shown);
            item->previous_action = to_16_bits(read_number(previous_text));
        }

        if (item->level <= 0 || item->action <= 0 || item->action > pet->action_count ||
            item->previous_action < 0 || item->previous_action > pet->action_count) {
            write_diagnostic(diagnostic,
                             "** ERROR : For action %d, invalid level %d, or dislike action %d",
                             (int)number, item->level, item->action);
            return 1;
        }
    }
    return 0;
}
