// Reading and checking a pet pack from its three files' bytes, and writing the built-in cat
// as one. The checks run in the order a user would fix them: the files, pet.ini, the
// script's text, the sheet, then the script through the loader and its checks as a pet
// would start from it.
#include "behaviour/pack.h"

#include <stdio.h>
#include <string.h>

#include "behaviour/allocation.h"
#include "behaviour/cells.h"
#include "behaviour/checks.h"
#include "behaviour/floors.h"
#include "behaviour/loader.h"
#include "behaviour/pet_state.h"
#include "behaviour/script_message.h"
#include "behaviour/settings_values.h"
#include "behaviour/text.h"

static const char ini_file[] = "pet.ini";
static const char sheet_file[] = "sheet.png";

// The [Pet] keys that hold numbers, their limits, and where each goes.
struct number_key {
    const char *name;
    int32_t low, high;
    int32_t pet_pack::*field;
};
// The code relies on this table's order by index. lines[0] and lines[1] are the required cell
// sizes, lines[2] is Cells for check_sheet, and lines[3] to lines[5] tell check_paws which Paws
// keys were given.
static const number_key number_keys[] = {
    {"Cell Width", pack_min_cell, pack_max_cell, &pet_pack::cell_width},
    {"Cell Height", pack_min_cell, pack_max_cell, &pet_pack::cell_height},
    {"Cells", 1, pack_max_cells, &pet_pack::cells},
    {"Paws Row", 1, pack_max_cell, &pet_pack::paws_row},
    {"Paws Left", 0, pack_max_cell - 1, &pet_pack::paws_left},
    {"Paws Right", 0, pack_max_cell - 1, &pet_pack::paws_right},
};
enum { number_key_count = sizeof number_keys / sizeof number_keys[0] };

// A longer value is cut to pack_text_size - 1 characters rather than refused.
static void copy_field(char *field, const char *value)
{
    snprintf(field, pack_text_size, "%s", value);
}

// pet.ini's [Pet] section into pack; unknown keys and other sections are passed over.
// Numbers not given are 0 here; lines[k] keeps the line of number key k for later checks.
static void read_pet_ini(const pack_file *file, pet_pack *pack, int32_t *lines, pack_messages *messages)
{
    // A terminated copy lets the lines be split and trimmed in place without touching file->data.
    char *text = (char *)block_alloc(file->size + 1);
    if (!text) {
        add_pack_error(messages, ini_file, 0, "out of memory");
        return;
    }
    memcpy(text, file->data, file->size);
    text[file->size] = 0;
    // An embedded NUL would end the copied text early and drop every line after it, so the whole
    // file is refused.
    if (memchr(file->data, 0, file->size)) {
        add_pack_error(messages, ini_file, 0, "a NUL byte in the text");
        block_free(text);
        return;
    }
    int in_pet = 0, seen_pet = 0, seen_name = 0;
    int32_t line_number = 0;
    for (char *line = text, *next; line; line = next) {
        line_number++;
        next = strchr(line, '\n');
        if (next)
            *next++ = 0;
        char *content = trim_spaces(line);
        if (!content[0] || content[0] == ';' || content[0] == '#')
            continue;
        // A header that does not end in ']', or that names another section, turns in_pet off, so
        // keys are ignored until the next [Pet].
        if (content[0] == '[') {
            size_t length = strlen(content);
            in_pet = length >= 2 && content[length - 1] == ']';
            if (in_pet) {
                content[length - 1] = 0;
                in_pet = same_words(trim_spaces(content + 1), "Pet");
            }
            seen_pet |= in_pet;
            continue;
        }
        if (!in_pet)
            continue;
        char *equals = strchr(content, '=');
        if (!equals)
            continue;
        *equals = 0;
        const char *key = trim_spaces(content);
        const char *value = trim_spaces(equals + 1);
        if (same_words(key, "Name")) {
            copy_field(pack->name, value);
            // The last Name line decides: an empty value there leaves seen_name 0 even after a
            // filled one.
            seen_name = value[0] != 0;
        } else if (same_words(key, "Author")) {
            copy_field(pack->author, value);
        } else if (same_words(key, "License")) {
            copy_field(pack->license, value);
        }
        // Every key line is also matched against the number keys; with a repeated key, the last
        // valid value wins.
        for (int k = 0; k < number_key_count; k++) {
            if (!same_words(key, number_keys[k].name))
                continue;
            uint64_t number = 0;
            const char *end = 0;
            // The line is recorded before its value is checked, so an invalid value still counts
            // as given and check_paws does not replace it with a default.
            lines[k] = line_number;
            // read_decimal is given the key's high as its limit, and the low bound is checked
            // here; for Cells, 0 is refused by its low of 1.
            if (!read_decimal(value, '\0', (uint64_t)number_keys[k].high, &number, &end) ||
                (int64_t)number < number_keys[k].low) {
                add_pack_error(messages, ini_file, line_number,
                               "%s must be a whole number from %d to %d (it is '%.20s')",
                               number_keys[k].name, (int)number_keys[k].low,
                               (int)number_keys[k].high, value);
                continue;
            }
            pack->*number_keys[k].field = (int32_t)number;
        }
    }
    block_free(text);
    // Without a [Pet] section the missing-key checks are skipped, and this one message stands for
    // them.
    if (!seen_pet) {
        add_pack_error(messages, ini_file, 0, "no [Pet] section");
        return;
    }
    if (!seen_name)
        add_pack_error(messages, ini_file, 0, "no Name");
    // Only the first two keys, Cell Width and Cell Height, are required; Cells and the Paws keys
    // take defaults from the sheet and the cell size.
    for (int k = 0; k < 2; k++)
        if (!lines[k])
            add_pack_error(messages, ini_file, 0, "no %s", number_keys[k].name);
}

