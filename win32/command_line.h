// The program's command line on Windows: the shared rule (behaviour/command_line.h), its
// answers and refusals shown in a box.
#pragma once

// Reads the arguments (argv[0] the program). 1 to start the pet, with a --seed taken; else 0
// after the box, and *exit_code is the program's: 0 after --help or --version,
// exit_bad_arguments after a bad --seed.
int accept_command_line(int argc, char **argv, int *exit_code);
