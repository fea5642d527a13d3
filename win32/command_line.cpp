// The command line: only --seed is read; the parsing of the number is the simulator's own.
#include "win32/command_line.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "behaviour/random.h"
#include "win32/message.h"

static const char seed_usage[] =
    "Usage: moony-paws.exe [--seed N]\n\n"
    "--seed N starts the cat's life from the number N (0 to 4294967295) instead of the "
    "time, so that a run can be repeated.";

int read_command_line(int argc, char **argv)
{
    for (int i = 1; i < argc; i++) {
        if (!argv[i] || strcmp(argv[i], "--seed") != 0)
            continue;
        const char *value = i + 1 < argc ? argv[++i] : NULL;
        uint32_t seed = 0;
        if (!parse_seed(value, &seed)) {
            char text[512];
            if (value)
                snprintf(text, sizeof text, "'%.64s' is not a seed.\n\n%s", value, seed_usage);
            else
                snprintf(text, sizeof text, "--seed needs a number.\n\n%s", seed_usage);
            show_message(NULL, text, MB_ICONERROR);
            return 0;
        }
        random_use_fixed_seed(seed);
    }
    return 1;
}
