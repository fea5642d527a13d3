// The program's command line: `--seed N` starts the cat's life from N instead of the time.
#pragma once

enum { exit_bad_arguments = 2 };  // the exit code after the box about a bad --seed

// Reads the arguments (argv[0] the program). A `--seed` with a number from 0 to 4294967295
// fixes the seed of start-up; the last one counts. Other arguments are ignored, as they
// always were. A `--seed` without such a number shows a box with the usage and returns 0:
// whoever asked for a repeatable run must not silently get another one.
int read_command_line(int argc, char **argv);
