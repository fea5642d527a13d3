#!/usr/bin/env python3
"""Screen pixels for the end-to-end tests: reads full-screen PPM shots (import -depth 8)
and answers questions about a rectangle of them, one "key=value" line per answer.

  pixels.py stats SHOT X Y W H [REF] [RECTS]
      total, pixels equal to REF (a shot of the bare desktop), key-yellow pixels, colours,
      a hash; with RECTS (a file of "rect=l,t,r,b" lines in window coordinates, as the
      probe prints a window region) also the pixels outside the region that differ from
      REF and the pixels inside it that do.
  pixels.py changed SHOT_A SHOT_B X Y W H
      how many pixels of the rectangle differ between two shots.
  pixels.py match SHOT X Y REF SHEET
      the 42x42 window at X,Y against every cell of the sprite sheet (a PPM, 20 cells a
      row), as drawn and mirrored, each composed over REF with the key yellow transparent:
      the best cell and how many pixels differ from it (0: exactly what the user should see).
  pixels.py picture SHOT X Y BMP SCALE [KEY BX BY]
      the bitmap BMP enlarged SCALE times, each pixel an exact block, against the shot at
      X,Y; with KEY (RRGGBB) the bitmap's pixels of that colour show the shot's pixel at
      BX,BY instead. How many screen pixels differ, and the first of them.
  pixels.py blocks SHOT X Y W H SCALE
      how many aligned SCALE by SCALE blocks of the rectangle hold more than one colour.
"""
import hashlib
import importlib.machinery
import os
import sys
import types

KEY_YELLOW = b"\xff\xff\x00"


def load_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields, pos = [], 0
    while len(fields) < 4:  # magic, width, height, maxval; comments are not written by import
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    if fields[0] != b"P6" or fields[3] != b"255":
        sys.exit("%s: not an 8-bit binary PPM" % path)
    return int(fields[1]), int(fields[2]), data[pos + 1:]


def crop(shot, x, y, w, h):
    """The rectangle's pixels as a list of 3-byte strings, row by row, clipped to the shot."""
    width, height, pixels = shot
    out = []
    for row in range(max(0, y), min(height, y + h)):
        base = (row * width) * 3
        for col in range(max(0, x), min(width, x + w)):
            out.append(((col - x, row - y), pixels[base + col * 3: base + col * 3 + 3]))
    return out


def load_rects(path):
    rects = []
    with open(path) as f:
        for line in f:
            if line.startswith("rect="):
                rects.append(tuple(int(v) for v in line[5:].split(",")))
    return rects


def stats(args):
    shot = load_ppm(args[0])
    x, y, w, h = (int(v) for v in args[1:5])
    ref = load_ppm(args[5]) if len(args) > 5 else None
    rects = load_rects(args[6]) if len(args) > 6 else None
    here = crop(shot, x, y, w, h)
    there = dict(crop(ref, x, y, w, h)) if ref else {}
    equal_ref = sum(1 for at, px in here if there.get(at) == px)
    key = sum(1 for _, px in here if px == KEY_YELLOW)
    colours = len(set(px for _, px in here))
    digest = hashlib.sha1(b"".join(px for _, px in here)).hexdigest()[:12]
    print("total=%d equal_ref=%d differ_ref=%d key=%d colours=%d hash=%s"
          % (len(here), equal_ref, len(here) - equal_ref, key, colours, digest))
    if rects is not None:
        def inside(at):
            return any(l <= at[0] < r and t <= at[1] < b for l, t, r, b in rects)
        outside_differ = sum(1 for at, px in here if not inside(at) and there.get(at) != px)
        inside_count = sum(1 for at, _ in here if inside(at))
        inside_differ = sum(1 for at, px in here if inside(at) and there.get(at) != px)
        print("inside=%d inside_differ=%d outside_differ=%d"
              % (inside_count, inside_differ, outside_differ))


