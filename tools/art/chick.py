#!/usr/bin/env python3
"""Pip, the second character: a round chick in 32 by 32 cells, drawn here from a few shapes
per pose, and written out as a pet pack (pet.ini, script.txt, sheet.png).

    python3 tools/art/chick.py            # pets/pip/ and docs/pip-sheet.png
    python3 tools/art/chick.py --out DIR  # the same files into DIR

Standard library only; the output depends on nothing but this source. The chick faces left
as stored, as the cat does: its walking moves left unless it is turned round.
"""
import argparse
import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

CELL = 32
COLUMNS = 8

CLEAR = (0, 0, 0, 0)
OUTLINE = (74, 48, 22, 255)
BODY = (255, 211, 72, 255)
BELLY = (255, 236, 150, 255)
SHADE = (232, 168, 40, 255)
BEAK = (240, 124, 32, 255)
BEAK_DARK = (196, 84, 20, 255)
LEGS = (226, 110, 30, 255)
EYE = (30, 22, 16, 255)
SHINE = (255, 255, 255, 255)
CHEEK = (250, 150, 130, 255)


def ellipse(cx, cy, rx, ry, angle=0.0):
    c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def inside(x, y):
        dx, dy = x - cx, y - cy
        u, v = dx * c + dy * s, -dx * s + dy * c
        return (u / rx) ** 2 + (v / ry) ** 2 <= 1.0
    return inside


def polygon(points):
    def inside(x, y):
        hit = False
        n = len(points)
        for i in range(n):
            (x1, y1), (x2, y2) = points[i], points[(i + 1) % n]
            if (y1 > y) != (y2 > y) and x < (x2 - x1) * (y - y1) / (y2 - y1) + x1:
                hit = not hit
        return hit
    return inside


def segment(x1, y1, x2, y2, width):
    def inside(x, y):
        dx, dy = x2 - x1, y2 - y1
        t = max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy or 1)))
        px, py = x1 + t * dx - x, y1 + t * dy - y
        return px * px + py * py <= (width / 2.0) ** 2
    return inside


def pose(lift=0, squash=0, head_dx=0, head_dy=0, beak_open=False, eye='open', wings='folded',
         legs='stand', puff=0, tilt=0):
    """The shapes of one pose, back to front, as (colour, inside) pairs."""
    shapes = []
    body_cy = 21 - lift + squash
    body_rx, body_ry = 9 + puff + squash * 0.5, 7.5 + puff - squash * 0.6
    hx, hy = 12 + head_dx, 12 - lift + head_dy + squash
    # Legs first: the body covers their tops.
    if legs == 'stand':
        for lx in (14, 19):
            shapes.append((LEGS, segment(lx, body_cy + 4, lx, 29 - lift, 2.2)))
            shapes.append((LEGS, segment(lx, 29.5 - lift, lx - 3, 29.5 - lift, 1.8)))
    elif legs == 'tucked':
        for lx in (15, 19):
            shapes.append((LEGS, segment(lx, body_cy + 5, lx - 2, body_cy + 7, 2.0)))
    elif legs == 'dangle':
        for lx in (14, 19):
            shapes.append((LEGS, segment(lx, body_cy + 4, lx + 1, body_cy + 10, 2.0)))
    if wings == 'up':
        shapes.append((SHADE, polygon([(18, body_cy - 2), (27, body_cy - 13), (29, body_cy - 8), (23, body_cy + 1)])))
    elif wings == 'spread':
        shapes.append((SHADE, polygon([(17, body_cy - 2), (30, body_cy - 6), (29, body_cy), (20, body_cy + 3)])))
        shapes.append((SHADE, polygon([(13, body_cy - 1), (3, body_cy - 5), (5, body_cy), (11, body_cy + 3)])))
    shapes.append((BODY, ellipse(16, body_cy, body_rx, body_ry)))
    shapes.append((BELLY, ellipse(14, body_cy + 2.5, body_rx * 0.55, body_ry * 0.55)))
    if wings == 'folded':
        shapes.append((SHADE, ellipse(20, body_cy, 4.5, 3.2, 20)))
    elif wings == 'down':
        shapes.append((SHADE, polygon([(18, body_cy - 1), (26, body_cy + 6), (22, body_cy + 8), (17, body_cy + 3)])))
    # A tail tuft, the head and its face.
    shapes.append((BODY, polygon([(24, body_cy - 2), (29, body_cy - 5), (27, body_cy + 1)])))
    shapes.append((BODY, ellipse(hx, hy, 6.5 + puff * 0.5, 6 + puff * 0.5, tilt)))
    shapes.append((BODY, polygon([(hx + 1, hy - 6), (hx + 3, hy - 9), (hx + 3, hy - 5)])))
    bx, by = hx - 6, hy + 1
    if tilt:
        by -= tilt / 10.0
    if beak_open:
        shapes.append((BEAK, polygon([(bx + 1, by - 1.5), (bx - 4, by - 3), (bx + 1, by)])))
        shapes.append((BEAK_DARK, polygon([(bx + 1, by + 0.5), (bx - 3, by + 2.5), (bx + 1, by + 2)])))
    else:
        shapes.append((BEAK, polygon([(bx + 1, by - 1.5), (bx - 3.5, by + 0.5), (bx + 1, by + 2)])))
    shapes.append((CHEEK, ellipse(hx - 1, hy + 3, 1.4, 1.0)))
    ex, ey = hx - 2.5, hy - 1.5
    if eye == 'open':
        shapes.append((EYE, ellipse(ex, ey, 1.4, 1.8)))
        shapes.append((SHINE, ellipse(ex - 0.4, ey - 0.7, 0.5, 0.5)))
    elif eye == 'closed':
        shapes.append((EYE, segment(ex - 1.5, ey + 0.3, ex + 1.5, ey + 0.3, 1.0)))
    elif eye == 'happy':
        shapes.append((EYE, segment(ex - 1.5, ey + 0.8, ex, ey - 0.6, 1.0)))
        shapes.append((EYE, segment(ex, ey - 0.6, ex + 1.5, ey + 0.8, 1.0)))
    return shapes


