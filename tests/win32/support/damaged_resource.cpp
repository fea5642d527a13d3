// Damages one resource in a copy of an executable by editing the file's bytes in place, so
// that the copy differs from the original in the damage alone: the resource directory of the
// PE file is walked by hand, and every offset read from the file is checked against its size
// before it is used.
#include "support/damaged_resource.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>

namespace {

struct pe_file {
    std::string bytes;
    size_t resource_base;  // file offset of the root resource directory
    size_t sections;       // file offset of the first section header
    int section_count;
};

int read_u16(const std::string &bytes, size_t at, uint32_t *value)
{
    if (at > bytes.size() || bytes.size() - at < 2)
        return 0;
    const unsigned char *p = (const unsigned char *)bytes.data() + at;
    *value = (uint32_t)p[0] | (uint32_t)p[1] << 8;
    return 1;
}

int read_u32(const std::string &bytes, size_t at, uint32_t *value)
{
    if (at > bytes.size() || bytes.size() - at < 4)
        return 0;
    const unsigned char *p = (const unsigned char *)bytes.data() + at;
    *value = (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
    return 1;
}

void write_u32(std::string *bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; i++)
        (*bytes)[at + i] = (char)(value >> (8 * i));
}

// The file offset of a relative virtual address, through the section that holds it.
int rva_to_offset(const pe_file &pe, uint32_t rva, size_t *offset)
{
    for (int i = 0; i < pe.section_count; i++) {
        size_t header = pe.sections + 40 * (size_t)i;
        uint32_t virtual_size, virtual_address, raw_size, raw_at;
        if (!read_u32(pe.bytes, header + 8, &virtual_size) ||
            !read_u32(pe.bytes, header + 12, &virtual_address) ||
            !read_u32(pe.bytes, header + 16, &raw_size) || !read_u32(pe.bytes, header + 20, &raw_at))
            return 0;
        uint32_t size = std::max(virtual_size, raw_size);
        if (virtual_address <= rva && rva - virtual_address < size) {
            *offset = (size_t)raw_at + (rva - virtual_address);
            return *offset < pe.bytes.size();
        }
    }
    return 0;
}

int read_pe(const char *path, pe_file *pe)
{
    FILE *file = fopen(path, "rb");
    if (!file)
        return 0;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, file)) > 0)
        pe->bytes.append(buffer, got);
    fclose(file);

    uint32_t header, section_count, optional_size, magic, resource_rva;
    if (!read_u32(pe->bytes, 0x3C, &header) || header > pe->bytes.size() ||
        pe->bytes.compare(header, 4, std::string("PE\0\0", 4)) != 0)
        return 0;
    size_t optional = (size_t)header + 24;
    if (!read_u16(pe->bytes, header + 6, &section_count) ||
        !read_u16(pe->bytes, header + 20, &optional_size) || !read_u16(pe->bytes, optional, &magic))
        return 0;
    size_t directories = optional + (magic == 0x20B ? 112 : 96);  // PE32+ or PE32
    if (!read_u32(pe->bytes, directories + 2 * 8, &resource_rva) || !resource_rva)
        return 0;
    pe->sections = optional + optional_size;
    pe->section_count = (int)section_count;
    return rva_to_offset(*pe, resource_rva, &pe->resource_base);
}

// The numbered entries of a resource directory: where the first one is, and how many.
int numbered_entries(const pe_file &pe, size_t directory, size_t *first, int *count)
{
    uint32_t named, numbered;
    if (!read_u16(pe.bytes, directory + 12, &named) || !read_u16(pe.bytes, directory + 14, &numbered))
        return 0;
    *first = directory + 16 + 8 * (size_t)named;
    *count = (int)numbered;
    return *first + 8 * (size_t)numbered <= pe.bytes.size();
}

