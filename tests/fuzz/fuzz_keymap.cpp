// The Wayland program's keymap reader under the fuzzer: any bytes as the compositor's keymap
// text, in a heap block of exactly their length. The letters' keys must not depend on what
// lies past the text (the same text with a NUL after it reads alike), the sections count as
// found only when both keywords are in it, and every key found is an evdev code of a
// keycode the text could name. Any difference, or a sanitizer's report, aborts the run.
//
// Input: the keymap's text.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "wayland/keymap.h"

static const char letters[] = "coaeqz";
enum { letter_count = sizeof letters - 1 };

static void fail(const char *what)
{
    fprintf(stderr, "fuzz_keymap: %s\n", what);
    abort();
}

static int holds(const char *text, size_t length, const char *word)
{
    size_t n = strlen(word);
    for (size_t i = 0; i + n <= length; i++)
        if (memcmp(text + i, word, n) == 0)
            return 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    char *text = (char *)malloc(size ? size : 1);
    char *ended = (char *)malloc(size + 1);
    if (!text || !ended)
        return 0;
    memcpy(text, data, size);
    memcpy(ended, data, size);
    ended[size] = 0;

    uint32_t codes[letter_count], again[letter_count];
    int found = keymap_letter_keys(text, size, letters, letter_count, codes);
    int found_again = keymap_letter_keys(ended, size, letters, letter_count, again);
    if (found != found_again || memcmp(codes, again, sizeof codes) != 0)
        fail("the text read differently with a NUL after it");
    if (found && !(holds(text, size, "xkb_keycodes") && holds(text, size, "xkb_symbols")))
        fail("sections found that the text does not hold");
    for (int i = 0; i < letter_count; i++)
        if (codes[i] > 0xffff || (!found && codes[i] != 0))
            fail("a key that no keycode of the text can be");
    free(text);
    free(ended);
    return 0;
}
