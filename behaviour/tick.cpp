// The behaviour tick: advances the running action, moves the pet inside the margins and,
// when the images run out or an answered margin is met, chooses the next action by
// weighted chance over the action history. Allocates nothing: the weights live in the
// pet state and the rejection marks in the list items. With Walk On Windows the bottom
// bound of a move is the ground under the pet (behaviour/floors.h), and a pet with none
// falls.
#include "behaviour/tick.h"

#include "behaviour/floors.h"
#include "behaviour/pet_state.h"
#include "behaviour/random.h"

enum { loop_retry_limit = 10, longest_loop = 15, random_range = 32768 };

// Inclusive position limits. Kept in 64 bits so that no margin, however large, can wrap
// a comparison; with valid margins every limit fits 32 bits.
struct position_limits {
    int64_t min_x, max_x, min_y, max_y;
};

static position_limits current_limits(pet_state_record *pet)
{
    position_limits limits;
    const pet_world *world = &pet->world;
    limits.min_x = world->left_margin;
    limits.max_x = (int64_t)world->logical_width - pet->cell_width - world->right_margin;
    limits.min_y = world->top_margin;
    limits.max_y = (int64_t)world->logical_height - pet->cell_height - world->bottom_margin;
    return limits;
}

step_result move_test(pet_state_record *pet, int32_t action, int32_t frame, int32_t facing, int strict)
{
    const action_record *record = &pet->actions[action];
    step_result step = {move_end_of_list, 0, 0, 0};
    if (frame >= record->image_count)
        return step;

    position_limits limits = current_limits(pet);
    int64_t x = pet->x;
    int64_t y = pet->y;
    int result = move_ok;
    int64_t sx = record->dx;
    int64_t sy = record->dy;

    if (sx != 0) {
        if (facing == 1)
            sx = -sx;
        int answered = strict == 1 || record->xbound_list.count > 0;
        if (sx < 0 && x + sx < limits.min_x) {
            sx = limits.min_x - x;
            if (answered)
                result = move_x_bound;
        } else if (sx > 0 && x + sx > limits.max_x) {
            sx = limits.max_x - x;
            if (answered)
                result = move_x_bound;
        }
    }
    if (sy != 0) {
        int answered = strict == 1 || record->ybound_list.count > 0;
        // Down to the ground under every column the paws cross on this step.
        if (sy > 0 && pet->walk_on_windows)
            limits.max_y = ground_below(pet, pet->x, (int32_t)(x + sx), pet->y);
        if (sy < 0 && y + sy < limits.min_y) {
            sy = limits.min_y - y;
            if (answered)
                result = move_y_bound;
        } else if (sy > 0 && y + sy > limits.max_y) {
            sy = limits.max_y - y;
            if (answered) {
                result = move_y_bound;
                if (pet->walk_on_windows)
                    step.landing_dy = (int32_t)sy;
            }
        }
    }

    step.result = result;
    if (result == move_ok) {
        step.dx = (int32_t)sx;
        step.dy = (int32_t)sy;
    }
    return step;
}

int room_test(pet_state_record *pet, int32_t action, int32_t facing)
{
    const action_record *record = &pet->actions[action];
    position_limits limits = current_limits(pet);
    int64_t nx = record->needed_dx;
    if (nx != 0) {
        if (facing == 1)
            nx = -nx;
        if (nx < 0 && pet->x + nx < limits.min_x)
            return 0;
        if (nx > 0 && pet->x + nx > limits.max_x)
            return 0;
    }
    int64_t ny = record->needed_dy;
    if (ny > 0 && pet->walk_on_windows)
        limits.max_y = ground_below(pet, pet->x, pet->x, pet->y);
    if (ny != 0) {
        if (ny < 0 && pet->y + ny < limits.min_y)
            return 0;
        if (ny > 0 && pet->y + ny > limits.max_y)
            return 0;
    }
    return 1;
}

const choice_item_list *choose_list(pet_state_record *pet, int result, int32_t action)
{
    const action_record *record = &pet->actions[action];
    if (result == move_x_bound && record->xbound_list.count > 0)
        return &record->xbound_list;
    if (result == move_y_bound && record->ybound_list.count > 0)
        return &record->ybound_list;
    return &record->next_list;
}

// The lowest weight the dislike lists of the history allow a candidate (action n, facing f)
// whose list weight is ratio.
static int64_t disliked_weight(pet_state_record *pet, int64_t ratio, int32_t n, int32_t f)
{
    const int32_t *history = pet->history_action;
    const uint8_t *facings = pet->history_facing;
    int64_t weight = ratio;
    for (int j = 0; j < history_length && history[j] >= 0; j++) {
        const dislike_item_list *dislikes = &pet->actions[history[j]].dislike_list;
        int32_t g = facings[j];
        for (int32_t k = 0; k < dislikes->count; k++) {
            const dislike_item *d = &dislikes->items[k];
            if (d->action - 1 != n || j >= d->level)
                continue;
            if (d->action_facing != 2 && (f ^ g) != d->action_facing)
                continue;
            if (d->previous_action > 0) {
                if (j + 1 >= history_length || history[j + 1] < 0 ||
                    history[j + 1] != d->previous_action - 1)
                    continue;
                if (d->previous_facing != 2 && (facings[j + 1] ^ g) != d->previous_facing)
                    continue;
            }
            int64_t capped = (ratio * j) / d->level;
            if (capped < weight)
                weight = capped;
        }
    }
    return weight;
}

