// Reading the command line: only "--seed N", N from 0 to 4294967295 in decimal digits.
#include "x11/command_line.h"

#include <stdio.h>
#include <string.h>

// Reads decimal digits only, with no sign or spaces, and leaves *seed untouched on failure; for
// "4294967296" the last digit lifts value past UINT32_MAX and it returns 0.
static int read_seed(const char *text, uint32_t *seed)
{
    uint64_t value = 0;
    const char *p = text;
    for (; *p >= '0' && *p <= '9'; p++) {
        value = value * 10 + (uint64_t)(*p - '0');
        // Checking after every digit keeps value under 4294967296 before each multiply, so the
        // 64-bit sum cannot overflow.
        if (value > UINT32_MAX)
            return 0;
    }
    // Empty text, or a trailing non-digit as in "12x", fails.
    if (p == text || *p)
        return 0;
    *seed = (uint32_t)value;
    return 1;
}

const char *program_name(const char *argv0)
{
    if (!argv0 || !*argv0)
        return "moony-paws";
    const char *slash = strrchr(argv0, '/');
    // For "/usr/bin/", ending in a slash, the whole argv0 is returned.
    return slash && slash[1] ? slash + 1 : argv0;
}

int parse_command_line(int argc, char **argv, command_line *options, char *error, int error_size)
{
    options->has_seed = 0;
    options->seed = 0;
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--seed") != 0) {
            snprintf(error, (size_t)error_size, "unknown option '%s' (usage: %s [--seed N])", argv[i],
                     program_name(argv[0]));
            return 0;
        }
        if (i + 1 >= argc || !read_seed(argv[i + 1], &options->seed)) {
            snprintf(error, (size_t)error_size, "--seed needs a number from 0 to 4294967295");
            return 0;
        }
        options->has_seed = 1;
        // Skips the number just read; a later "--seed" replaces the earlier seed.
        i++;
    }
    return 1;
}
