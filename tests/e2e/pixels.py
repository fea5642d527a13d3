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
"""
import hashlib
import sys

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


def main():
    commands = {"stats": stats, "changed": changed, "match": match}
    if len(sys.argv) < 2 or sys.argv[1] not in commands:
        sys.exit(__doc__)
    commands[sys.argv[1]](sys.argv[2:])


if __name__ == "__main__":
    main()
