// The X11 program's command line: "--seed N" fixes the random generator's seed, so that a
// run repeats the simulator's run with the same seed.
#pragma once

#include <stdint.h>

struct command_line {
    int has_seed;
    uint32_t seed;
};

// 1 when the arguments are understood; else 0 with a one-line message in error.
int parse_command_line(int argc, char **argv, command_line *options, char *error, int error_size);

// The name the program was started by (argv[0] without its folder): the packaged program is
// installed as moony-paws, the build makes moony-paws-x11.
const char *program_name(const char *argv0);
