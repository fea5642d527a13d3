// moony-paws-sim: the behaviour engine without a window. Runs the program's real start-up
// with the given screen, margins and seed, then the tick, and streams one line per state
// to standard output, so tests, soaks and anyone tuning the script can watch the cat.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "behaviour/engine.h"
#include "behaviour/pack.h"
#include "behaviour/pet_state.h"
#include "behaviour/platform.h"
#include "behaviour/random.h"
#include "behaviour/settings_values.h"
#include "behaviour/text.h"
#include "behaviour/tick.h"
#include "linux_common/pack_commands.h"

// Exit code 1 also covers a pack folder that fails to load and a final flush of standard output
// that fails, not only a script that fails to start.
enum { exit_ok = 0, exit_start_failed = 1, exit_usage = 2 };
// Caps on the fixed-size floor tables: parse_options refuses a 65th --floors, and parse_floors
// refuses a 65th segment in one list.
enum { max_floor_changes = 64, max_change_segments = 64 };

static const char usage_text[] =
    "usage: moony-paws-sim [--seed S] [--screen WxH] [--margins TOP,LEFT,BOTTOM,RIGHT]\n"
    "                      [--ticks N] [--cats N] [--floors [TICK:]SEGMENTS]... [--pack DIR]\n"
    "       moony-paws-sim --check-pack DIR | --export-pack DIR | --help\n"
    "\n"
    "Runs the cat's behaviour without a window: the program's start-up (random start\n"
    "position, behaviour script, first frame), then N ticks.\n"
    "\n"
    "  --seed S        start the random generator from S (0..4294967295) instead of\n"
    "                  the current time, so that a run can be repeated\n"
    "  --screen WxH    screen size in pixels, each at least 42 (default 1024x768)\n"
    "  --margins T,L,B,R\n"
    "                  the pet's distance from the top, left, bottom and right screen\n"
    "                  edges (default 0,0,0,0); they must leave room of at least 0\n"
    "                  pixels for the 42x42 pet on both axes\n"
    "  --ticks N       number of ticks to run after start-up (default 100)\n"
    "  --cats N        N cats (1 to 16) in the same world, cat k living the life of\n"
    "                  seed S+k; each line then starts with the cat's number\n"
    "  --floors [TICK:]SEGMENTS\n"
    "                  window tops the cat walks on, falls from and rides, as with\n"
    "                  Walk On Windows=1 (any --floors turns it on): SEGMENTS is\n"
    "                  LEFT..RIGHT@Y[#WINDOW] joined by commas (screen pixels, columns\n"
    "                  LEFT to RIGHT of row Y), or 'none'; WINDOW numbers the window\n"
    "                  (default: the segment's place in the list) and its left edge\n"
    "                  is its leftmost LEFT. The list replaces the floors before tick\n"
    "                  TICK (default 0: before start-up); repeat it for changes, so a\n"
    "                  window moved at a tick carries a cat standing on it\n"
    "  --pack DIR      run the pet pack in folder DIR instead of the built-in cat\n"
    "  --check-pack DIR\n"
    "                  check the pack in DIR and print every error and warning as\n"
    "                  FILE:LINE: error|warning: reason; exit 0 when it would run, 1 not\n"
    "  --export-pack DIR\n"
    "                  write the built-in cat as a pack into DIR (made if need be)\n"
    "  --help          show this text\n"
    "\n"
    "Output: one line per state, eight integers separated by spaces:\n"
    "  tick action frame facing x y image mirrored\n"
    "(with --cats, each line starts with the cat's number, the cats in turn at each\n"
    "tick). tick 0 is the state after start-up, tick n the state after n ticks; action is\n"
    "1-based, frame the position in its image list, facing 0 or 1, x and y the window's\n"
    "top-left corner, image the zero-based frame cell drawn and mirrored 0 or 1.\n"
    "\n"
    "Exit codes: 0 success, 1 the behaviour script failed to load, 2 bad arguments\n"
    "(with a one-line message on standard error).\n";

// The engine's calls out: script messages go to standard error; the drag never runs here.
void platform_message(const char *text, int) { fprintf(stderr, "moony-paws-sim: %s\n", text); }

// One --floors: the list the floors become before a tick.
struct floor_change {
    // The tick before which this list is applied; 0 is applied right after each cat's start-up,
    // before its tick-0 line is printed.
    uint64_t tick;
    // Zero for "none", which hands set_pet_floors an empty list.
    int count;
    floor_segment segments[max_change_segments];
};

