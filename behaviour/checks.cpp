// The passes over a loaded script. The dead-lock check refuses a script in which a list of
// successors holds only candidates that would bounce at a margin for ever; the warnings
// point out images, actions, weights and settings that can never take effect.
#include "behaviour/checks.h"

#include <stdarg.h>
#include <stdio.h>

#include "behaviour/pet_state.h"
#include "behaviour/script_message.h"

// Longer text is cut by vsnprintf to its first 99 characters.
enum { warning_size = 100 };  // 99 characters and the terminator

// Maps a one-based action number, as the lists hold it, to its record. The caller must pass 1 to
// action_count, because nothing here checks the range.
static const action_record *action_numbered(pet_state_record *pet, int32_t number)
{
    return &pet->actions[number - 1];
}

// A list settles when some candidate has no bound list for a direction it moves in.
int list_can_settle(pet_state_record *pet, const choice_item_list *list)
{
    // An empty list has no candidate, so it never settles. Example: a candidate with dx 3, no
    // x-bound list and dy 0 settles. One with dx 3 and an x-bound list does not, because at the
    // margin it goes on into that list.
    for (int32_t k = 0; k < list->count; k++) {
        const action_record *candidate = action_numbered(pet, list->items[k].action);
        int settles_x = candidate->dx == 0 || candidate->xbound_list.count == 0;
        int settles_y = candidate->dy == 0 || candidate->ybound_list.count == 0;
        if (settles_x && settles_y)
            return 1;
    }
    return 0;
}

// Checks each action in order. Its next list is always checked, and its x-bound and y-bound lists
// only when they have entries. So a missing bound list is never a dead lock, but an empty next
// list always is. The first failure ends the pass, and diagnostic needs room for diagnostic_size
// bytes.
int check_deadlock(pet_state_record *pet, char *diagnostic)
{
    for (int32_t i = 0; i < pet->action_count; i++) {
        const action_record *action = &pet->actions[i];
        const char *failure = 0;
        if (!list_can_settle(pet, &action->next_list))
            failure = "** ERROR : For action %d, may have dead lock actions ...";
        else if (action->xbound_list.count > 0 && !list_can_settle(pet, &action->xbound_list))
            failure = "** ERROR : For action %d, may have dead lock (x_bound) ...";
        else if (action->ybound_list.count > 0 && !list_can_settle(pet, &action->ybound_list))
            failure = "** ERROR : For action %d, may have dead lock (y_bound) ...";
        if (failure) {
            snprintf(diagnostic, diagnostic_size, failure, (int)(i + 1));
            return 0;
        }
    }
    return 1;
}

