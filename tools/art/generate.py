#!/usr/bin/env python3
"""Generate all of Moony Paws' artwork from the cat rig in this folder.

    python3 tools/art/generate.py            # the committed files in resources/ and docs/
    python3 tools/art/generate.py --out DIR  # everything into DIR instead

Standard library only; the animated previews are put together by
ImageMagick's convert when it is installed (skipped with a note otherwise).
The output depends on nothing but this source: no clock, no randomness.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import extras  # noqa: E402
import imgfmt  # noqa: E402
import sheet  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))

# Contact sheet and previews show the key colour as this light grey.
BACKDROP = (214, 218, 222)

DIGITS = {
    '0': ['###', '#.#', '#.#', '#.#', '###'], '1': ['.#.', '##.', '.#.', '.#.', '###'],
    '2': ['###', '..#', '###', '#..', '###'], '3': ['###', '..#', '.##', '..#', '###'],
    '4': ['#.#', '#.#', '###', '..#', '..#'], '5': ['###', '#..', '###', '..#', '###'],
    '6': ['###', '#..', '###', '#.#', '###'], '7': ['###', '..#', '.#.', '.#.', '.#.'],
    '8': ['###', '#.#', '###', '#.#', '###'], '9': ['###', '#.#', '###', '..#', '###'],
    'r': ['...', '##.', '#..', '#..', '#..'],
}

# Cycles worth watching, as the behaviour plays them ('r' = mirrored).
PREVIEWS = [
    ('walk', ['2', '3', '4', '5', '6', '7']),
    ('run', ['19', '20']),
    ('climb', ['38', '38', 'r38', 'r38']),
    ('yawn-sitting', ['14', '21', '21', '22', '22', '22', '22', '21', '21', '14']),
    ('yawn-loaf', ['11', '12', '12', '13', '13', '13', '13', '12', '12', '11']),
    ('grooming', ['65', '65', '66', '67', '66', '67', '66', '67', '68', '72', '68', '72', '68', '72']),
    ('sleep-curled', ['48', '48', '48', '49', '49', '49']),
    ('sleep-front', ['107', '108', '107', '108']),
]


def cell_rgb(sheet_rows, n, mirrored=False):
    rgb = sheet.sheet_palette()
    rows = []
    for row in sheet.cell_of(sheet_rows, n):
        line = [BACKDROP if v == 0 else rgb[v] for v in row]
        rows.append(line[::-1] if mirrored else line)
    return rows


def scaled(rows, k):
    out = []
    for row in rows:
        line = [p for p in row for _ in range(k)]
        out.extend([line] * k)
    return out


def draw_text(canvas, x, y, text, k, colour):
    for ch in text:
        glyph = DIGITS[ch]
        for j, row in enumerate(glyph):
            for i, c in enumerate(row):
                if c == '#':
                    for dy in range(k):
                        for dx in range(k):
                            canvas[y + j * k + dy][x + i * k + dx] = colour
        x += 4 * k


def contact_sheet(sheet_rows):
    """Every used cell at four times its size under its image number."""
    k, label, gap = 4, 14, 4
    tile_w, tile_h = 42 * k, 42 * k + label
    width = sheet.COLUMNS * (tile_w + gap) + gap
    height = sheet.ROWS * (tile_h + gap) + gap
    canvas = [[(250, 250, 250)] * width for _ in range(height)]
    for n in range(1, sheet.IMAGES + 1):
        col, row = (n - 1) % sheet.COLUMNS, (n - 1) // sheet.COLUMNS
        x0 = gap + col * (tile_w + gap)
        y0 = gap + row * (tile_h + gap)
        draw_text(canvas, x0 + 2, y0 + 2, str(n), 2, (40, 40, 40))
        for y, line in enumerate(scaled(cell_rgb(sheet_rows, n), k)):
            canvas[y0 + label + y][x0:x0 + tile_w] = line
    return imgfmt.png_bytes(canvas)


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(data)


def previews(sheet_rows, folder):
    convert = shutil.which('convert')
    if not convert:
        print('note: ImageMagick convert not found, animated previews skipped')
        return
    os.makedirs(folder, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for name, frames in PREVIEWS:
            files = []
            for i, f in enumerate(frames):
                n = int(f.lstrip('r'))
                png = os.path.join(tmp, '%s-%02d.png' % (name, i))
                write(png, imgfmt.png_bytes(scaled(cell_rgb(sheet_rows, n, f.startswith('r')), 3)))
                files.append(png)
            out = os.path.join(folder, name + '.gif')
            subprocess.run([convert, '-delay', '15', '-loop', '0'] + files + ['+repage', out], check=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--out', help='write everything into this folder')
    args = ap.parse_args()
    if args.out:
        res = docs = args.out
        prev = os.path.join(args.out, 'previews')
    else:
        res = os.path.join(ROOT, 'resources')
        docs = os.path.join(ROOT, 'docs')
        prev = os.path.join(docs, 'previews')

    rows = sheet.sheet_pixels()
    pal = sheet.sheet_palette()
    write(os.path.join(res, 'sprites.bmp'), imgfmt.bmp_bytes(rows, pal, 4))
    write(os.path.join(res, 'silhouette.bmp'),
          imgfmt.bmp_bytes(sheet.silhouette_pixels(rows), [(0, 0, 0), (255, 255, 255)], 1))
    img, lpal = extras.logo()
    write(os.path.join(res, 'logo.bmp'), imgfmt.bmp_bytes(img, lpal, 8))
    img, fpal = extras.film_frame()
    write(os.path.join(res, 'film_frame.bmp'), imgfmt.bmp_bytes(img, fpal, 4))
    img, ppal = extras.perforation()
    write(os.path.join(res, 'perforation.bmp'), imgfmt.bmp_bytes(img, ppal, 4))
    img, ppal = extras.portrait()
    write(os.path.join(res, 'portrait.bmp'), imgfmt.bmp_bytes(img, ppal, 8))
    write(os.path.join(res, 'moony-paws.ico'),
          imgfmt.icon_file_bytes(extras.icon_images(), extras.ICON_PALETTE, 4, extras.TRANSPARENT))
    arrow, arrow_hot = extras.arrow_cursor()
    write(os.path.join(res, 'cat.cur'),
          imgfmt.icon_file_bytes([arrow], extras.ICON_PALETTE, 4, extras.TRANSPARENT, [arrow_hot]))
    grab, grab_hot = extras.grab_cursor()
    write(os.path.join(res, 'grab.cur'),
          imgfmt.icon_file_bytes([grab], extras.ICON_PALETTE, 4, extras.TRANSPARENT, [grab_hot]))
    write(os.path.join(docs, 'contact-sheet.png'), contact_sheet(rows))
    previews(rows, prev)
    return 0


if __name__ == '__main__':
    sys.exit(main())