// main zeroes this and then sets the screen and tick defaults, so an absent option reads as 0 or
// null.
struct sim_options {
    int has_seed;
    uint32_t seed;
    int32_t width, height;
    int32_t margins[4];  // top, left, bottom, right, as on the command line
    uint64_t ticks;
    int32_t cats;       // 0: no --cats, one cat and no numbers
    const char *pack;   // --pack's folder, or none
    // When set, main runs only this command and ignores the other options.
    const char *check_pack;
    const char *export_pack;
    // Number of --floors given; change_floors applies them in this order.
    int change_count;
    floor_change changes[max_floor_changes];
};

// A whole number with an optional minus sign, up to stop.
static int read_signed(const char *text, char stop, int32_t *value, const char **end)
{
    // The allowed magnitude depends on the sign, so "-2147483648" reaches INT32_MIN, while
    // "2147483648" is rejected.
    int negative = *text == '-';
    uint64_t magnitude = 0;
    if (!read_decimal(text + negative, stop, negative ? 2147483648u : INT32_MAX, &magnitude, end))
        return 0;
    *value = (int32_t)(negative ? -(int64_t)magnitude : (int64_t)magnitude);
    return 1;
}

// [TICK:]LEFT..RIGHT@Y[#WINDOW],... or [TICK:]none.
static int parse_floors(const char *text, floor_change *change)
{
    const char *end = 0;
    uint64_t number = 0;
    change->tick = 0;
    change->count = 0;
    // Only the first colon counts, and the text before it must be a whole number or the list is
    // rejected.
    const char *colon = strchr(text, ':');
    if (colon) {
        if (!read_decimal(text, ':', UINT64_MAX, &number, &end))
            return 0;
        change->tick = number;
        text = colon + 1;
    }
    if (strcmp(text, "none") == 0)
        return 1;
    // Each segment's left edge, kept for the pass that gives every segment its window's left edge.
    int32_t lefts[max_change_segments];
    for (;;) {
        if (change->count == max_change_segments)
            return 0;
        floor_segment *segment = &change->segments[change->count];
        // For "10..200@300", left is read up to the first '.', the second '.' must follow it, and
        // right is read up to '@'; 5..5 is allowed, but 9..5 is not.
        if (!read_signed(text, '.', &segment->left, &end) || end[1] != '.' ||
            !read_signed(end + 2, '@', &segment->right, &end) || segment->right < segment->left)
            return 0;
        const char *y_text = end + 1;
        // Y runs to the first '#' or ',', or to the end of the text.
        const char *stop = y_text + strcspn(y_text, "#,");
        if (!read_signed(y_text, *stop, &segment->y, &end))
            return 0;
        // The default number is the segment's 1-based place, so the third segment is window 3.
        segment->window = (uint64_t)change->count + 1;
        if (*stop == '#') {
            // The number runs to the next comma or the end of the text and must be 1 to
            // 4294967295; the scan then continues from where the number stopped.
            if (!read_decimal(stop + 1, stop[1 + strcspn(stop + 1, ",")], UINT32_MAX, &number, &end) ||
                number == 0)
                return 0;
            segment->window = number;
            stop = end;
        }
        lefts[change->count] = segment->left;
        change->count++;
        if (*stop == '\0')
            break;
        text = stop + 1;
    }
    // A window's left edge: the leftmost of its segments.
    for (int i = 0; i < change->count; i++) {
        int32_t left = lefts[i];
        for (int j = 0; j < change->count; j++)
            if (change->segments[j].window == change->segments[i].window && lefts[j] < left)
                left = lefts[j];
        change->segments[i].window_left = left;
    }
    return 1;
}

// Returns exit_usage so that callers can pass it straight back.
static int usage_error(const char *what, const char *value)
{
    if (value)
        fprintf(stderr, "moony-paws-sim: %s: '%s' (see --help)\n", what, value);
    else
        fprintf(stderr, "moony-paws-sim: %s (see --help)\n", what);
    return exit_usage;
}