// The file offset of the entry of `id` in a resource directory, or 0 when there is none.
size_t find_entry(const pe_file &pe, size_t directory, uint32_t id)
{
    size_t first;
    int count;
    if (!numbered_entries(pe, directory, &first, &count))
        return 0;
    for (int i = 0; i < count; i++) {
        uint32_t entry_id = 0;
        read_u32(pe.bytes, first + 8 * (size_t)i, &entry_id);
        if (entry_id == id)
            return first + 8 * (size_t)i;
    }
    return 0;
}

// Where an entry points: a subdirectory (high bit set) or a data entry, from the root.
size_t entry_target(const pe_file &pe, size_t entry)
{
    uint32_t target = 0;
    read_u32(pe.bytes, entry + 4, &target);
    return pe.resource_base + (target & 0x7FFFFFFF);
}

// Gives the entry an id above all others in its directory and sorts the directory again:
// lookups search it by halves, so every other resource is still found.
int hide_entry(pe_file *pe, size_t directory, size_t entry)
{
    size_t first;
    int count;
    if (!numbered_entries(*pe, directory, &first, &count))
        return 0;
    uint32_t highest = 0, id = 0;
    for (int i = 0; i < count; i++) {
        read_u32(pe->bytes, first + 8 * (size_t)i, &id);
        highest = std::max(highest, id);
    }
    if (highest >= 0xFFFF)
        return 0;
    write_u32(&pe->bytes, entry, highest + 1);
    // Insertion sort of the 8-byte entries by id: a directory holds a few dozen at most.
    for (int i = 1; i < count; i++) {
        for (int j = i; j > 0; j--) {
            size_t at = first + 8 * (size_t)j;
            uint32_t previous = 0;
            read_u32(pe->bytes, at - 8, &previous);
            read_u32(pe->bytes, at, &id);
            if (previous <= id)
                break;
            std::string swapped = pe->bytes.substr(at, 8) + pe->bytes.substr(at - 8, 8);
            pe->bytes.replace(at - 8, 16, swapped);
        }
    }
    return 1;
}

// The file offset and size of the data of an id entry (its first language).
int entry_data(const pe_file &pe, size_t entry, size_t *offset, uint32_t *size)
{
    size_t languages = entry_target(pe, entry), first;
    int count;
    uint32_t data_rva;
    if (!numbered_entries(pe, languages, &first, &count) || count < 1)
        return 0;
    size_t data_entry = entry_target(pe, first);
    return read_u32(pe.bytes, data_entry, &data_rva) && read_u32(pe.bytes, data_entry + 4, size) &&
           rva_to_offset(pe, data_rva, offset) && *offset + *size <= pe.bytes.size();
}

}  // namespace

int copy_with_damaged_resource(const char *exe, const char *copy, int type, int id,
                               resource_damage damage, int value)
{
    pe_file pe;
    if (!read_pe(exe, &pe))
        return 0;
    size_t type_entry = find_entry(pe, pe.resource_base, (uint32_t)type);
    if (!type_entry)
        return 0;
    size_t ids = entry_target(pe, type_entry);
    size_t id_entry = find_entry(pe, ids, (uint32_t)id);
    if (!id_entry)
        return 0;
    const size_t bitmap_header_size = 40;  // BITMAPINFOHEADER
    size_t data;
    uint32_t size;
    if (damage == resource_hidden) {
        if (!hide_entry(&pe, ids, id_entry))
            return 0;
    } else {
        if (!entry_data(pe, id_entry, &data, &size) || size < bitmap_header_size)
            return 0;
        if (damage == bitmap_height)
            write_u32(&pe.bytes, data + 8, (uint32_t)value);
        else
            pe.bytes.replace(data, bitmap_header_size, bitmap_header_size, '\0');
    }
    FILE *file = fopen(copy, "wb");
    if (!file)
        return 0;
    size_t written = fwrite(pe.bytes.data(), 1, pe.bytes.size(), file);
    return (fclose(file) == 0) & (written == pe.bytes.size());
}
