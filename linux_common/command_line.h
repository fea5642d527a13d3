// The program's command line on Linux: the shared rule (behaviour/command_line.h), answered
// on standard output and refused on standard error, as terminal programs do.
#pragma once

// Reads the arguments (argv[0] the program). 1 to start the pet, with a --seed taken; else 0
// after printing, and *exit_code is the program's: 0 after --help or --version,
// exit_bad_arguments after a bad --seed.
int accept_command_line(int argc, char **argv, int *exit_code);

// The name the program was started by (argv[0] without its folder): the packaged program is
// installed as moony-paws, the build makes moony-paws-x11.
const char *program_name(const char *argv0);
