#!/usr/bin/env python3
"""Reads the Wayland tests' screenshots (grim -t ppm): where the cat is, and what colour.

    picture.py box FILE COLOUR...     the box of the pixels of none of the colours
                                      (RRGGBB): "X Y WIDTH HEIGHT", or "none"
    picture.py pixel FILE X Y         the pixel's colour, RRGGBB
    picture.py blocks FILE X Y W H N  "yes" when every N by N block of the area, from its
                                      corner, is of one colour (a sprite pixel drawn N by N)
    picture.py line FILE X Y W H      "yes" when some row of the area is dark (every channel
                                      below 0x60) in all of its W pixels: a stroke across
    SHEET MASK, where they come, are the built-in cat's bitmaps, or a pet pack's folder and -

    picture.py cell SHEET MASK SCALE X Y FILE [IX IY IW IH]
                                      the cell the shot shows at X, Y, its sprite pixels
                                      SCALE by SCALE: "IMAGE MIRRORED", or "none"; pixels
                                      inside the rectangle IX IY IW IH (a pointer drawn
                                      over the pet) are left out
    picture.py find SHEET MASK SCALE FILE COLOUR
                                      the cell of the top-most, left-most pixel not of
                                      COLOUR (RRGGBB, the desktop's), where the shot shows
                                      it whole: "X Y IMAGE MIRRORED", or "none"
    picture.py mask MASK IMAGE MIRRORED X Y     (MASK: the silhouette, or a pack's folder)
                                      1 when pixel X, Y of the cell is the cat's, else 0
    picture.py inner MASK IMAGE MIRRORED
                                      "X Y": a pixel of the cell that is the cat's, with
                                      the cat's pixels all round it
    picture.py walk SIM SHEET MASK SCALE DX DY FILE...
                                      the shots (in the order taken) against the simulator's
                                      lines: each shows, at the place of a state no earlier
                                      than the last one found, that state's cell, every sprite
                                      pixel an exact SCALE by SCALE block; the world's origin
                                      is DX, DY on the shots. The first third may show no
                                      pet yet. Prints "states SEEN places PLACES mirrored
                                      MIRRORED" (shots of a mirrored cell) or why a shot fits
                                      no state
"""
import os
import struct
import sys
import zlib


def read_ppm(path):
    with open(path, "rb") as source:
        data = source.read()
    fields = []
    at = 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at) + 1
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    if fields[0] != b"P6" or int(fields[3]) != 255:
        sys.exit("picture.py: %s is not an 8-bit PPM" % path)
    return int(fields[1]), int(fields[2]), data[at + 1:]


def colour(pixels, width, x, y):
    at = (y * width + x) * 3
    return "%02x%02x%02x" % tuple(pixels[at:at + 3])


def bitmap(path):
    """A BMP's pixel function (x, y from the top) giving 0xRRGGBB, for 1, 4 or 8 bits."""
    data = open(path, "rb").read()
    offset = struct.unpack_from("<I", data, 10)[0]
    header, width, height = struct.unpack_from("<Iii", data, 14)
    bits = struct.unpack_from("<H", data, 28)[0]
    palette = [struct.unpack_from("<BBB", data, 14 + header + 4 * i) for i in range(1 << bits)]
    stride = ((width * bits + 31) // 32) * 4

    def pixel(x, y):
        at = offset + (height - 1 - y) * stride + x * bits // 8
        shift = 8 - bits - (x * bits) % 8
        b, g, r = palette[(data[at] >> shift) & ((1 << bits) - 1)]
        return r << 16 | g << 8 | b
    return pixel, width, height


def png_rgba(path):
    """An 8-bit RGBA PNG, not interlaced (as a pack's sheet is): width, height and a pixel
    function (x, y from the top) giving (0xRRGGBB, alpha)."""
    data = open(path, "rb").read()
    at, idat = 8, b""
    while at < len(data):
        length, tag = struct.unpack_from(">I4s", data, at)
        body = data[at + 8:at + 8 + length]
        if tag == b"IHDR":
            width, height, depth, kind, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if (depth, kind, interlace) != (8, 6, 0):
                sys.exit("picture.py: %s is not 8-bit RGBA, not interlaced" % path)
        elif tag == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 4
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - 4] if x >= 4 else 0
            up = previous[x]
            corner = previous[x - 4] if x >= 4 else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                guess = left + up - corner
                near = min((abs(guess - left), 0, left), (abs(guess - up), 1, up),
                           (abs(guess - corner), 2, corner))[2]
                line[x] = (line[x] + near) & 255
        rows.append(line)
        previous = line

    def pixel(x, y):
        r, g, b, a = rows[y][x * 4:x * 4 + 4]
        return r << 16 | g << 8 | b, a
    return pixel, width, height