// The item whose running weight sum first exceeds pick; 0 if none does.
static int32_t pick_index(const int32_t *weights, int32_t count, int64_t pick)
{
    int64_t sum = 0;
    for (int32_t i = 0; i < count; i++) {
        sum += weights[i];
        if (sum > pick)
            return i;
    }
    return 0;
}

choice_result choose_next(pet_state_record *pet, choice_item *items, int32_t count)
{
    int32_t *weights = pet->weights;
    const int32_t running = pet->current_action;
    const int32_t facing = pet->facing;
    int64_t total = 0;

    for (int32_t i = 0; i < count; i++) {
        const choice_item *item = &items[i];
        int64_t weight;
        if (item->excluded) {
            weight = 0;
        } else {
            int32_t n = item->action - 1;
            int32_t f = item->flip == 1 ? 1 - facing : facing;
            if (n == running && item->flip == 0) {
                // 64-bit: a long run of repeats must not wrap the penalty into a bonus.
                int64_t p = (int64_t)pet->actions[running].same_ratio * pet->repeat_count;
                weight = p <= 0 ? item->ratio : item->ratio - p;
            } else {
                weight = disliked_weight(pet, item->ratio, n, f);
            }
            if (weight <= 0)
                weight = 1;
        }
        weights[i] = (int32_t)weight;
        total += weight;
    }

    int32_t index = 0;
    if (total > 0) {
        int64_t pick = (int64_t)random_draw(&pet->random_state) * total / random_range;
        index = pick_index(weights, count, pick);
    }

    choice_result choice;
    choice.action = items[index].action - 1;
    choice.facing = items[index].flip == 1 ? 1 - facing : facing;
    choice.index = index;
    return choice;
}

int loop_in_history(const int32_t *history, const uint8_t *facings, int length, int32_t action,
                    int32_t facing)
{
    int i = 0;
    while (i < length && !(history[i] == action && facings[i] == facing))
        i++;
    // The older copy of a cycle of i + 1 choices ends at entry 2i: it must be in the history.
    if (i == length || i == 0 || i >= longest_loop || 2 * i >= length)
        return 0;
    for (int j = 0; j < i; j++) {
        if (history[j] != history[j + i + 1] || facings[j] != facings[j + i + 1])
            return 0;
    }
    return 1;
}

int is_loop(pet_state_record *pet, int32_t action, int32_t facing)
{
    return loop_in_history(pet->history_action, pet->history_facing, history_length,
                           action, facing);
}

// Picks the successor from list: strict phase first (room and every margin respected),
// then, once every item was turned away, the relaxed phase. Ends because the start-up
// dead-lock check guarantees each list a candidate the relaxed phase always accepts.
static step_result choose_and_start(pet_state_record *pet, choice_item_list *list)
{
    const int32_t n = list->count;
    choice_item *items = list->items;
    for (int32_t i = 0; i < n; i++)
        items[i].excluded = 0;
    int strict = 1;
    int retries = 0;
    choice_result choice;
    step_result step;

    for (;;) {
        int all_marked = 1;
        for (int32_t i = 0; i < n && all_marked; i++)
            all_marked = items[i].excluded != 0;
        if (n <= 0 || all_marked) {
            for (int32_t i = 0; i < n; i++)
                items[i].excluded = 0;
            strict = 0;
        }
        choice = choose_next(pet, items, n);
        if (strict == 1 && room_test(pet, choice.action, choice.facing) == 0) {
            items[choice.index].excluded = 1;
            continue;
        }
        step = move_test(pet, choice.action, 0, choice.facing, strict);
        if (step.result != move_ok) {
            items[choice.index].excluded = 1;
            continue;
        }
        if (retries >= loop_retry_limit || n <= 1 || !is_loop(pet, choice.action, choice.facing))
            break;
        retries++;
    }

    for (int j = history_length - 1; j > 0; j--) {
        pet->history_action[j] = pet->history_action[j - 1];
        pet->history_facing[j] = pet->history_facing[j - 1];
    }
    pet->history_action[0] = choice.action;
    pet->history_facing[0] = (uint8_t)choice.facing;

    if (choice.action == pet->current_action && choice.facing == pet->facing) {
        // Saturates: an action that only ever repeats itself must not wrap the count.
        if (pet->repeat_count < INT32_MAX)
            pet->repeat_count++;
    } else {
        pet->repeat_count = 0;
    }
    pet->current_action = choice.action;
    pet->frame_index = 0;
    pet->facing = choice.facing;
    return step;
}

void pet_tick(pet_state_record *pet)
{
    // A fall starts at its first image and takes its first step in the same tick.
    if (!pet->walk_on_windows || !start_fall_if_unsupported(pet))
        pet->frame_index++;
    step_result step = move_test(pet, pet->current_action, pet->frame_index,
                                 pet->facing, 0);
    if (step.result != move_ok) {
        // Set down on the ground first, so that the next action is chosen from there.
        pet->y += step.landing_dy;
        // The lists are only ever read by choose_list's callers; the marks are the one
        // field a choice writes, so the constness is dropped here and nowhere else.
        choice_item_list *list =
            (choice_item_list *)choose_list(pet, step.result, pet->current_action);
        step = choose_and_start(pet, list);
    }
    pet->y += step.dy;
    pet->x += step.dx;
    update_draw_values(pet);
}
