#!/usr/bin/env python3
"""Checks a screen area against one of the UI harness's checker pictures drawn at a scale:
every pixel must be the checker's colour of the picture pixel it falls in, so that each
picture pixel shows as an exact SCALE by SCALE block.

    checker.py X Y WIDTH HEIGHT SCALE SQUARE FIRST SECOND [KEY BACKGROUND]
    checker.py blocks X Y WIDTH HEIGHT SCALE

reads the root window's area (WIDTH by HEIGHT picture pixels at X, Y, so WIDTH * SCALE by
HEIGHT * SCALE screen pixels) with ImageMagick's import. The picture's pixel (x, y) is
SECOND where (x / SQUARE + y / SQUARE) is odd, else FIRST (colours as RRGGBB); a picture
colour equal to KEY shows BACKGROUND instead. Prints "ok" or the first wrong pixel and
exits 1. With "blocks" only the blocks are checked: each of one colour, whatever it is.
"""
import subprocess
import sys


def read_area(x, y, wide, high):
    data = subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (wide, high, x, y),
                           "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
    if len(data) != wide * high * 3:
        sys.exit("read %d bytes, expected %d" % (len(data), wide * high * 3))
    return lambda sx, sy: int.from_bytes(data[(sy * wide + sx) * 3:(sy * wide + sx) * 3 + 3], "big")


def blocks(argv):
    x, y, width, height, scale = (int(a) for a in argv[2:7])
    pixel = read_area(x, y, width * scale, height * scale)
    for sy in range(height * scale):
        for sx in range(width * scale):
            corner = pixel(sx - sx % scale, sy - sy % scale)
            if pixel(sx, sy) != corner:
                print("screen pixel (%d,%d) of the area is %06x, its block's corner %06x"
                      % (sx, sy, pixel(sx, sy), corner))
                return 1
    print("ok")
    return 0


def main(argv):
    if argv[1] == "blocks":
        return blocks(argv)
    x, y, width, height, scale, square = (int(a) for a in argv[1:7])
    first, second = (int(a, 16) for a in argv[7:9])
    key = background = None
    if len(argv) > 10:
        key, background = int(argv[9], 16), int(argv[10], 16)
    wide, high = width * scale, height * scale
    pixel = read_area(x, y, wide, high)
    for sy in range(high):
        for sx in range(wide):
            px, py = sx // scale, sy // scale
            want = second if (px // square + py // square) % 2 else first
            if want == key:
                want = background
            got = pixel(sx, sy)
            if got != want:
                print("screen pixel (%d,%d) of the area is %06x, expected %06x" % (sx, sy, got, want))
                return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