def pack_cells(folder):
    """A pack's folder: its sheet's pixel function as bitmap() gives (0 where the alpha is
    below 128), its silhouette's, and the cell's width and height from pet.ini."""
    size = {}
    for line in open(os.path.join(folder, "pet.ini")):
        key, _, value = line.split(";")[0].partition("=")
        size[key.strip().lower()] = value.strip()
    sheet, width, height = png_rgba(os.path.join(folder, "sheet.png"))
    cell_width, cell_height = int(size["cell width"]), int(size["cell height"])
    return ((lambda x, y: sheet(x, y)[0]), (lambda x, y: sheet(x, y)[1] >= 128),
            width, height, cell_width, cell_height)


def art(sheet_path, mask_path):
    """The built-in cat's sprites and silhouette, or a pack (SHEET a pack's folder, MASK
    then '-'): sheet, mask, sheet width and height, cell width and height."""
    if os.path.isdir(sheet_path):
        return pack_cells(sheet_path)
    sheet, sheet_width, sheet_height = bitmap(sheet_path)
    mask, _, _ = bitmap(mask_path)
    return sheet, mask, sheet_width, sheet_height, 42, 42


def silhouette(path):
    """The built-in cat's silhouette bitmap, or a pack's folder: its pixel function, the
    cell's width and height, and cells in a row."""
    if os.path.isdir(path):
        _, mask, width, _, cw, ch = pack_cells(path)
        return mask, cw, ch, width // cw
    mask, width, _ = bitmap(path)
    return mask, 42, 42, width // 42