// The sheet against the cells pet.ini gives.
static void check_sheet(pet_pack *pack, const int32_t *lines, pack_messages *messages)
{
    // This runs only when both cell sizes are positive, so the remainders are defined. A 256 by
    // 128 sheet of 64-pixel cells gives 4 columns and 8 slots.
    int32_t width = pack->sheet.width, height = pack->sheet.height;
    if (width % pack->cell_width != 0 || height % pack->cell_height != 0) {
        add_pack_error(messages, sheet_file, 0,
                       "%d by %d pixels is not whole cells of %d by %d (pet.ini's Cell Width and "
                       "Cell Height)",
                       (int)width, (int)height, (int)pack->cell_width, (int)pack->cell_height);
        return;
    }
    pack->columns = width / pack->cell_width;
    int64_t slots = (int64_t)pack->columns * (height / pack->cell_height);
    if (slots > pack_max_cells) {
        add_pack_error(messages, sheet_file, 0, "%lld cells, more than 1024", (long long)slots);
        return;
    }
    // Leaving out Cells takes every slot. Fewer cells than slots is accepted; more is an error on
    // the Cells line.
    if (pack->cells == 0)
        pack->cells = (int32_t)slots;
    else if (pack->cells > slots)
        add_pack_error(messages, ini_file, lines[2], "Cells is %d, but the sheet holds %lld",
                       (int)pack->cells, (long long)slots);
}

static void check_paws(pet_pack *pack, const int32_t *lines, pack_messages *messages)
{
    // Defaults for keys not given: with 32-pixel cells, Paws Row is 31, Paws Left is 8 and Paws
    // Right is 23.
    if (!lines[3])
        pack->paws_row = pack->cell_height - 1;
    if (!lines[4])
        pack->paws_left = pack->cell_width / 4;
    if (!lines[5])
        pack->paws_right = pack->cell_width - 1 - pack->cell_width / 4;
    // Paws Row may equal the cell height; only a larger value fails.
    if (pack->paws_row > pack->cell_height)
        add_pack_error(messages, ini_file, lines[3], "Paws Row %d is below the cell's %d rows",
                       (int)pack->paws_row, (int)pack->cell_height);
    if (pack->paws_right >= pack->cell_width || pack->paws_left > pack->paws_right)
        add_pack_error(messages, ini_file, lines[5] ? lines[5] : lines[4],
                       "Paws Left %d to Paws Right %d is not inside the cell's %d columns",
                       (int)pack->paws_left, (int)pack->paws_right, (int)pack->cell_width);
}

