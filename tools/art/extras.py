"""Everything besides the sheet: logo, film strip pieces, portrait, icon, cursors."""
import poses
from cat import render
from catrig import PALETTE, KEY_INDEX

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
GREY = (128, 128, 128)


# ---------------------------------------------------------------- film strip

def film_frame():
    """70x65: black side bands and cross bars, white window and slivers."""
    rows = []
    for y in range(65):
        row = []
        for x in range(70):
            black = x <= 10 or x >= 59 or 3 <= y <= 7 or 57 <= y <= 61
            row.append(0 if black else 1)
        rows.append(row)
    return rows, [BLACK, WHITE, GREY]


def perforation():
    """7x5 white hole with grey corners."""
    rows = [[1] * 7 for _ in range(5)]
    for x, y in ((0, 0), (6, 0), (0, 4), (6, 4)):
        rows[y][x] = 2
    return rows, [BLACK, WHITE, GREY]


# ---------------------------------------------------------------- logo

# Letters drawn on a grid two screen pixels to the cell; '#' is ink. Every
# glyph is 15 rows: caps use rows 0-11, lower case 4-11, descenders 12-14.
GLYPHS = {
    'M': ['##........##', '###......###', '####....####', '##.##..##.##', '##..####..##', '##...##...##',
          '##........##', '##........##', '##........##', '##........##', '##........##', '##........##'],
    'o': ['.', '.', '.', '.', '..#####..', '.##...##.', '##.....##', '##.....##', '##.....##', '##.....##',
          '.##...##.', '..#####..'],
    'n': ['.', '.', '.', '.', '##.####..', '###...##.', '##....##.', '##....##.', '##....##.', '##....##.',
          '##....##.', '##....##.'],
    'y': ['.', '.', '.', '.', '##....##', '##....##', '##....##', '##....##', '##....##', '##...###',
          '.#######', '......##', '......##', '##...##.', '.#####..'],
    'P': ['#######..', '##....##.', '##.....##', '##.....##', '##....##.', '#######..', '##.......',
          '##.......', '##.......', '##.......', '##.......', '##.......'],
    'a': ['.', '.', '.', '.', '.######.', '......##', '......##', '.#######', '##....##', '##....##',
          '##...###', '.####.##'],
    'w': ['.', '.', '.', '.', '##.......##', '##.......##', '##.......##', '##...#...##', '##..###..##',
          '##.##.##.##', '.###...###.', '..#.....#..'],
    's': ['.', '.', '.', '.', '.######', '##.....', '##.....', '.#####.', '.....##', '.....##',
          '.....##', '######.'],
    ' ': ['....'],
}

LOGO_COLOURS = [
    BLACK,               # 0: transparent background
    (16, 16, 24),        # 1: outline, near black so that it shows
    (255, 232, 180),     # 2..6: letter fill, light at the top
    (252, 204, 130),
    (244, 168, 84),
    (228, 132, 56),
    (196, 100, 40),
    (92, 44, 30),        # 7: drop shadow
    (255, 250, 236),     # 8: glint
    (250, 236, 170),     # 9: moon
    (214, 196, 120),     # 10: moon shade
]


def logo():
    """269x80, 8 bits: the title in our own pixel letters, the moon and the cat."""
    W, H = 269, 80
    text = 'Moony Paws'
    k = 2  # screen pixels per glyph cell
    ink = [[False] * W for _ in range(H)]
    widths = [max(len(r) for r in GLYPHS[ch]) for ch in text]
    total = sum(w * k for w in widths) + k * 2 * (len(text) - 1)
    x = 20
    top = 20
    for ch, w in zip(text, widths):
        for j, row in enumerate(GLYPHS[ch]):
            for i, c in enumerate(row):
                if c == '#':
                    for dy in range(k):
                        for dx in range(k):
                            ink[top + j * k + dy][x + i * k + dx] = True
        x += w * k + 2 * k
    text_right = x - 2 * k
    img = [[0] * W for _ in range(H)]
    # shadow, then a two pixel outline, then the fill shaded by height
    for y in range(H):
        for x in range(W):
            if y >= 3 and x >= 3 and ink[y - 3][x - 3]:
                img[y][x] = 7
    for y in range(H):
        for x in range(W):
            if any(0 <= y + dy < H and 0 <= x + dx < W and ink[y + dy][x + dx]
                   for dy in range(-2, 3) for dx in range(-2, 3) if abs(dx) + abs(dy) <= 3):
                img[y][x] = 1
    for y in range(H):
        for x in range(W):
            if ink[y][x]:
                band = (y - top) // 5
                img[y][x] = 2 + min(4, max(0, band))
                if not ink[y - 1][x]:
                    img[y][x] = 8 if (x + y) % 7 else 2
    # a crescent moon over the first letters
    cx, cy, r = 13, 12, 9
    for y in range(H):
        for x in range(W):
            d1 = (x - cx) ** 2 + (y - cy) ** 2
            d2 = (x - cx - 5) ** 2 + (y - cy + 3) ** 2
            if d1 <= r * r and d2 > (r - 1) ** 2 and img[y][x] == 0:
                img[y][x] = 9 if d1 <= (r - 2) ** 2 else 1
    # the cat itself, sitting at the end of the title
    pal = LOGO_COLOURS + [rgb for _, rgb in PALETTE]
    base = len(LOGO_COLOURS)
    art = poses.cell(14)
    ox, oy = min(W - 44, text_right + 4), H - 44
    for y in range(42):
        for x in range(42):
            key = art[y][x]
            if key != 'key':
                img[oy + y][ox + x] = base + KEY_INDEX[key]
    return img, pal


