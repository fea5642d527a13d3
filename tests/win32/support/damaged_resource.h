// Copies of an executable with one resource damaged, for the failure tests: the one way this
// project breaks a resource. The Win32 tests load such a copy as a data file; the end-to-end
// tests run one, made by the e2e probe's "damage-resource" command, which calls this.
#pragma once

enum resource_damage {
    resource_hidden,       // renumbered above every id in use: no longer found by its id
    bitmap_height,         // a bitmap's header claims `value` rows
    bitmap_header_zeroed,  // a bitmap's header is all zeros: it cannot be loaded at all
};

// Writes the file `copy` as `exe` with resource (type, id) damaged; copy may be exe itself.
// `value` is used by bitmap_height only. 1 on success; 0 when the file cannot be read or
// written, is not a PE file, or holds no such resource.
int copy_with_damaged_resource(const char *exe, const char *copy, int type, int id,
                               resource_damage damage, int value);