// Context for the script message sink: the pack whose script lines are looked up, and the list
// that messages go to.
struct loader_check {
    const pet_pack *pack;
    pack_messages *messages;
};

// A loader or check message of the script, with the line of the action or sequence it is
// about: "** ERROR : text" an error, "** text" a warning.
static void take_script_message(const char *text, void *context)
{
    loader_check *check = (loader_check *)context;
    // The failed column from the last load_actions helps find the script line a message is about.
    int32_t line = pack_script_line_of(&check->pack->script, text, loader_failed_column());
    // 11 is the length of the error prefix; a warning loses its leading '** ' when it has one.
    if (strncmp(text, "** ERROR : ", 11) == 0)
        add_pack_error(check->messages, "script.txt", line, "%s", text + 11);
    else
        add_pack_warning(check->messages, "script.txt", line, "%s", strncmp(text, "** ", 3) ? text : text + 3);
}

// The script as a pet starts from it: 1 when it loads.
static int check_by_loading(const pet_pack *pack, pack_messages *messages)
{
    // A fixed 1024 by 768 screen without margins, with the world scaled to the larger cell side,
    // so the check uses the same screen whatever display it runs on.
    screen_rect screen = {0, 0, 1024, 768};
    screen_margins none = {0, 0, 0, 0};
    pet_world world;
    int32_t side = pack->cell_width > pack->cell_height ? pack->cell_width : pack->cell_height;
    make_world(&screen, &none, 1, side, &world);
    Settings settings;
    set_default_settings(&settings);
    loader_check check = {pack, messages};
    // The sink is set before the pet starts so loader messages reach this pack's list. It is
    // cleared before returning because check lives in this stack frame.
    set_script_message_sink(take_script_message, &check);
    pet_state_record *pet = pet_start_pack(&world, &settings, 0, pack);
    if (pet)
        check_script_warnings(pet);  // a pet of a pack shows none of its own
    set_script_message_sink(0, 0);
    free_pet_state(pet);
    return pet != 0;
}

// One message per file, the first that applies: refused with the reader's reason, missing, or over
// its size limit.
static int file_present(const pack_file *file, const char *name, size_t limit, const char *limit_text,
                        pack_messages *messages)
{
    if (file->refused) {
        add_pack_error(messages, name, 0, "%s", file->refused);
        return 0;
    }
    if (file->missing || !file->data) {
        add_pack_error(messages, name, 0, "missing");
        return 0;
    }
    if (file->too_large || file->size > limit) {
        add_pack_error(messages, name, 0, "larger than %s", limit_text);
        return 0;
    }
    return 1;
}

void free_pet_pack(pet_pack *pack)
{
    free_pack_script(&pack->script);
    free_png_image(&pack->sheet);
}

int read_pet_pack(const pack_files *files, pet_pack *pack, pack_messages *messages)
{
    // Zeroing first makes every number key not given read 0, which check_sheet and the defaults
    // rely on.
    memset(pack, 0, sizeof *pack);
    // Errors are counted from here, so messages the caller already holds do not fail this pack.
    int32_t errors_before = messages->errors;
    int32_t lines[number_key_count] = {0, 0, 0, 0, 0, 0};
    // All three files are checked before any is parsed, so each missing or oversized file is
    // reported in the same pass.
    int have_ini = file_present(&files->ini, ini_file, pack_ini_max_bytes, "64 KB", messages);
    int have_script = file_present(&files->script, "script.txt", pack_script_max_bytes, "1 MB", messages);
    int have_sheet = file_present(&files->sheet, sheet_file, pack_sheet_max_bytes, "64 MB", messages);
    if (have_ini)
        read_pet_ini(&files->ini, pack, lines, messages);
    if (have_script)
        parse_pack_script(files->script.data, files->script.size, &pack->script, messages);
    // The sheet is still decoded without usable cell sizes so its own errors are reported; only
    // the cell checks wait for the sizes.
    int cells_known = have_ini && pack->cell_width > 0 && pack->cell_height > 0;
    if (have_sheet) {
        const char *reason = 0;
        if (!read_png_rgba((const uint8_t *)files->sheet.data, files->sheet.size, &pack->sheet, &reason))
            add_pack_error(messages, sheet_file, 0, "%s", reason);
        else if (cells_known)
            check_sheet(pack, lines, messages);
    }
    if (cells_known)
        check_paws(pack, lines, messages);
    // The script is loaded only when nothing else failed. The generic message is added only when
    // loading failed without reporting an error through the sink.
    if (messages->errors == errors_before && !check_by_loading(pack, messages) &&
        messages->errors == errors_before)
        add_pack_error(messages, "script.txt", 0, "it does not load");
    // Any new error frees what was read and returns 0, so a pack is returned only when whole.
    if (messages->errors != errors_before) {
        free_pet_pack(pack);
        return 0;
    }
    return 1;
}

