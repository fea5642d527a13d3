// The toolkit module's file looked over before it is loaded (ui_module.cpp): an ELF shared
// object whose size holds all its load segments (a cut file would be mapped past its end
// and kill the program at the first page it touches), carrying the build tag this program
// expects in its own section. Only headers and the tag are read, each bounded.
#pragma once

#include <stddef.h>
#include <stdint.h>

// The file as the check reads it: `read` fills `length` bytes from `offset`, 1 on success,
// and is only asked for bytes below `size`.
struct module_file {
    int (*read)(void *source, uint64_t offset, void *buffer, size_t length);
    void *source;
    uint64_t size;
};

// 1 when the file is a whole shared object carrying the tag `build` (with its terminating
// NUL) in the section `section`; else 0, with why it is not (after `name`) in `why`.
int check_module(const module_file *file, const char *name, const char *section, const char *build,
                 char *why, size_t why_size);

// The same over a file on disk; one that cannot be opened is refused with the reason.
int check_module_path(const char *path, const char *section, const char *build, char *why,
                      size_t why_size);
