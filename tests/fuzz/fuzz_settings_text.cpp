// The settings file's reader and merge-writer under the fuzzer: any bytes as a file. Each key
// read_settings_text gives must be what profile_int or profile_string gives for it, a text
// read into a field of any size (on the heap, exactly that size) must be the whole value's
// start, and the file with every key merged in must read back as exactly the values
// written (a text value up to its first line end; in a UTF-16 file, stable once written),
// whatever else it holds. Any difference, or a sanitizer's report, aborts the run.
//
// Input: one little-endian int32 value for each key of the settings table, in its order,
// then for each text key a little-endian 16-bit length and that many bytes of its value,
// then one byte for a field's size, then the file's bytes; shorter inputs are all file,
// written over with the defaults.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "behaviour/allocation.h"
#include "behaviour/platform.h"
#include "behaviour/settings_text.h"
#include "behaviour/settings_values.h"

void platform_message(const char *, int) {}

static void fail(const char *what, const char *key, int32_t expected, int32_t got)
{
    fprintf(stderr, "fuzz_settings_text: %s: %s expected %d, got %d\n", what, key, (int)expected,
            (int)got);
    abort();
}

static void fail_text(const char *what, const char *key, const char *expected, const char *got)
{
    fprintf(stderr, "fuzz_settings_text: %s: %s expected [%s], got [%s]\n", what, key, expected, got);
    abort();
}

static void check_read(const char *bytes, size_t length, const Settings *read, const char *what)
{
    for (int k = 0; k < settings_key_count; k++) {
        const settings_key &key = settings_keys[k];
        int32_t alone = profile_int(bytes, length, "Setup", key.name, key.default_value);
        if (alone != read->*key.field)
            fail(what, key.name, alone, read->*key.field);
    }
    static char alone[pet_list_size];
    for (int k = 0; k < settings_text_key_count; k++) {
        const settings_text_key &key = settings_text_keys[k];
        // A key the file lacks keeps its default, as read_settings_text leaves it.
        snprintf(alone, sizeof alone, "%s", key.default_value);
        profile_string(bytes, length, "Setup", key.name, alone, sizeof alone);
        if (strcmp(alone, read->*key.field) != 0)
            fail_text(what, key.name, alone, read->*key.field);
    }
}

// A text value read into a field of size bytes, allocated to exactly that: the start of the
// whole value, no longer than the field allows.
static void check_field_of_size(const char *bytes, size_t length, const Settings *read, size_t size)
{
    for (int k = 0; k < settings_text_key_count; k++) {
        const settings_text_key &key = settings_text_keys[k];
        char *field = (char *)malloc(size);
        int found = profile_string(bytes, length, "Setup", key.name, field, size);
        if (found) {
            size_t got = strlen(field);
            if (got > size - 1 || strncmp(field, read->*key.field, got) != 0)
                fail_text("a field of a smaller size", key.name, read->*key.field, field);
        }
        free(field);
    }
}

static uint32_t little_endian(const uint8_t *data, int bytes)
{
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; i--)
        value = value << 8 | data[i];
    return value;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Settings values;
    set_default_settings(&values);
    size_t field_size = 1;
    size_t value_bytes = (size_t)settings_key_count * 4;
    if (size >= value_bytes) {
        const uint8_t *at = data;
        size_t left = size - value_bytes;
        for (int k = 0; k < settings_key_count; k++)
            values.*settings_keys[k].field = (int32_t)little_endian(at + 4 * k, 4);
        at += value_bytes;
        int whole = 1;
        for (int k = 0; k < settings_text_key_count && whole; k++) {
            whole = left >= 2;
            if (!whole)
                break;
            size_t length = little_endian(at, 2);
            char *field = values.*settings_text_keys[k].field;
            size_t room = sizeof(values.*settings_text_keys[k].field) - 1;
            at += 2;
            left -= 2;
            whole = length <= left;
            if (!whole)
                break;
            size_t kept = length < room ? length : room;
            memcpy(field, at, kept);
            field[kept] = 0;
            at += length;
            left -= length;
        }
        if (whole && left >= 1) {
            field_size = 1 + at[0];
            data = at + 1;
            size = left - 1;
        } else {
            set_default_settings(&values);
        }
    }
    const char *file = (const char *)data;

    Settings read;
    set_default_settings(&read);
    read_settings_text(file, size, &read);
    check_read(file, size, &read, "read");
    check_field_of_size(file, size, &read, field_size);

    char *merged = 0;
    size_t merged_length = 0;
    if (!merge_settings_text(file, size, &values, size % 2 ? "\r\n" : "\n", &merged, &merged_length))
        return 0;
    Settings back;
    set_default_settings(&back);
    read_settings_text(merged, merged_length, &back);
    for (int k = 0; k < settings_key_count; k++) {
        const settings_key &key = settings_keys[k];
        if (back.*key.field != values.*key.field)
            fail("merged and read back", key.name, values.*key.field, back.*key.field);
    }
    // A file of bytes keeps a text value byte for byte; a UTF-16 file keeps what it took
    // (a byte of no character became U+FFFD) when written again.
    int utf16 = size >= 2 && (((uint8_t)file[0] == 0xff && (uint8_t)file[1] == 0xfe) ||
                              ((uint8_t)file[0] == 0xfe && (uint8_t)file[1] == 0xff));
    Settings again = back;
    char *merged_again = 0;
    size_t merged_again_length = 0;
    if (utf16 && !merge_settings_text(merged, merged_length, &again, "\n", &merged_again,
                                      &merged_again_length)) {
        block_free(merged);
        return 0;
    }
    if (utf16) {
        set_default_settings(&again);
        read_settings_text(merged_again, merged_again_length, &again);
    }
    for (int k = 0; k < settings_text_key_count; k++) {
        const settings_text_key &key = settings_text_keys[k];
        static char written[pet_list_size];
        const char *value = values.*key.field;
        size_t length = strcspn(value, "\r\n");
        memcpy(written, value, length);
        written[length] = 0;
        if (!utf16 && strcmp(written, back.*key.field) != 0)
            fail_text("merged and read back", key.name, written, back.*key.field);
        if (utf16 && strcmp(back.*key.field, again.*key.field) != 0)
            fail_text("merged twice and read back", key.name, back.*key.field, again.*key.field);
    }
    block_free(merged_again);
    block_free(merged);
    return 0;
}
