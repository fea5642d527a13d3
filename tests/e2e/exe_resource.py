#!/usr/bin/env python3
"""One resource of moony-paws.exe: read out, or broken in a copy for the fault tests.

  exe_resource.py EXE TYPE ID hide           the resource can no longer be found by its id
  exe_resource.py EXE TYPE ID height N       a bitmap's header claims N rows (N < real)
  exe_resource.py EXE 2 ID extract FILE      writes a bitmap resource out as a .bmp file

TYPE is a numeric resource type (2 bitmap, 4 menu, 12 cursor group). Hiding gives the
entry an id above all others and keeps the directory sorted, so every other resource is
still found. The exe is changed in place,
except by extract.
"""
import struct
import sys


def read_sections(exe):
    pe = struct.unpack_from("<I", exe, 0x3C)[0]
    if exe[pe:pe + 4] != b"PE\0\0":
        sys.exit("not a PE file")
    section_count, optional_size = struct.unpack_from("<H12xH", exe, pe + 6)
    optional = pe + 24
    magic = struct.unpack_from("<H", exe, optional)[0]
    directories = optional + (112 if magic == 0x20B else 96)
    resource_rva = struct.unpack_from("<I", exe, directories + 2 * 8)[0]
    sections = []
    for i in range(section_count):
        at = optional + optional_size + 40 * i
        vsize, vaddr, raw_size, raw_at = struct.unpack_from("<IIII", exe, at + 8)
        sections.append((vaddr, max(vsize, raw_size), raw_at))
    return resource_rva, sections


def rva_to_offset(rva, sections):
    for vaddr, size, raw_at in sections:
        if vaddr <= rva < vaddr + size:
            return raw_at + rva - vaddr
    sys.exit("address %#x is in no section" % rva)


def entries(exe, directory):
    """(position of the entry, id, offset to data or subdirectory, is subdirectory)"""
    named, numbered = struct.unpack_from("<HH", exe, directory + 12)
    out = []
    for i in range(named + numbered):
        at = directory + 16 + 8 * i
        name, target = struct.unpack_from("<II", exe, at)
        if not name & 0x80000000:
            out.append((at, name, target & 0x7FFFFFFF, bool(target & 0x80000000)))
    return out


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    path, type_id, res_id, action = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    exe = bytearray(open(path, "rb").read())
    resource_rva, sections = read_sections(exe)
    base = rva_to_offset(resource_rva, sections)
    types = [e for e in entries(exe, base) if e[1] == type_id]
    if not types:
        sys.exit("no resources of type %d" % type_id)
    ids = entries(exe, base + types[0][2])
    found = [i for i, e in enumerate(ids) if e[1] == res_id]
    if not found:
        sys.exit("no resource %d of type %d" % (res_id, type_id))
    index = found[0]
    at, _, target, _ = ids[index]
    if action == "hide":
        # Renumber it beyond every id in use, then sort the entries again: lookups search
        # the directory by binary search.
        used = {e[1] for e in ids}
        new_id = max(used) + 1
        if new_id > 0xFFFF:
            sys.exit("no free id above %d" % max(used))
        numbered = sorted(((new_id if e[1] == res_id else e[1]), exe[e[0] + 4:e[0] + 8]) for e in ids)
        first_at = ids[0][0]
        for i, (number, target_bytes) in enumerate(numbered):
            struct.pack_into("<I", exe, first_at + 8 * i, number)
            exe[first_at + 8 * i + 4:first_at + 8 * i + 8] = target_bytes
    else:
        languages = entries(exe, base + target)
        data_rva, data_size = struct.unpack_from("<II", exe, base + languages[0][2])
        header = rva_to_offset(data_rva, sections)
        if action == "height":
            struct.pack_into("<i", exe, header + 8, int(sys.argv[5]))
        elif action == "extract":
            write_bmp(sys.argv[5], bytes(exe[header:header + data_size]))
            return
        else:
            sys.exit(__doc__)
    open(path, "wb").write(exe)


def write_bmp(path, dib):
    """A bitmap resource is a .bmp file without its 14-byte file header: put one back."""
    header_size, _, _, _, bit_count, compression = struct.unpack_from("<IiiHHI", dib, 0)
    colours_used = struct.unpack_from("<I", dib, 32)[0]
    colours = colours_used or (1 << bit_count if bit_count <= 8 else 0)
    masks = 12 if compression == 3 and header_size == 40 else 0
    bits_at = 14 + header_size + masks + 4 * colours
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", 14 + len(dib), 0, 0, bits_at) + dib)


if __name__ == "__main__":
    main()