def changed(args):
    a, b = load_ppm(args[0]), load_ppm(args[1])
    x, y, w, h = (int(v) for v in args[2:6])
    print("changed=%d" % sum(1 for (_, pa), (_, pb) in zip(crop(a, x, y, w, h), crop(b, x, y, w, h))
                             if pa != pb))


CELL = 42


def match(args):
    shot = load_ppm(args[0])
    x, y = int(args[1]), int(args[2])
    ref, sheet = load_ppm(args[3]), load_ppm(args[4])
    seen = [px for _, px in crop(shot, x, y, CELL, CELL)]
    under = [px for _, px in crop(ref, x, y, CELL, CELL)]
    if len(seen) != CELL * CELL:
        print("best_image=0 mirrored=0 mismatches=%d" % (CELL * CELL))
        return
    best = (CELL * CELL + 1, 0, 0)
    cells = (sheet[0] // CELL) * (sheet[1] // CELL)
    for index in range(cells):
        column, row = index % 20, index // 20
        cell = [px for _, px in crop(sheet, column * CELL, row * CELL, CELL, CELL)]
        for mirrored in (0, 1):
            wrong = 0
            for i in range(CELL * CELL):
                r, c = divmod(i, CELL)
                px = cell[r * CELL + (CELL - 1 - c if mirrored else c)]
                if (under[i] if px == KEY_YELLOW else px) != seen[i]:
                    wrong += 1
                    if wrong >= best[0]:
                        break
            if wrong < best[0]:
                best = (wrong, index + 1, mirrored)
    print("best_image=%d mirrored=%d mismatches=%d" % (best[1], best[2], best[0]))


def read_bitmap(path):
    """A BMP as (width, height, [0xRRGGBB...]) through the X11 build's own reader."""
    loader = importlib.machinery.SourceFileLoader(
        "embed_artwork", os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                      "../../../tools/embed-artwork"))
    embed = types.ModuleType(loader.name)
    loader.exec_module(embed)
    with open(path, "rb") as source:
        return embed.decode_bitmap(path, source.read())


def picture(args):
    width, _, pixels = shot = load_ppm(args[0])
    x, y = int(args[1]), int(args[2])
    bmp_width, bmp_height, bmp = read_bitmap(args[3])
    scale = int(args[4])
    key = background = None
    if len(args) > 7:
        key = int(args[5], 16)
        bx, by = int(args[6]), int(args[7])
        background = pixels[(by * width + bx) * 3:(by * width + bx) * 3 + 3]
    seen = dict(crop(shot, x, y, bmp_width * scale, bmp_height * scale))
    wrong, first = 0, "none"
    for sy in range(bmp_height * scale):
        for sx in range(bmp_width * scale):
            colour = bmp[(sy // scale) * bmp_width + sx // scale]
            want = background if colour == key else bytes(
                ((colour >> 16) & 255, (colour >> 8) & 255, colour & 255))
            got = seen.get((sx, sy))
            if got != want:
                if not wrong:
                    first = "%d,%d:%s/%s" % (sx, sy, got.hex() if got else "off-screen", want.hex())
                wrong += 1
    print("mismatches=%d first=%s" % (wrong, first))


def blocks(args):
    shot = load_ppm(args[0])
    x, y, w, h, scale = (int(v) for v in args[1:6])
    seen = dict(crop(shot, x, y, w, h))
    bad = sum(1 for by in range(0, h - h % scale, scale) for bx in range(0, w - w % scale, scale)
              if len({seen.get((bx + i, by + j)) for i in range(scale) for j in range(scale)}) > 1)
    print("bad_blocks=%d" % bad)


def main():
    commands = {"stats": stats, "changed": changed, "match": match, "picture": picture,
                "blocks": blocks}
    if len(sys.argv) < 2 or sys.argv[1] not in commands:
        sys.exit(__doc__)
    commands[sys.argv[1]](sys.argv[2:])


if __name__ == "__main__":
    main()
