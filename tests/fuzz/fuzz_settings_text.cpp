// The settings file's reader and merge-writer under the fuzzer: any bytes as a file. Each key
// read_settings_text gives must be what profile_int gives for it, and the file with every
// key merged in must read back as exactly the values written, whatever else it holds. Any
// difference, or a sanitizer's report, aborts the run.
//
// Input: one little-endian int32 value for each key of the settings table, in its order,
// then the file's bytes; shorter inputs are all file, written over with the defaults.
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

static void check_read(const char *bytes, size_t length, const Settings *read, const char *what)
{
    for (int k = 0; k < settings_key_count; k++) {
        const settings_key &key = settings_keys[k];
        int32_t alone = profile_int(bytes, length, "Setup", key.name, key.default_value);
        if (alone != read->*key.field)
            fail(what, key.name, alone, read->*key.field);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Settings values;
    set_default_settings(&values);
    size_t value_bytes = (size_t)settings_key_count * 4;
    if (size >= value_bytes) {
        for (int k = 0; k < settings_key_count; k++) {
            uint32_t v = (uint32_t)data[4 * k] | (uint32_t)data[4 * k + 1] << 8 |
                         (uint32_t)data[4 * k + 2] << 16 | (uint32_t)data[4 * k + 3] << 24;
            values.*settings_keys[k].field = (int32_t)v;
        }
        data += value_bytes;
        size -= value_bytes;
    }
    const char *file = (const char *)data;

    Settings read;
    set_default_settings(&read);
    read_settings_text(file, size, &read);
    check_read(file, size, &read, "read");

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
    block_free(merged);
    return 0;
}
