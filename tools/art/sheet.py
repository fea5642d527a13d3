"""The sprite sheet and the silhouette mask derived from it."""
import poses
from catrig import PALETTE, KEY_INDEX

COLUMNS, ROWS, CELL = 20, 6, 42
IMAGES = 108


def sheet_pixels():
    """840x252 rows of palette indices: image n in cell n-1, unused cells white."""
    width, height = COLUMNS * CELL, ROWS * CELL
    white = KEY_INDEX['paper']
    rows = [[white] * width for _ in range(height)]
    tbl = poses.table()
    crowded = []
    for n in range(1, IMAGES + 1):
        art = poses.cell(n, tbl)
        if not poses.inside(art):
            crowded.append(n)
        x0 = (n - 1) % COLUMNS * CELL
        y0 = (n - 1) // COLUMNS * CELL
        for y in range(CELL):
            for x in range(CELL):
                rows[y0 + y][x0 + x] = KEY_INDEX[art[y][x]]
    if crowded:
        raise SystemExit('images touching their cell edge: %s' % ', '.join(map(str, crowded)))
    return rows


def silhouette_pixels(sheet):
    """1 where the sheet is anything but the key colour."""
    key = KEY_INDEX['key']
    return [[0 if v == key else 1 for v in row] for row in sheet]


def sheet_palette():
    return [rgb for _, rgb in PALETTE]


def cell_of(sheet, n):
    x0 = (n - 1) % COLUMNS * CELL
    y0 = (n - 1) // COLUMNS * CELL
    return [row[x0:x0 + CELL] for row in sheet[y0:y0 + CELL]]