def cell_table(sheet_path, mask_path):
    """cell(image, mirrored): the cat's pixels of a cell as (x, y, 0xRRGGBB); .count cells."""
    sheet, mask, sheet_width, sheet_height, cw, ch = art(sheet_path, mask_path)
    columns = sheet_width // cw
    cells = {}

    def cell(image, mirrored):
        if (image, mirrored) not in cells:
            column, row = image % columns, image // columns
            cells[(image, mirrored)] = [
                (cw - 1 - n if mirrored else n, i, sheet(column * cw + n, row * ch + i))
                for n in range(cw) for i in range(ch) if mask(column * cw + n, row * ch + i)]
        return cells[(image, mirrored)]
    cell.count = columns * (sheet_height // ch)
    return cell


def shows(shot, pixels_of_cell, x, y, scale, ignored=(0, 0, 0, 0)):
    """Whether the shot has the cell's pixels at screen X, Y, each SCALE by SCALE."""
    width, height, pixels = shot
    ix, iy, iw, ih = ignored
    for n, i, rgb in pixels_of_cell:
        for a in range(scale):
            for b in range(scale):
                px, py = x + n * scale + a, y + i * scale + b
                if ix <= px < ix + iw and iy <= py < iy + ih:
                    continue
                if px >= width or py >= height:
                    return False
                at = (py * width + px) * 3
                if pixels[at] << 16 | pixels[at + 1] << 8 | pixels[at + 2] != rgb:
                    return False
    return True


def which_cell(argv):
    cell = cell_table(argv[0], argv[1])
    scale, x, y = int(argv[2]), int(argv[3]), int(argv[4])
    shot = read_ppm(argv[5])
    ignored = tuple(int(v) for v in argv[6:10]) if len(argv) >= 10 else (0, 0, 0, 0)
    for image in range(cell.count):
        for mirrored in (0, 1):
            if cell(image, mirrored) and shows(shot, cell(image, mirrored), x, y, scale, ignored):
                print("%d %d" % (image, mirrored))
                return 0
    print("none")
    return 0


def find_cell(argv):
    cell = cell_table(argv[0], argv[1])
    scale = int(argv[2])
    shot = read_ppm(argv[3])
    width, height, pixels = shot
    desktop = bytes.fromhex(argv[4]) * width
    for y in range(height):
        row = pixels[y * width * 3:(y + 1) * width * 3]
        if row != desktop:
            x = next(n for n in range(width) if row[n * 3:n * 3 + 3] != desktop[:3])
            break
    else:
        print("none")
        return 0
    for image in range(cell.count):
        for mirrored in (0, 1):
            if not cell(image, mirrored):
                continue
            # The cell's own top-most, left-most pixel of the cat is the one found.
            n, i, _ = min(cell(image, mirrored), key=lambda p: (p[1], p[0]))
            cx, cy = x - n * scale, y - i * scale
            if cx >= 0 and cy >= 0 and shows(shot, cell(image, mirrored), cx, cy, scale):
                print("%d %d %d %d" % (cx, cy, image, mirrored))
                return 0
    print("none")
    return 0


def walk(argv):
    sim_path = argv[0]
    cell = cell_table(argv[1], argv[2])
    scale, dx, dy = int(argv[3]), int(argv[4]), int(argv[5])
    expected = []
    for line in open(sim_path):
        state = tuple(int(v) for v in line.split()[4:8])
        if not expected or expected[-1] != state:
            expected.append(state)
    shots = [read_ppm(path) for path in argv[6:]]

    def state_shown(shot, state):
        x, y, image, mirrored = state
        return shows(shot, cell(image, mirrored), dx + x * scale, dy + y * scale, scale)

    j = 0
    places = set()
    seen = 0
    mirrored = 0
    for k, shot in enumerate(shots):
        found = next((i for i in range(j, min(j + 60, len(expected))) if state_shown(shot, expected[i])), None)
        if found is None and not seen and k < len(shots) // 3:
            continue  # taken before the pet first showed
        if found is None:
            print("shot %d shows none of the simulator's states %d to %d (from %d,%d)" % (
                k, j, j + 59, expected[j][0], expected[j][1]))
            return 1
        j = found
        seen += 1
        mirrored += expected[j][3]
        places.add(expected[j][:2])
    print("states %d places %d mirrored %d" % (seen, len(places), mirrored))
    return 0


def main(argv):
    if argv[1] == "walk":
        return walk(argv[2:])
    if argv[1] == "cell":
        return which_cell(argv[2:])
    if argv[1] == "find":
        return find_cell(argv[2:])
    if argv[1] in ("inner", "mask"):
        mask, cw, ch, columns = silhouette(argv[2])
        image, mirrored = int(argv[3]), int(argv[4])

        def cat(x, y):
            px = (image % columns) * cw + (cw - 1 - x if mirrored else x)
            return 0 <= x < cw and 0 <= y < ch and mask(px, (image // columns) * ch + y)
        if argv[1] == "mask":
            print(1 if cat(int(argv[5]), int(argv[6])) else 0)
            return 0
        for y in range(ch // 2, ch):
            for x in range(cw // 4, cw - cw // 4):
                if all(cat(x + a, y + b) for a in (-1, 0, 1) for b in (-1, 0, 1)):
                    print("%d %d" % (x, y))
                    return 0
        print("none")
        return 1
    command, path = argv[1], argv[2]
    width, height, pixels = read_ppm(path)
    if command == "box":
        ignored = {bytes.fromhex(c) for c in argv[3:]}
        left, top, right, bottom = width, height, -1, -1
        for y in range(height):
            row = pixels[y * width * 3:(y + 1) * width * 3]
            for x in range(width):
                if row[x * 3:x * 3 + 3] not in ignored:
                    left, right = min(left, x), max(right, x)
                    top, bottom = min(top, y), max(bottom, y)
        print("none" if right < 0 else "%d %d %d %d" % (left, top, right - left + 1, bottom - top + 1))
    elif command == "pixel":
        print(colour(pixels, width, int(argv[3]), int(argv[4])))
    elif command == "blocks":
        x0, y0, w, h, n = (int(v) for v in argv[3:8])
        for by in range(y0, y0 + h - n + 1, n):
            for bx in range(x0, x0 + w - n + 1, n):
                first = colour(pixels, width, bx, by)
                for y in range(by, by + n):
                    for x in range(bx, bx + n):
                        if colour(pixels, width, x, y) != first:
                            print("no %d %d" % (x, y))
                            return 0
        print("yes")
    elif command == "line":
        x0, y0, w, h = (int(v) for v in argv[3:7])
        dark = [all(max(pixels[(y * width + x) * 3:(y * width + x) * 3 + 3]) < 0x60
                    for x in range(x0, x0 + w)) for y in range(y0, y0 + h)]
        print("yes" if any(dark) else "no")
    else:
        sys.exit("picture.py: box, pixel, blocks or line")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
