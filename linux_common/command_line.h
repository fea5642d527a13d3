// The program's command line on Linux: the shared rule (behaviour/command_line.h), answered
// on standard output and refused on standard error, as terminal programs do, and the pack
// options both Linux programs add to it.
#pragma once

// Reads the arguments (argv[0] the program). 1 to start the pet, with a --seed taken and
// --pack's folder given to the engine (use_pack_folder); else 0 after printing, and
// *exit_code is the program's: 0 after --help or --version, exit_bad_arguments after a bad
// --seed or a pack option without its folder, and --check-pack's or --export-pack's own
// (0 or 1) after running it, which needs no display.
int accept_command_line(int argc, char **argv, int *exit_code);

// The name the program was started by (argv[0] without its folder): the packaged program is
// installed as moony-paws, the build makes moony-paws-x11.
const char *program_name(const char *argv0);
