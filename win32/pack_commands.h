// The command line's pack commands on Windows: --check-pack's answer in one box and
// --export-pack's writing of the built-in cat, each ending the run with its exit code.
#pragma once

enum { pack_command_ok = 0, pack_command_failed = 1 };

// Checks the pack in folder (UTF-8) and shows what was found in one box: every error and
// warning as FILE:LINE: reason, and whether it would run. pack_command_ok when it would.
int check_pack_command(const char *folder);

// Writes the built-in cat into folder as a pack (its sprites, the silhouette as alpha); a
// box only when that fails. pack_command_ok when written.
int export_pack_command(const char *folder);

// The built-in cat's sheet as RGBA rows from the top, alpha 255 inside the silhouette, in a
// new block (block_free it); none when the artwork cannot be read.
unsigned char *builtin_sheet_rgba(int *width, int *height);