// Options are read left to right: each repeated option overrides the one before, except --floors,
// which adds another change.
static int parse_options(int argc, char **argv, sim_options *options)
{
    for (int i = 1; i < argc; i++) {
        const char *name = argv[i];
        // --help ends the program at once with code 0, whatever else is on the line.
        if (strcmp(name, "--help") == 0 || strcmp(name, "-h") == 0) {
            fputs(usage_text, stdout);
            exit(exit_ok);
        }
        int known = strcmp(name, "--seed") == 0 || strcmp(name, "--screen") == 0 ||
                    strcmp(name, "--margins") == 0 || strcmp(name, "--ticks") == 0 ||
                    strcmp(name, "--floors") == 0 || strcmp(name, "--cats") == 0 ||
                    strcmp(name, "--pack") == 0 || strcmp(name, "--check-pack") == 0 ||
                    strcmp(name, "--export-pack") == 0;
        if (!known)
            return usage_error("unknown option", name);
        // Every option except --help takes exactly one value.
        if (i + 1 >= argc)
            return usage_error("missing value for", name);
        // The value is consumed whatever it looks like, so in "--seed --ticks" the "--ticks" is
        // read as the seed and rejected.
        const char *value = argv[++i];
        const char *end = 0;
        uint64_t a = 0, b = 0;
        if (strcmp(name, "--seed") == 0) {
            if (!parse_seed(value, &options->seed))
                return usage_error("--seed needs a number from 0 to 4294967295", value);
            options->has_seed = 1;
        } else if (strcmp(name, "--floors") == 0) {
            if (options->change_count == max_floor_changes)
                return usage_error("--floors given more than 64 times", value);
            if (!parse_floors(value, &options->changes[options->change_count]))
                return usage_error("--floors needs [TICK:]LEFT..RIGHT@Y[#WINDOW],... (at most 64) or [TICK:]none", value);
            options->change_count++;
        } else if (strcmp(name, "--pack") == 0) {
            options->pack = value;
        } else if (strcmp(name, "--check-pack") == 0) {
            options->check_pack = value;
        } else if (strcmp(name, "--export-pack") == 0) {
            options->export_pack = value;
        } else if (strcmp(name, "--cats") == 0) {
            // max_cats is the upper bound; 0 is refused here, so options.cats stays 0 only when
            // --cats is absent.
            if (!read_decimal(value, '\0', max_cats, &a, &end) || a < 1)
                return usage_error("--cats needs a number from 1 to 16", value);
            options->cats = (int32_t)a;
        } else if (strcmp(name, "--ticks") == 0) {
            if (!read_decimal(value, '\0', UINT64_MAX, &a, &end))
                return usage_error("--ticks needs a whole number of 0 or more", value);
            options->ticks = a;
        } else if (strcmp(name, "--screen") == 0) {
            if (!read_decimal(value, 'x', INT32_MAX, &a, &end) ||
                !read_decimal(end + 1, '\0', INT32_MAX, &b, &end))
                return usage_error("--screen needs WIDTHxHEIGHT in pixels", value);
            // Checked against the built-in cell size even when --pack is given.
            if (a < frame_cell_size || b < frame_cell_size)
                return usage_error("--screen must be at least 42x42, the size of the pet", value);
            options->width = (int32_t)a;
            options->height = (int32_t)b;
        } else {
            // The remaining option, --margins: four unsigned numbers, the first three ended by
            // commas and the last by the end of the text, so negative margins cannot be given.
            const char *p = value;
            for (int k = 0; k < 4; k++) {
                if (!read_decimal(p, k < 3 ? ',' : '\0', INT32_MAX, &a, &end))
                    return usage_error("--margins needs four numbers of 0 or more: TOP,LEFT,BOTTOM,RIGHT", value);
                options->margins[k] = (int32_t)a;
                // Steps past the comma that ended this number.
                p = end + 1;
            }
        }
    }
    return exit_ok;
}

// Line output without printf: a billion lines must not be slowed by format parsing.
static char out_buffer[1 << 20];
static size_t out_used;

static void flush_output(void)
{
    fwrite(out_buffer, 1, out_used, stdout);
    out_used = 0;
}