def draw(shapes):
    """RGBA rows of one cell: each pixel the last shape over its centre, then a one-pixel
    outline round the whole silhouette."""
    cell = [[CLEAR] * CELL for _ in range(CELL)]
    for y in range(CELL):
        for x in range(CELL):
            for colour, inside in shapes:
                if inside(x + 0.5, y + 0.5):
                    cell[y][x] = colour
    outlined = [row[:] for row in cell]
    for y in range(CELL):
        for x in range(CELL):
            if cell[y][x][3]:
                continue
            near = [(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))]
            if any(0 <= nx < CELL and 0 <= ny < CELL and cell[ny][nx][3] for nx, ny in near):
                outlined[y][x] = OUTLINE
    return outlined


# The cells, numbered from 1 as the script names them.
POSES = [
    pose(),                                            # 1 standing
    pose(eye='closed'),                                # 2 blinking
    pose(squash=2, legs='stand'),                      # 3 crouched to hop
    pose(lift=4, legs='tucked'),                       # 4 in the air
    pose(head_dx=-2, head_dy=5, tilt=-25),             # 5 pecking, head down
    pose(head_dx=-3, head_dy=8, tilt=-40),             # 6 beak at the ground
    pose(wings='up', beak_open=True),                  # 7 flapping, wings up
    pose(wings='down'),                                # 8 flapping, wings down
    pose(eye='closed', head_dy=3, puff=1, legs='tucked', squash=2),  # 9 asleep
    pose(eye='closed', head_dy=3, puff=1.6, legs='tucked', squash=2),  # 10 asleep, breathing in
    pose(head_dy=-1, tilt=20, beak_open=True, eye='happy'),  # 11 singing
    pose(head_dy=-2, tilt=25, beak_open=False, eye='happy'),  # 12 singing, between notes
    pose(wings='up', legs='dangle', beak_open=True),   # 13 falling
    pose(wings='spread', legs='dangle', eye='happy'),  # 14 held up
    pose(wings='spread', legs='tucked', lift=2),       # 15 flying, wings out
    pose(wings='down', legs='tucked', lift=3),         # 16 flying, wings in
]

PET_INI = """; Pip, a chick: the second character of Moony Paws, drawn by tools/art/chick.py.
[Pet]
Name=Pip
Author=The Moony Paws developers
License=MIT
Cell Width=32
Cell Height=32
Cells=16
; the row under its toes, and the columns of its feet in every standing pose
Paws Row=31
Paws Left=10
Paws Right=20
"""