// Accepts 1 to 64 bytes other than '.', with no '..' anywhere and no control character, slash,
// backslash or colon: 'my cat' passes, while 'a..b' and 'x/y' fail.
int pack_name_valid(const char *name)
{
    size_t length = strlen(name);
    if (length == 0 || length > 64 || strcmp(name, ".") == 0 || strstr(name, ".."))
        return 0;
    for (size_t i = 0; i < length; i++) {
        unsigned char c = (unsigned char)name[i];
        if (c < 32 || c == 127 || c == '/' || c == '\\' || c == ':')
            return 0;
    }
    return 1;
}

// Reads only pet.ini for its Name and discards the messages, so a file with other errors still
// yields its name. The result is 1 only for a non-empty Name.
int pack_display_name(const pack_file *ini, char *name, int32_t size)
{
    if (size <= 0)
        return 0;
    name[0] = 0;
    if (!ini->data || ini->too_large || ini->refused)
        return 0;
    pet_pack *pack = (pet_pack *)block_alloc(sizeof(pet_pack));
    pack_messages *messages = (pack_messages *)block_alloc(sizeof(pack_messages));
    int found = 0;
    if (pack && messages) {
        memset(pack, 0, sizeof *pack);
        clear_pack_messages(messages);
        int32_t lines[number_key_count] = {0, 0, 0, 0, 0, 0};
        read_pet_ini(ini, pack, lines, messages);
        found = pack->name[0] != 0;
        snprintf(name, (size_t)size, "%s", pack->name);
    }
    block_free(pack);
    block_free(messages);
    return found;
}

void free_written_pack(written_pack *out)
{
    block_free(out->ini);
    block_free(out->script);
    block_free(out->sheet);
    memset(out, 0, sizeof *out);
}

int write_builtin_pack(const uint8_t *rgba, int32_t width, int32_t height, written_pack *out)
{
    memset(out, 0, sizeof *out);
    char ini[512];
    int length = snprintf(ini, sizeof ini,
                          "; The built-in cat of Moony Paws as a pack: a pet is data. See pet-packs.md.\n"
                          "[Pet]\nName=Moony\nAuthor=The Moony Paws developers\nLicense=MIT\n"
                          "Cell Width=%d\nCell Height=%d\nCells=%d\nPaws Row=%d\nPaws Left=%d\n"
                          "Paws Right=%d\n",
                          frame_cell_size, frame_cell_size, sheet_image_count, feet_height,
                          feet_left, feet_right);
    out->ini = (char *)block_alloc((size_t)length + 1);
    if (out->ini) {
        memcpy(out->ini, ini, (size_t)length + 1);
        out->ini_size = (size_t)length;
    }
    out->script = write_pack_script(&builtin_script,
                                    "# The built-in cat's behaviour: one section an action, the About\n"
                                    "# film's sequences last. Every key is a column of the script.\n",
                                    &out->script_size);
    out->sheet = write_png_rgba(rgba, width, height, &out->sheet_size);
    // If any one of the three fails, the others are freed and out is left zeroed.
    if (!out->ini || !out->script || !out->sheet) {
        free_written_pack(out);
        return 0;
    }
    return 1;
}