static char *put_number(char *p, int64_t value)
{
    char digits[24];
    int n = 0;
    // The negation is done in unsigned arithmetic, so INT64_MIN yields 9223372036854775808 without
    // overflow.
    uint64_t magnitude = value < 0 ? (uint64_t)0 - (uint64_t)value : (uint64_t)value;
    // do/while, so that zero still writes one digit.
    do {
        digits[n++] = (char)('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0)
        *p++ = '-';
    while (n)
        *p++ = digits[--n];
    return p;
}

// One line of a pet's state; number is the cat's with --cats, or -1 for none.
static void put_state(const pet_state_record *pet, int32_t number, uint64_t tick)
{
    if (sizeof out_buffer - out_used < 256)
        flush_output();
    char *p = out_buffer + out_used;
    if (number >= 0) {
        p = put_number(p, number);
        *p++ = ' ';
    }
    // current_action is stored 0-based; the line shows it 1-based, as the usage text promises.
    const int64_t fields[8] = {(int64_t)tick, pet->current_action + 1, pet->frame_index,
                               pet->facing, pet->x, pet->y, pet->draw_image, pet->draw_mirrored};
    for (int k = 0; k < 8; k++) {
        p = put_number(p, fields[k]);
        *p++ = k < 7 ? ' ' : '\n';
    }
    out_used = (size_t)(p - out_buffer);
}

// The floors given for a tick, in the order given.
static void change_floors(const sim_options *options, pet_state_record *pet, uint64_t tick)
{
    // Every list given for this tick is applied, one after the other in command-line order.
    for (int i = 0; i < options->change_count; i++)
        if (options->changes[i].tick == tick)
            set_pet_floors(pet, options->changes[i].segments, options->changes[i].count);
}

int main(int argc, char **argv)
{
    // Static keeps the options, with 64 changes of 64 segments each, off the stack.
    static sim_options options;
    memset(&options, 0, sizeof options);
    options.width = 1024;
    options.height = 768;
    options.ticks = 100;
    int parsed = parse_options(argc, argv, &options);
    if (parsed != exit_ok)
        return parsed;
    // Export is checked before check-pack, and both return before any cat is made.
    if (options.export_pack)
        return export_pack_command(options.export_pack, "moony-paws-sim");
    if (options.check_pack)
        return check_pack_command(options.check_pack);
    // Filled only when --pack is given; otherwise a null pack is passed to pet_start_pack.
    static pet_pack pack;
    if (options.pack && !load_pack_folder(options.pack, &pack, stderr, 0, "moony-paws-sim"))
        return exit_start_failed;

    set_default_settings(&current_settings);
    current_settings.top_margin = options.margins[0];
    current_settings.left_margin = options.margins[1];
    current_settings.bottom_margin = options.margins[2];
    current_settings.right_margin = options.margins[3];
    // Margins are checked against the screen only here, after parsing, so a bad combination is
    // reported with the values as they were read.
    if (!margins_fit(options.width, options.height, current_settings.top_margin,
                     current_settings.left_margin, current_settings.bottom_margin,
                     current_settings.right_margin)) {
        char margins[64];
        snprintf(margins, sizeof margins, "%d,%d,%d,%d", options.margins[0], options.margins[1],
                 options.margins[2], options.margins[3]);
        return usage_error("--margins leave no room for the 42x42 pet on this screen", margins);
    }
    // Any --floors turns window walking on, even a lone "none".
    current_settings.walk_on_windows = options.change_count > 0;
    // The saved copy matches the run's settings, so both copies hold the run's values.
    saved_settings = current_settings;

    if (options.has_seed)
        random_use_fixed_seed(options.seed);
    screen_rect screen = {0, 0, options.width, options.height};
    screen_margins margins = {options.margins[0], options.margins[1], options.margins[2],
                              options.margins[3]};
    pet_world world;
    int32_t side = frame_cell_size;
    // A pack's world uses the larger side of its cell; the built-in cat uses the 42-pixel cell.
    if (options.pack)
        side = pack.cell_width > pack.cell_height ? pack.cell_width : pack.cell_height;
    make_world(&screen, &margins, 1, side, &world);
    // Each cat starts as the one cat of its seed would, its floors before its first tick.
    int32_t count = options.cats > 0 ? options.cats : 1;
    pet_state_record *pets[max_cats];
    for (int32_t k = 0; k < count; k++) {
        // Each cat is started with its index k, one after another in the same world.
        pets[k] = pet_start_pack(&world, &current_settings, k, options.pack ? &pack : 0);
        if (!pets[k])
            return exit_start_failed;
        change_floors(&options, pets[k], 0);
    }

    // Lines are numbered whenever --cats was given, even as --cats 1.
    int32_t numbered = options.cats > 0;
    for (int32_t k = 0; k < count; k++)
        put_state(pets[k], numbered ? k : -1, 0);
    // Cats take turns within each tick: cat 0 gets its floor changes, ticks and prints, then cat
    // 1; --ticks 0 prints only the start-up lines.
    for (uint64_t tick = 1; tick <= options.ticks; tick++) {
        for (int32_t k = 0; k < count; k++) {
            // Skips scanning the change list when no --floors was given.
            if (options.change_count > 0)
                change_floors(&options, pets[k], tick);
            pet_tick(pets[k]);
            put_state(pets[k], numbered ? k : -1, tick);
        }
    }
    // Writes out the lines still in the buffer before the states are freed.
    flush_output();
    for (int32_t k = 0; k < count; k++)
        free_pet_state(pets[k]);
    // A failed final flush of standard output exits with 1.
    return fflush(stdout) == 0 ? exit_ok : exit_start_failed;
}
