#!/usr/bin/env python3
"""What X can tell about the pet window, for the X11 end-to-end cases (tests/end_to_end), through libX11 and libXext.

    probe.py find                      the pet window's id (class "moony-paws"), or nothing
    probe.py find-all                  every pet window's id, one a line, in the order they
                                       were made (their ids' order within one connection)
    probe.py clients WID...            how many X connections made the windows
    probe.py menu                      x y width height of the program's visible pop-up
                                       menu (typed _NET_WM_WINDOW_TYPE_MENU); 1 when none
    probe.py menus                     how many pop-up menus are visible (one at most)
    probe.py grabbed                   1 when a client holds the pointer (a press on a
                                       window of the program does), else 0
    probe.py info WID                  x y width height override-redirect mapped top-of-stack
    probe.py look WID                  x y and a hash of the window's pixels
    probe.py cat-point WID             a point on the cat in screen coordinates: the middle
                                       of the tallest rectangle of the shape
    probe.py cover WID SECONDS         maps a window over the pet; prints 1 when the pet is
                                       on top again within SECONDS
    probe.py watch WID SECONDS         each change of position or shape: "x y SHAPE", SHAPE
                                       the sorted pixels of the bounding shape, hashed
    probe.py walk WID SECONDS SIM MASK [WxH]
                                       compares the watched path and shapes with the
                                       simulator's lines (file SIM) and the silhouette (MASK)
    probe.py scaled WID SCALE MASK     1 when the shape is some cell's silhouette (MASK), every
                                       pixel of it a SCALE by SCALE block
    probe.py pictures WID SECONDS SHEET MASK [WxH]
                                       for SECONDS, each new frame's pixels inside the shape
                                       compared with the cell of the sheet (SHEET) whose
                                       silhouette (MASK) the shape is
    (MASK and SHEET are the built-in cat's bitmaps, cells of 42 by 42, or a pack's sheet.png,
    whose alpha is its silhouette, with its cells' size WxH given)
    probe.py full-screen WID W H [WID...]
                                       plays a window manager's part: a window marked
                                       _NET_WM_STATE_FULLSCREEN made the root's
                                       _NET_ACTIVE_WINDOW, small, then W by H at 0,0, then
                                       unmarked, marked, no longer active; prints whether the
                                       pet was mapped after each step (with more windows,
                                       1 when all were, 0 when none was, x between)
    probe.py icon WID ICO              the window's _NET_WM_ICON compared with every image
                                       of the icon file ICO: "icons 16x16 32x32 ..." when
                                       each is there pixel for pixel
"""
import ctypes
import ctypes.util
import importlib.machinery
import os
import struct
import sys
import time
import types
import zlib

x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
xext = ctypes.CDLL(ctypes.util.find_library("Xext"))
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XFree.argtypes = [ctypes.c_void_p]


class XRectangle(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short),
                ("width", ctypes.c_ushort), ("height", ctypes.c_ushort)]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
                ("visual", ctypes.c_void_p), ("root", ctypes.c_ulong), ("class", ctypes.c_int),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class XClassHint(ctypes.Structure):
    _fields_ = [("res_name", ctypes.c_void_p), ("res_class", ctypes.c_void_p)]


class XSetWindowAttributes(ctypes.Structure):
    _fields_ = [("background_pixmap", ctypes.c_ulong), ("background_pixel", ctypes.c_ulong),
                ("border_pixmap", ctypes.c_ulong), ("border_pixel", ctypes.c_ulong),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                ("event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("cursor", ctypes.c_ulong)]


x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(XWindowAttributes)]
x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                           ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                           ctypes.POINTER(ctypes.c_uint)]
x11.XGetClassHint.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(XClassHint)]
x11.XCreateWindow.restype = ctypes.c_ulong
x11.XCreateWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                              ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ctypes.c_int, ctypes.c_uint,
                              ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(XSetWindowAttributes)]
x11.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long,
                                   ctypes.c_long, ctypes.c_int, ctypes.c_ulong,
                                   ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
                                   ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
                                   ctypes.POINTER(ctypes.c_void_p)]
x11.XGrabPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_uint,
                             ctypes.c_int, ctypes.c_int, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]
x11.XUngrabPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
for name in ("XMapRaised", "XDestroyWindow"):
    getattr(x11, name).argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong,
                                ctypes.c_int, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
x11.XDeleteProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong]
x11.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long,
                                   ctypes.c_long, ctypes.c_int, ctypes.c_ulong,
                                   ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
                                   ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
                                   ctypes.POINTER(ctypes.c_void_p)]
