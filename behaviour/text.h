// Small text routines shared by the script loader, the Option dialog and the command lines
// of the program and the simulator.
#pragma once

#include <stdint.h>

char *trim_spaces(char *text);
char *to_upper(char *text);
int is_all_digits(const char *text);
// 1 when a and b are the same text but for the case of ASCII letters ("Cell Width" as
// "cell width"), as the keys of a pack's files are read.
int same_words(const char *a, const char *b);

// Reads decimal digits only (no sign, no spaces) from text up to stop, which must follow
// them ('\0' for the end). 1 with *value and *end (at the stop) set when there was at least
// one digit and the number is at most limit; 0 otherwise, leaving both alone.
int read_decimal(const char *text, char stop, uint64_t limit, uint64_t *value, const char **end);