# Its own life: it idles, hops about, pecks, flaps, sings, naps and flies, and falls when let
# go; a chick that just sang is in no hurry to sing again.
SCRIPT = """# Pip's behaviour: one section an action (see docs/pet-packs.md).

[Action 1]
# standing about
Images = 1,1,1,2,1,1
Next = 1-24,2-18,r2-18,3-12,4-6,5-6,6-6,8-5,r8-5
Same Ratio = 10
Dislike = 1-3
Drag Start = 12
Drag End = 11

[Action 2]
# hopping along
Images = 3,4,4,3
Dx = -3
X Bound = r1-100
Next = 2-50,1-35,3-15
Same Ratio = 5
Drag Start = 12
Drag End = 11

[Action 3]
# pecking at the ground
Images = 5,6,5,6,6,5
Next = 1-60,3-15,2-15,r2-10
Dislike = 3-8
Drag Start = 12
Drag End = 11

[Action 4]
# flapping its wings
Images = 7,8,7,8,7,8,1
Next = 1-70,8-15,r8-15
Dislike = 4-20
Drag Start = 12
Drag End = 11

[Action 5]
# singing
Images = 11,12,11,12,11,12,11
Next = 1-100
Dislike = *5-30
Drag Start = 12
Drag End = 11

[Action 6]
# settling down to nap
Images = 9
Next = 7-100
Dislike = 6-40
Drag Start = 12
Drag End = 11

[Action 7]
# asleep, breathing
Images = 9,9,9,10,10,10
Next = 7-85,1-15
Same Ratio = 2
Drag Start = 12
Drag End = 11

[Action 8]
# flying up and away
Images = 15,16
Dx = -6
Dy = -3
X Bound = r13-100
Y Bound = 10-70,13-30
Next = 8-40,9-45,13-15
Drag Start = 12
Drag End = 11

[Action 9]
# gliding down
Images = 15
Dx = -4
Dy = 3
X Bound = r13-100
Y Bound = 1-100
Next = 9-75,8-15,13-10
Drag Start = 12
Drag End = 11

[Action 10]
# gliding along the top
Images = 15,16
Dx = -5
X Bound = r13-100
Next = 9-70,13-30
Drag Start = 12
Drag End = 11

[Action 11]
# falling
Images = 13
Dy = 6
Y Bound = 1-100
Next = 11-90,13-10
Drag Start = 12
Drag End = 11

[Action 12]
# fluttering, wings out (also how it hangs when held)
Images = 14
Next = 13-60,11-40
Drag Start = 12
Drag End = 11

[Action 13]
# hovering in the air
Images = 15,16,15,16
Next = 9-55,11-15,13-10,12-5,1-15
Dislike = 13-5
Drag Start = 12
Drag End = 11

[About]
1,1,2,1,1,1
3,4,4,3,3,4,4,3
5,6,5,6,6,5,1,1
7,8,7,8,7,8,1,1
11,12,11,12,11,12,11,1
9,9,9,10,10,10
15,16,15,16,r15,r16,r15,r16
"""


def chunk(tag, data):
    return struct.pack('>I', len(data)) + tag + data + struct.pack('>I', zlib.crc32(tag + data) & 0xFFFFFFFF)


def png_rgba(rows):
    raw = b''.join(b'\0' + b''.join(bytes(p) for p in row) for row in rows)
    header = struct.pack('>IIBBBBB', len(rows[0]), len(rows), 8, 6, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(raw, 9))
            + chunk(b'IEND', b''))


def sheet_rows():
    cells = [draw(shapes) for shapes in POSES]
    rows_of_cells = (len(cells) + COLUMNS - 1) // COLUMNS
    sheet = [[CLEAR] * (CELL * COLUMNS) for _ in range(CELL * rows_of_cells)]
    for n, cell in enumerate(cells):
        left, top = (n % COLUMNS) * CELL, (n // COLUMNS) * CELL
        for y in range(CELL):
            sheet[top + y][left:left + CELL] = cell[y]
    return sheet


def preview(sheet, scale=4, backdrop=(214, 218, 222, 255)):
    """The sheet over a light grey, each pixel scale by scale, for README."""
    rows = []
    for row in sheet:
        line = []
        for p in row:
            line += [p if p[3] else backdrop] * scale
        rows += [line] * scale
    return png_rgba(rows)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--out', help='write into this folder instead of the tree')
    args = parser.parse_args()
    pack_dir = os.path.join(args.out, 'pip') if args.out else os.path.join(ROOT, 'pets', 'pip')
    docs_dir = args.out if args.out else os.path.join(ROOT, 'docs')
    os.makedirs(pack_dir, exist_ok=True)
    sheet = sheet_rows()
    with open(os.path.join(pack_dir, 'pet.ini'), 'w', newline='\n') as f:
        f.write(PET_INI)
    with open(os.path.join(pack_dir, 'script.txt'), 'w', newline='\n') as f:
        f.write(SCRIPT)
    with open(os.path.join(pack_dir, 'sheet.png'), 'wb') as f:
        f.write(png_rgba(sheet))
    with open(os.path.join(docs_dir, 'pip-sheet.png'), 'wb') as f:
        f.write(preview(sheet))
    return 0


if __name__ == '__main__':
    sys.exit(main())
