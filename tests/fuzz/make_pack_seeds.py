#!/usr/bin/env python3
"""Writes the pack harness's seeds into tests/fuzz/pack/: each pack folder given (the built-in
cat exported with `moony-paws-sim --export-pack DIR`, and the packs in pets/), its sheet
recompressed so that a seed stays small, laid out as fuzz_pack.cpp reads it; and a small
pack of two actions made here.
    python3 tests/fuzz/make_pack_seeds.py PACK_DIR...
"""
import os
import struct
import sys
import zlib

here = os.path.dirname(os.path.abspath(__file__))


def chunks(png):
    at = 8
    while at < len(png):
        length, = struct.unpack('>I', png[at:at + 4])
        yield png[at + 4:at + 8], png[at + 8:at + 8 + length]
        at += 12 + length


def chunk(tag, data):
    return struct.pack('>I', len(data)) + tag + data + struct.pack('>I', zlib.crc32(tag + data) & 0xFFFFFFFF)


def recompressed(png):
    header = b''.join(body for tag, body in chunks(png) if tag == b'IHDR')
    data = b''.join(body for tag, body in chunks(png) if tag == b'IDAT')
    return (png[:8] + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(zlib.decompress(data), 9))
            + chunk(b'IEND', b''))


def seed(ini, script, sheet):
    return struct.pack('<HH', len(ini), len(script)) + ini + script + sheet


def write(name, data):
    os.makedirs(os.path.join(here, 'pack'), exist_ok=True)
    with open(os.path.join(here, 'pack', name), 'wb') as f:
        f.write(data)


def rgba_png(width, height, pixel):
    raw = b''.join(b'\0' + b''.join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


for folder in sys.argv[1:]:
    files = [open(os.path.join(folder, name), 'rb').read() for name in ('pet.ini', 'script.txt', 'sheet.png')]
    write(os.path.basename(os.path.normpath(folder)), seed(files[0], files[1], recompressed(files[2])))

small_ini = b'[Pet]\nName=Dot\nCell Width=16\nCell Height=16\n'
small_script = (b'# two actions\n[Action 1]\nImages = 1,2\nNext = 1-50,2-50\n'
                b'[Action 2]\nImages = 2\nNext = 1-100\nDx = 3\nX Bound = r2-100\n[About]\n1,2,r1\n')
write('small', seed(small_ini, small_script,
                    rgba_png(32, 16, lambda x, y: (x * 8 % 256, y * 16 % 256, 99, 255 if (x % 16 - 8) ** 2 + (y - 8) ** 2 < 40 else 0))))