# ---------------------------------------------------------------- portrait

def portrait():
    """100x107, 8 bits: the cat's head and chest drawn at twice the pixel size, on white."""
    pose = poses.sit_pose(head={'yaw': 8, 'eyes': 'open', 'roll': 6})
    art = render(pose, yaw=74, size=(50, 54), scale=1.62, ground=63.0, shift=(2.0, 0.0))
    pal = [WHITE] + [rgb for _, rgb in PALETTE]
    rows = []
    for y in range(107):
        src = art[min(53, y // 2)]
        rows.append([0 if src[x // 2] == 'key' else 1 + KEY_INDEX[src[x // 2]] for x in range(100)])
    return rows, pal


# ---------------------------------------------------------------- icon and cursors

ICON_PALETTE = [BLACK] + [rgb for _, rgb in PALETTE[1:]]
TRANSPARENT = 0  # index 0 is black in the icon palette; the AND mask makes it clear

SMALL_HEAD = [
    '................',
    '.K...........K..',
    '.KK.........KK..',
    '.KPK.......KPK..',
    '.KPPKKKKKKKPPK..',
    '.KFFFFSFSFFFFK..',
    'KFFFFFFSFFFFFFK.',
    'KFFKKKFFFKKKFFK.',
    'KFFEKEFFFEKEFFK.',
    'KLFFFFWPWFFFFLK.',
    'KLFFFWWKWWFFFLK.',
    '.KFFFWKWKWFFFK..',
    '..KKFFWWWFFKK...',
    '....KKKKKKK.....',
    '................',
    '................',
]
HEAD_KEYS = {'.': 'key', 'K': 'outline', 'F': 'fur', 'L': 'fur_l', 'D': 'fur_d', 'S': 'stripe',
             'W': 'white', 'P': 'pink', 'E': 'eye', 'M': 'mouth'}


def _to_icon(rows):
    out = []
    for row in rows:
        out.append([TRANSPARENT if k == 'key' else KEY_INDEX[k] for k in row])
    return out


def icon_images():
    small = [[HEAD_KEYS[c] for c in row] for row in SMALL_HEAD]
    head = {'head_only': True, 'head': {'at': (0.0, 0.0, 0.0), 'yaw': 90}}
    mid = render(head, size=(32, 32), scale=1.45, ground=17.5, shift=(0.0, 0.0))
    big = render(head, size=(48, 48), scale=2.2, ground=26.5, shift=(0.0, 0.0))
    return [_to_icon(small), _to_icon(mid), _to_icon(big)]


ARROW = [
    'K...........',
    'KK..........',
    'KLK.........',
    'KLFK........',
    'KLFFK.......',
    'KLFFFK......',
    'KLFFFFK.....',
    'KLFFFFFK....',
    'KLFFFFFFK...',
    'KLFFFFFFFK..',
    'KLFFFFFFFFK.',
    'KLFFFFFKKKKK',
    'KLFFKLFK....',
    'KLFK.KLFK...',
    'KLK..KLFK...',
    'KK....KLFK..',
    'K.....KLFK..',
    '.......KLFK.',
    '.......KLFK.',
    '........KK..',
]

FIST = [
    '.......KKK.KKK.KKK......',
    '......KWWWKWWWKWWWKK....',
    '......KWWWKWWWKWWWKWK...',
    '....KKKWWWKWWWKWWWKWK...',
    '...KWWKWWWKWWWKWWWKWK...',
    '...KWWKWWWKWWWKWWWKWK...',
    '...KWWKWWWKWWWKWWWKWK...',
    '...KWWWKKKWKKKWKKKWWK...',
    '...KWWWWWWWWWWWWWWWWK...',
    '...KDWWWWWWWWWWWWWWWK...',
    '....KDWWWWWWWWWWWWWWK...',
    '....KDDWWWWWWWWWWWWK....',
    '.....KDDWWWWWWWWWWDK....',
    '......KDDDWWWWWWDDK.....',
    '.......KKDDDDDDDDK......',
    '.........KKKKKKKK.......',
]
CURSOR_KEYS = {'.': 'key', 'K': 'outline', 'W': 'white', 'L': 'fur_l', 'F': 'fur', 'D': 'white_d'}


def _cursor(art, ox, oy):
    rows = [['key'] * 32 for _ in range(32)]
    for j, line in enumerate(art):
        for i, c in enumerate(line):
            rows[oy + j][ox + i] = CURSOR_KEYS[c]
    return _to_icon(rows)


def arrow_cursor():
    """Pointer with its tip, the hot spot, at (0, 0)."""
    return _cursor(ARROW, 0, 0), (0, 0)


def grab_cursor():
    """A closed hand; the hot spot is in the middle of the palm."""
    return _cursor(FIST, 4, 8), (16, 17)