x11.XMoveResizeWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                  ctypes.c_uint, ctypes.c_uint]
x11.XGetImage.restype = ctypes.c_void_p
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                          ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x11.XGetPixel.restype = ctypes.c_ulong
x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
x11.XDestroyImage.argtypes = [ctypes.c_void_p]
xext.XShapeGetRectangles.restype = ctypes.POINTER(XRectangle)
xext.XShapeGetRectangles.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                     ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("probe: cannot open the display")
root = x11.XDefaultRootWindow(display)


def children():
    parent, root_return = ctypes.c_ulong(), ctypes.c_ulong()
    kids, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
    if not x11.XQueryTree(display, root, ctypes.byref(root_return), ctypes.byref(parent),
                          ctypes.byref(kids), ctypes.byref(count)):
        return []
    result = [kids[i] for i in range(count.value)]  # bottom to top
    if count.value:
        x11.XFree(kids)
    return result


def pet_windows():
    found = []
    for window in children():
        hint = XClassHint()
        if x11.XGetClassHint(display, window, ctypes.byref(hint)):
            name = ctypes.string_at(hint.res_name) if hint.res_name else b""
            for field in (hint.res_name, hint.res_class):
                if field:
                    x11.XFree(field)
            if name == b"moony-paws":
                found.append(window)
    return found


def find():
    found = pet_windows()
    return found[0] if found else None


# The server gives each connection a range of ids: the bits above its resource mask name the
# connection (Xvfb and Xorg keep 21 bits for the ids within one).
def client_of(window):
    return window >> 21


def window_type(window):
    """The first atom of the window's _NET_WM_WINDOW_TYPE, or 0."""
    kind, format_, count, after = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong()
    data = ctypes.c_void_p()
    prop = x11.XInternAtom(display, b"_NET_WM_WINDOW_TYPE", 0)
    if x11.XGetWindowProperty(display, window, prop, 0, 1, 0, 4, ctypes.byref(kind), ctypes.byref(format_),
                              ctypes.byref(count), ctypes.byref(after), ctypes.byref(data)) != 0:
        return 0
    atom = ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong))[0] if data.value and count.value else 0
    if data.value:
        x11.XFree(data)
    return atom


def menus():
    """The visible pop-up menus' attributes."""
    menu_type = x11.XInternAtom(display, b"_NET_WM_WINDOW_TYPE_MENU", 0)
    shown = []
    for window in children():
        a = attributes(window)
        if a is not None and a.map_state == 2 and window_type(window) == menu_type:
            shown.append(a)
    return shown


def menu():
    """The visible pop-up menu's attributes, or None."""
    shown = menus()
    return shown[0] if shown else None


def pointer_grabbed():
    """XGrabPointer from here fails with AlreadyGrabbed while another client holds it."""
    result = x11.XGrabPointer(display, root, 0, 1 << 2, 1, 1, 0, 0, 0)
    if result == 0:
        x11.XUngrabPointer(display, 0)
        x11.XSync(display, 0)
    return result == 1


def cat_point(window):
    """A point on the cat, on the screen: the middle of the shape's tallest rectangle."""
    a = attributes(window)
    if a is None:
        return None
    count, ordering = ctypes.c_int(), ctypes.c_int()
    rects = xext.XShapeGetRectangles(display, window, 0, ctypes.byref(count), ctypes.byref(ordering))
    best = None
    for i in range(count.value):
        r = rects[i]
        if best is None or r.height > best[3]:
            best = (r.x, r.y, r.width, r.height)
    if count.value:
        x11.XFree(rects)
    x, y, width, height = best or (0, 0, a.width, a.height)
    return a.x + x + width // 2, a.y + y + height // 2


def attributes(window):
    a = XWindowAttributes()
    if not x11.XGetWindowAttributes(display, window, ctypes.byref(a)):
        return None
    return a


def on_top(window):
    mapped = [w for w in children() if (attributes(w) or XWindowAttributes()).map_state == 2]
    return bool(mapped) and mapped[-1] == window


def shape(window):
    count, ordering = ctypes.c_int(), ctypes.c_int()
    rects = xext.XShapeGetRectangles(display, window, 0, ctypes.byref(count), ctypes.byref(ordering))
    pixels = set()
    for i in range(count.value):
        r = rects[i]
        for y in range(r.y, r.y + r.height):
            for x in range(r.x, r.x + r.width):
                pixels.add((x, y))
    if count.value:
        x11.XFree(rects)
    return frozenset(pixels)


