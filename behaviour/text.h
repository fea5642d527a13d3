// Small text routines shared by the script loader and the Option dialog.
#pragma once

char *trim_spaces(char *text);
char *to_upper(char *text);
int is_all_digits(const char *text);