// Each warning gets a box of its own, shown as soon as it is found.
static void show_warning(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Formats into a stack buffer and hands the text to script_message, so nothing is kept from one
// warning to the next.
static void show_warning(const char *format, ...)
{
    char text[warning_size];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    script_message(text);
}

// Stays quiet only for a non-empty list whose ratios add up to exactly 1000; an empty list is
// reported with sum 0. Example: ratios 600 and 300 in the list of the action at index 2 give "**
// Sum of ratio for action:3 = 900".
void check_ratio_sum(int32_t action_index, const choice_item_list *list)
{
    int32_t sum = 0;
    for (int32_t k = 0; k < list->count; k++)
        sum += list->items[k].ratio;
    if (list->count > 0 && sum == 1000)
        return;
    show_warning("** Sum of ratio for action:%d = %d", (int)(action_index + 1), (int)sum);
}

// Takes a zero-based index but compares it with the one-based numbers the items hold, and ignores
// each item's flip.
int list_names_action(int32_t action_index, const choice_item_list *list)
{
    for (int32_t k = 0; k < list->count; k++)
        if (list->items[k].action == action_index + 1)
            return 1;
    return 0;
}

// A relation of 0 or 1 must equal the item's flip; any relation above 1 matches either flip.
// Example: relation 2 finds an item naming the action with flip 1, while relation 0 does not.
int list_reaches_action(int32_t action_number, int32_t relation, const choice_item_list *list)
{
    for (int32_t k = 0; k < list->count; k++)
        if (list->items[k].action == action_number && (relation > 1 || list->items[k].flip == relation))
            return 1;
    return 0;
}

// Image numbers run from 1 to image_count. An action may list an image as n or as -n, and either
// sign counts as use. The inner loops stop at the first use.
static void warn_unused_images(pet_state_record *pet)
{
    for (int32_t n = 1; n <= pet->image_count; n++) {
        int used = 0;
        for (int32_t i = 0; i < pet->action_count && !used; i++) {
            const action_record *action = &pet->actions[i];
            for (int32_t k = 0; k < action->image_count && !used; k++)
                used = action->images[k] == n || action->images[k] == -n;
        }
        if (!used)
            show_warning("** Image [%d] have not been referenced", (int)n);
    }
}

// The next list is always checked, so an action without successors is reported with sum 0; a bound
// list is checked only when it has entries.
static void warn_ratio_sums(pet_state_record *pet)
{
    for (int32_t i = 0; i < pet->action_count; i++) {
        const action_record *action = &pet->actions[i];
        check_ratio_sum(i, &action->next_list);
        if (action->xbound_list.count > 0)
            check_ratio_sum(i, &action->xbound_list);
        if (action->ybound_list.count > 0)
            check_ratio_sum(i, &action->ybound_list);
    }
}

// Only another action's choice lists count: a self-repeat, a drag column or a dislike
// never brings the pet into an action it cannot otherwise reach.
static void warn_unreachable_actions(pet_state_record *pet)
{
    for (int32_t k = 0; k < pet->action_count; k++) {
        // first_action is one-based; that action is skipped because it needs no reference.
        if (k == pet->first_action - 1)
            continue;
        int reached = 0;
        for (int32_t l = 0; l < pet->action_count && !reached; l++) {
            // A list that names its own action does not count, so an action reached only from
            // itself is still reported.
            if (l == k)
                continue;
            const action_record *other = &pet->actions[l];
            reached = list_names_action(k, &other->next_list) ||
                      (other->xbound_list.count > 0 && list_names_action(k, &other->xbound_list)) ||
                      (other->ybound_list.count > 0 && list_names_action(k, &other->ybound_list));
        }
        if (!reached)
            show_warning("** Action [%d] have not been referenced", (int)(k + 1));
    }
}

static void warn_bounds_without_movement(pet_state_record *pet)
{
    for (int32_t a = 1; a <= pet->action_count; a++) {
        const action_record *action = action_numbered(pet, a);
        if (action->dx == 0 && action->xbound_list.count > 0)
            show_warning("** Action [%d] have defined X bounding action list but have no "
                         "horizontal movement",
                         (int)a);
        if (action->dy == 0 && action->ybound_list.count > 0)
            show_warning("** Action [%d] have defined Y bounding action list but have no "
                         "vertical movement",
                         (int)a);
    }
}

// The same ratio is taken off the self-repeat's weight: it needs a same-facing repeat to
// act on, and more than that repeat's weight could never be taken.
static void warn_same_ratios(pet_state_record *pet)
{
    for (int32_t a = 1; a <= pet->action_count; a++) {
        const action_record *action = action_numbered(pet, a);
        if (action->same_ratio == 0)
            continue;
        // The repeat is the first next-list item naming this action with flip 0; a flipped
        // self-entry does not count. Example: a repeat of ratio 200 with a same ratio of 300 gets
        // the too-large warning.
        const choice_item *repeat = 0;
        for (int32_t k = 0; k < action->next_list.count && !repeat; k++)
            if (action->next_list.items[k].action == a && action->next_list.items[k].flip == 0)
                repeat = &action->next_list.items[k];
        if (!repeat)
            show_warning("** Action [%d] have defined <same_ratio> that is no use", (int)a);
        else if (repeat->ratio < action->same_ratio)
            show_warning("** The same ratio (%d) for action [%d] is too large",
                         (int)action->same_ratio, (int)a);
    }
}

static void warn_impossible_dislikes(pet_state_record *pet)
{
    for (int32_t d = 0; d < pet->action_count; d++) {
        const dislike_item_list *dislikes = &pet->actions[d].dislike_list;
        for (int32_t k = 0; k < dislikes->count; k++) {
            const dislike_item *item = &dislikes->items[k];
            int32_t p = item->previous_action;
            // A previous action of 0 or below sets no condition on what came before, so there is
            // nothing that could fail to occur.
            if (p <= 0)
                continue;
            const action_record *previous = action_numbered(pet, p);
            int32_t relation = item->previous_facing;
            // The dislike can occur only if the previous action's next list, or one of its
            // non-empty bound lists, names this action (one-based, d + 1) with a flip that the
            // recorded facing relation accepts.
            int possible =
                list_reaches_action(d + 1, relation, &previous->next_list) ||
                (previous->xbound_list.count > 0 &&
                 list_reaches_action(d + 1, relation, &previous->xbound_list)) ||
                (previous->ybound_list.count > 0 &&
                 list_reaches_action(d + 1, relation, &previous->ybound_list));
            if (!possible)
                show_warning("** Action [%d] have defined dislike action [%d] with previous "
                             "action [%d], which will not occur",
                             (int)(d + 1), (int)item->action, (int)p);
        }
    }
}

// Runs the passes in a fixed order, so the boxes come grouped: images, ratio sums, unreached
// actions, bounds, same ratios, then dislikes. No pass stops the others.
void check_script_warnings(pet_state_record *pet)
{
    warn_unused_images(pet);
    warn_ratio_sums(pet);
    warn_unreachable_actions(pet);
    warn_bounds_without_movement(pet);
    warn_same_ratios(pet);
    warn_impossible_dislikes(pet);
}
