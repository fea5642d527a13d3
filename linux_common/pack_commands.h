// The pack commands of the Linux programs and the simulator: a pack folder read and checked
// with its messages printed, and the built-in cat written out as a pack. They need no
// display; each prints as a terminal program does and gives an exit code.
#pragma once

#include <stdio.h>

#include "behaviour/pack.h"

// Reads and checks the pack in folder into pack; 1 when it would run (release it with
// free_pet_pack). With all set every error and warning goes to out as "FILE:LINE: reason";
// else only the errors, each after "program: ".
int load_pack_folder(const char *folder, pet_pack *pack, FILE *out, int all, const char *program);

// --check-pack: every error and warning of the pack in folder on standard output; 0 when it
// would run, 1 when not.
int check_pack_command(const char *folder);

// --export-pack: the built-in cat as a pack in folder (made if need be, its parent must
// exist); 0 on success, else 1 with the reason on standard error after "program: ".
int export_pack_command(const char *folder, const char *program);