def watch(window, seconds):
    """The distinct (x, y, shape) states seen, in order."""
    seen = []
    end = time.time() + seconds
    while time.time() < end:
        a = attributes(window)
        if a is None:
            break
        state = (a.x, a.y, shape(window))
        if not seen or seen[-1] != state:
            seen.append(state)
        time.sleep(0.002)
    return seen


def png_rgba(path):
    """An 8-bit RGBA PNG (a pack's sheet) as width, height and rows of bytes, 4 a pixel."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit("probe: %s is not a PNG" % path)
    at, packed, header = 8, b"", None
    while at + 8 <= len(data):
        length, kind = struct.unpack_from(">I4s", data, at)
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            packed += body
        elif kind == b"IEND":
            break
        at += 12 + length
    if not header or header[2] != 8 or header[3] != 6 or header[6] != 0:
        sys.exit("probe: %s is not an 8-bit RGBA PNG without interlace" % path)
    width, height = header[0], header[1]
    raw = zlib.decompress(packed)
    stride = width * 4
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = previous[i]
            c = previous[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, rows


def cell_size(text):
    """WxH as two numbers; 42 by 42 without it."""
    if not text:
        return 42, 42
    width, height = text.split("x")
    return int(width), int(height)


def mask_cells(path, size=(42, 42)):
    cw, ch = size
    if path.endswith(".png"):
        width, height, rows = png_rgba(path)

        def pixel(px, py):
            return rows[py][px * 4 + 3] >= 128
    else:
        width, height, pixel = bmp_mask(path)
    columns = width // cw

    def cell(image, mirrored):
        column, row = image % columns, image // columns
        result = set()
        for n in range(cw):
            for i in range(ch):
                if pixel(column * cw + n, row * ch + i):
                    result.add((cw - 1 - n if mirrored else n, i))
        return frozenset(result)
    cell.count = columns * (height // ch)
    return cell


def bmp_mask(path):
    """The built-in silhouette bitmap: width, height and whether a pixel is the cat's."""
    data = open(path, "rb").read()
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    palette0 = data[54:57]
    stride = ((width + 31) // 32) * 4
    inverted = palette0 != b"\0\0\0"

    def pixel(px, py):
        row = height - 1 - py
        bit = (data[offset + row * stride + px // 8] >> (7 - px % 8)) & 1
        return bit != inverted
    return width, height, pixel


def sheet_cells(path, size=(42, 42)):
    """The 0xRRGGBB pixels of a cell of a 4- or 8-bit sheet or a pack's, as drawn or
    mirrored."""
    cw, ch = size
    if path.endswith(".png"):
        width, height, rows = png_rgba(path)

        def colour(px, py):
            r, g, b = rows[py][px * 4:px * 4 + 3]
            return r << 16 | g << 8 | b
    else:
        width, height, colour = bmp_colours(path)
    columns = width // cw

    def cell(image, mirrored):
        column, row = image % columns, image // columns
        return {(cw - 1 - n if mirrored else n, i): colour(column * cw + n, row * ch + i)
                for n in range(cw) for i in range(ch)}
    return cell, columns * (height // ch)


def bmp_colours(path):
    """The built-in sheet, a 4- or 8-bit bitmap: width, height and a pixel's 0xRRGGBB."""
    data = open(path, "rb").read()
    offset = struct.unpack_from("<I", data, 10)[0]
    header, width, height = struct.unpack_from("<Iii", data, 14)
    bits = struct.unpack_from("<H", data, 28)[0]
    palette = [struct.unpack_from("<BBB", data, 14 + header + 4 * i) for i in range(1 << bits)]
    stride = ((width * bits + 31) // 32) * 4

    def colour(px, py):
        byte = data[offset + (height - 1 - py) * stride + px * bits // 8]
        index = byte if bits == 8 else (byte >> 4 if px % 2 == 0 else byte & 15)
        b, g, r = palette[index]
        return r << 16 | g << 8 | b
    return width, height, colour


def window_pixels(window, points, size=(42, 42)):
    image = x11.XGetImage(display, window, 0, 0, size[0], size[1], 0xffffffff, 2)  # ZPixmap
    if not image:
        return None
    pixels = {(x, y): x11.XGetPixel(image, x, y) & 0xffffff for x, y in points}
    x11.XDestroyImage(image)
    return pixels


def pictures(window, seconds, sheet_path, mask_path, size=(42, 42)):
    silhouette = mask_cells(mask_path, size)
    cell, count = sheet_cells(sheet_path, size)
    by_shape = {}
    for image in range(count):
        for mirrored in (0, 1):
            by_shape.setdefault(silhouette(image, mirrored), []).append((image, mirrored))
    pictures_of = {}

    def check():
        """None for a frame read between two changes and matching; else why not."""
        before = shape(window)
        pixels = window_pixels(window, before, size)
        if before != shape(window) or pixels is None:
            return None, "unsteady"
        if before not in by_shape:
            return before, "a shape that is no cell's silhouette"
        for key in by_shape[before]:
            if key not in pictures_of:
                pictures_of[key] = cell(*key)
            if all(pictures_of[key][p] == v for p, v in pixels.items()):
                return before, None
        wrong = sum(1 for p, v in pixels.items() if pictures_of[by_shape[before][0]][p] != v)
        return before, "picture differs from cell %d%s in %d of %d pixels" % (
            by_shape[before][0][0], " mirrored" if by_shape[before][0][1] else "", wrong, len(pixels))

    frames, shapes, last = 0, set(), None
    end = time.time() + seconds
    while time.time() < end:
        now, why = check()
        tries = 0
        # A frame change seen halfway (the new shape, the old picture) is over a moment later.
        while why is not None and tries < 5:
            time.sleep(0.03)
            now, why = check()
            tries += 1
        if why is not None:
            print(why)
            return 1
        if now != last:
            frames += 1
            shapes.add(now)
            last = now
        time.sleep(0.01)
    print("frames %d shapes %d" % (frames, len(shapes)))
    return 0


def scaled(window, scale, mask_path):
    silhouette = mask_cells(mask_path)
    for _ in range(5):  # a shape read while the frame changed is read again
        before = shape(window)
        cells = {(x // scale, y // scale) for x, y in before}
        blocks = {(x * scale + i, y * scale + j) for x, y in cells
                  for i in range(scale) for j in range(scale)}
        if blocks == before and any(silhouette(image, mirrored) == cells
                                    for image in range(silhouette.count) for mirrored in (0, 1)):
            return True
        time.sleep(0.05)
    return False


def walk(window, seconds, sim_path, mask_path, size=(42, 42)):
    cell = mask_cells(mask_path, size)
    # The simulator's states as X sees them: cells of the same silhouette look alike.
    expected = []
    cells = {}
    for line in open(sim_path):
        fields = [int(v) for v in line.split()]
        key = (fields[6], fields[7])
        if key not in cells:
            cells[key] = cell(*key)
        state = (fields[4], fields[5], fields[6], fields[7])
        if not expected or expected[-1][:2] != state[:2] or cells[expected[-1][2:]] != cells[key]:
            expected.append(state)
    seen = watch(window, seconds)
    if len(seen) < 2:
        print("the pet never moved or changed its frame")
        return 1
    shapes = {}

    def mismatch(k, j):
        """Why seen state k differs from expected state j, or None."""
        x, y, pixels = seen[k]
        ex, ey, image, mirrored = expected[j]
        if (x, y) != (ex, ey):
            return "state %d: at %d,%d where the simulator is at %d,%d" % (k, x, y, ex, ey)
        key = (image, mirrored)
        if key not in shapes:
            shapes[key] = cell(image, mirrored)
        if pixels != shapes[key]:
            return "state %d: shape differs from the mask of cell %d%s (%d pixels, mask %d)" % (
                k, image, " mirrored" if mirrored else "", len(pixels), len(shapes[key]))
        return None

    # The watch starts a moment after the program: its first state may be a later one. Where
    # the path repeats itself (a cat washing in place, two frames in turn) several states
    # fit the first one seen; the one from which the whole watch follows is the start.
    # The shape goes before the move, so a watch may catch the next shape at the old place.
    def transient(k, j):
        x, y, pixels = seen[k]
        return (x, y) == seen[k - 1][:2] and any(
            mismatch_shape(pixels, expected[j + d]) for d in range(6) if j + d < len(expected))

    def mismatch_shape(pixels, state):
        key = (state[2], state[3])
        if key not in shapes:
            shapes[key] = cell(*key)
        return pixels == shapes[key]

    starts = [j for j in range(min(200, len(expected))) if mismatch(0, j) is None]
    # The watch may also begin in such a moment: a first state at a step's place in the next
    # step's shape is that step half done, and the watch starts after it.
    if not starts and len(seen) > 2 and any(
            seen[0][:2] == expected[j - 1][:2] and mismatch_shape(seen[0][2], expected[j])
            for j in range(1, min(200, len(expected)))):
        seen = seen[1:]
        starts = [j for j in range(min(200, len(expected))) if mismatch(0, j) is None]
    if not starts:
        print(mismatch(0, 0))
        return 1

    # Every state seen is the simulator's next one; a busy machine may let the watch miss
    # a few, never more than 5 in a row. Returns the fault, or None and the count.
    def follow(start):
        j = start
        missed = 0
        followed = len(seen)
        for k in range(len(seen)):
            step = next((d for d in range(6) if j + d < len(expected) and mismatch(k, j + d) is None), None)
            if step is None and k > 0 and transient(k, j):
                continue
            if step is None:
                return mismatch(k, j), 0, 0
            missed += step
            j += step + 1
            if j >= len(expected):
                followed = k + 1
                break
        if missed * 10 > followed:
            return "the watch missed %d of %d states" % (missed, followed + missed), 0, 0
        return None, followed, missed

    results = [follow(start) for start in starts]
    fitting = [r for r in results if r[0] is None]
    if not fitting:
        print(results[0][0])
        return 1
    _, followed, missed = fitting[0]
    seen = seen[:followed]
    positions = len(set((x, y) for x, y, _ in seen))
    print("states %d positions %d shapes %d missed %d" % (len(seen), positions, len(shapes), missed))
    return 0


def mapped_within(window, want, seconds):
    """Waits up to seconds for the window's mapped state to become want; the state then."""
    end = time.time() + seconds
    while True:
        a = attributes(window)
        mapped = a is not None and a.map_state == 2
        if mapped == want or time.time() > end:
            return mapped
        time.sleep(0.02)


def full_screen(windows, width, height):
    atom = lambda name: x11.XInternAtom(display, name, 0)
    xa_atom, xa_window = 4, 33
    state, full, active = atom(b"_NET_WM_STATE"), atom(b"_NET_WM_STATE_FULLSCREEN"), atom(b"_NET_ACTIVE_WINDOW")
    attributes_set = XSetWindowAttributes()
    attributes_set.override_redirect = 1
    attributes_set.background_pixel = 0x202020
    other = x11.XCreateWindow(display, root, 0, 0, 100, 100, 0, 0, 1, None,
                              (1 << 9) | (1 << 1), ctypes.byref(attributes_set))

    def mark():
        value = ctypes.c_ulong(full)
        x11.XChangeProperty(display, other, state, xa_atom, 32, 0, ctypes.byref(value), 1)
        x11.XSync(display, 0)

    def make_active(target):
        value = ctypes.c_ulong(target)
        x11.XChangeProperty(display, root, active, xa_window, 32, 0, ctypes.byref(value), 1)
        x11.XSync(display, 0)

    mark()
    x11.XMapRaised(display, other)
    make_active(other)
    # Whether all the windows are mapped (1), none is (0) or some are (x), each given up to
    # seconds to come to want.
    def mapped(want, seconds):
        states = [mapped_within(window, want, seconds) for window in windows]
        return "1" if all(states) else "0" if not any(states) else "x"

    # Steps and whether the pet should then be mapped; each must hold within 3 s, time a
    # busy machine may need to answer.
    results = []
    time.sleep(0.5)
    results.append(mapped(True, 0))  # full-screen, but not covering the monitor
    x11.XMoveResizeWindow(display, other, 0, 0, width, height)
    x11.XSync(display, 0)
    results.append(mapped(False, 3))
    x11.XDeleteProperty(display, other, state)
    x11.XSync(display, 0)
    results.append(mapped(True, 3))
    mark()
    results.append(mapped(False, 3))
    make_active(0)
    results.append(mapped(True, 3))
    x11.XDeleteProperty(display, root, active)
    x11.XDestroyWindow(display, other)
    x11.XSync(display, 0)
    print(" ".join(results))


def window_icons(window):
    """The window's _NET_WM_ICON as {(width, height): [0xAARRGGBB, ...]}."""
    atom = x11.XInternAtom(display, b"_NET_WM_ICON", 0)
    actual, fmt = ctypes.c_ulong(), ctypes.c_int()
    items, after, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
    if x11.XGetWindowProperty(display, window, atom, 0, 1 << 20, 0, 6, ctypes.byref(actual),
                              ctypes.byref(fmt), ctypes.byref(items), ctypes.byref(after),
                              ctypes.byref(data)) != 0 or not data.value:
        return {}
    # Format 32 comes as C longs, whatever their size.
    values = list(ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong))[:items.value])
    x11.XFree(data)
    icons, at = {}, 0
    while at + 2 <= len(values):
        width, height = values[at], values[at + 1]
        icons[(width, height)] = [v & 0xffffffff for v in values[at + 2:at + 2 + width * height]]
        at += 2 + width * height
    return icons


def icon(window, ico_path):
    loader = importlib.machinery.SourceFileLoader(
        "icon_png", os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../tools/icon-png"))
    icon_png = types.ModuleType(loader.name)
    loader.exec_module(icon_png)
    with open(ico_path, "rb") as source:
        data = source.read()
    shown = window_icons(window)
    sizes = []
    for i in range(struct.unpack_from("<H", data, 4)[0]):
        size, offset = struct.unpack_from("<II", data, 6 + 16 * i + 8)
        width, height, rows = icon_png.decode_image(data, offset, size)
        pixels = shown.get((width, height))
        if pixels is None or len(pixels) != width * height:
            print("no %dx%d image in _NET_WM_ICON (it has %s)" % (width, height, sorted(shown)))
            return 1
        for y, row in enumerate(rows):
            for x, (r, g, b, a) in enumerate(row):
                got = pixels[y * width + x]
                # A clear pixel's colour is nobody's business.
                want = (a << 24) | (r << 16) | (g << 8) | b if a else 0
                if (got if got >> 24 else 0) != want:
                    print("%dx%d pixel (%d,%d) is %08x, expected %08x" % (width, height, x, y, got, want))
                    return 1
        sizes.append("%dx%d" % (width, height))
    print("icons", " ".join(sizes))
    return 0


def main(argv):
    command = argv[1]
    if command == "find":
        window = find()
        if window:
            print(window)
        return 0
    if command == "find-all":
        for window in sorted(pet_windows()):
            print(window)
        return 0
    if command == "clients":
        print(len({client_of(int(window)) for window in argv[2:]}))
        return 0
    if command == "menu":
        a = menu()
        if a is None:
            return 1
        print(a.x, a.y, a.width, a.height)
        return 0
    if command == "menus":
        print(len(menus()))
        return 0
    if command == "grabbed":
        print(1 if pointer_grabbed() else 0)
        return 0
    window = int(argv[2])
    if command == "info":
        a = attributes(window)
        if a is None:
            return 1
        print(a.x, a.y, a.width, a.height, a.override_redirect, 1 if a.map_state == 2 else 0,
              1 if on_top(window) else 0)
        return 0
    if command == "look":
        a = attributes(window)
        if a is None:
            return 1
        pixels = window_pixels(window, [(x, y) for y in range(a.height) for x in range(a.width)],
                               (a.width, a.height))
        print(a.x, a.y, hash(tuple(sorted(pixels.items()))) if pixels else "-")
        return 0
    if command == "cat-point":
        point = cat_point(window)
        if point is None:
            return 1
        print(*point)
        return 0
    if command == "cover":
        a = attributes(window)
        set_attributes = XSetWindowAttributes()
        set_attributes.override_redirect = 1
        set_attributes.background_pixel = 0x00ff00
        cover = x11.XCreateWindow(display, root, a.x, a.y, 100, 100, 0, 0, 1, None,
                                  (1 << 9) | (1 << 1), ctypes.byref(set_attributes))
        x11.XMapRaised(display, cover)
        x11.XSync(display, 0)
        covered = not on_top(window)
        deadline = time.monotonic() + float(argv[3])
        back = False
        while covered and not back and time.monotonic() < deadline:
            time.sleep(0.02)
            x11.XSync(display, 0)
            back = on_top(window)
        print(1 if covered and back else 0)
        x11.XDestroyWindow(display, cover)
        x11.XSync(display, 0)
        return 0
    if command == "watch":
        for x, y, pixels in watch(window, float(argv[3])):
            print(x, y, hash(pixels))
        return 0
    if command == "full-screen":
        full_screen([window] + [int(w) for w in argv[5:]], int(argv[3]), int(argv[4]))
        return 0
    if command == "walk":
        return walk(window, float(argv[3]), argv[4], argv[5],
                    cell_size(argv[6] if len(argv) > 6 else ""))
    if command == "scaled":
        print(1 if scaled(window, int(argv[3]), argv[4]) else 0)
        return 0
    if command == "pictures":
        return pictures(window, float(argv[3]), argv[4], argv[5],
                        cell_size(argv[6] if len(argv) > 6 else ""))
    if command == "icon":
        return icon(window, argv[3])
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
