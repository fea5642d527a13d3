"""Byte writers for the picture formats the program and its docs use.

BMP (1, 4 and 8 bits per pixel, BITMAPINFOHEADER, bottom-up), ICO and CUR
(paletted XOR image plus AND mask per size) and PNG (RGB, no ancillary
chunks). Everything is written field by field with struct so the bytes depend
on the pixels alone and a re-run reproduces them exactly.
"""
import struct
import zlib


def _row_bytes(bits, width):
    # Rows of a DIB are padded to whole 32-bit words.
    return ((width * bits + 31) // 32) * 4


def _pack_row(indices, bits):
    out = bytearray(_row_bytes(bits, len(indices)))
    per_byte = 8 // bits
    for x, v in enumerate(indices):
        shift = 8 - bits * (x % per_byte + 1)
        out[x // per_byte] |= (v & ((1 << bits) - 1)) << shift
    return bytes(out)


def _palette_bytes(palette, entries):
    out = bytearray()
    for i in range(entries):
        r, g, b = palette[i] if i < len(palette) else (0, 0, 0)
        out += bytes((b, g, r, 0))
    return bytes(out)


def _info_header(width, height, bits, image_size, colours):
    return struct.pack('<IiiHHIIiiII', 40, width, height, 1, bits, 0,
                       image_size, 2835, 2835, colours, 0)


def bmp_bytes(pixels, palette, bits):
    """pixels: list of rows (top row first) of palette indices."""
    height = len(pixels)
    width = len(pixels[0])
    colours = 1 << bits
    assert len(palette) <= colours
    body = b''.join(_pack_row(row, bits) for row in reversed(pixels))
    table = _palette_bytes(palette, colours)
    offset = 14 + 40 + len(table)
    header = struct.pack('<2sIHHI', b'BM', offset + len(body), 0, 0, offset)
    return header + _info_header(width, height, bits, len(body), colours) + table + body


def _icon_image(pixels, palette, bits, transparent):
    """One icon/cursor image: header with doubled height, palette, XOR, AND."""
    height = len(pixels)
    width = len(pixels[0])
    colours = 1 << bits
    xor_rows = []
    and_rows = []
    for row in reversed(pixels):
        xor_rows.append(_pack_row([0 if v == transparent else v for v in row], bits))
        and_rows.append(_pack_row([1 if v == transparent else 0 for v in row], 1))
    body = b''.join(xor_rows) + b''.join(and_rows)
    return (_info_header(width, height * 2, bits, len(body), 0)
            + _palette_bytes(palette, colours) + body)


def icon_file_bytes(images, palette, bits, transparent, hotspots=None):
    """ICO (hotspots None) or CUR (one (x, y) per image) holding the images."""
    kind = 1 if hotspots is None else 2
    blobs = [_icon_image(img, palette, bits, transparent) for img in images]
    out = struct.pack('<HHH', 0, kind, len(images))
    offset = 6 + 16 * len(images)
    for i, img in enumerate(images):
        w, h = len(img[0]), len(img)
        if hotspots is None:
            plane_or_x, bits_or_y = 1, bits
            colour_count = (1 << bits) if bits < 8 else 0
        else:
            plane_or_x, bits_or_y = hotspots[i]
            colour_count = (1 << bits) if bits < 8 else 0
        out += struct.pack('<BBBBHHII', w % 256, h % 256, colour_count, 0,
                           plane_or_x, bits_or_y, len(blobs[i]), offset)
        offset += len(blobs[i])
    return out + b''.join(blobs)


def png_bytes(rgb_rows):
    """rgb_rows: list of rows of (r, g, b) tuples."""
    height = len(rgb_rows)
    width = len(rgb_rows[0])
    raw = bytearray()
    for row in rgb_rows:
        raw.append(0)
        for r, g, b in row:
            raw += bytes((r, g, b))

    def chunk(tag, data):
        return (struct.pack('>I', len(data)) + tag + data
                + struct.pack('>I', zlib.crc32(tag + data) & 0xffffffff))

    ihdr = struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', ihdr)
            + chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b''))


def read_bmp(data):
    """Palette indices (top row first) and palette of an uncompressed paletted BMP."""
    offset = struct.unpack_from('<I', data, 10)[0]
    _, width, height, _, bits, _, _, _, _, used, _ = struct.unpack_from('<IiiHHIIiiII', data, 14)
    colours = used or (1 << bits)
    palette = []
    for i in range(colours):
        b, g, r, _ = data[54 + 4 * i:58 + 4 * i]
        palette.append((r, g, b))
    stride = _row_bytes(bits, width)
    rows = []
    for y in range(abs(height)):
        start = offset + y * stride
        line = data[start:start + stride]
        row = []
        for x in range(width):
            byte = line[x * bits // 8]
            shift = 8 - bits * (x % (8 // bits) + 1)
            row.append((byte >> shift) & ((1 << bits) - 1))
        rows.append(row)
    if height > 0:
        rows.reverse()
    return rows, palette
