#!/usr/bin/env python3
"""Watches an X window's position on the screen, about a thousand times a second, for the
end-to-end tests: far faster and denser than asking the Win32 probe.

  xwatch.py WINDOW_ID SECONDS

Prints one line: looks, moves (position changes), the most moves seen within any one
second, distinct positions, and the smallest and largest x and y seen; gone=1 when the
window went away before the time was up.

  xwatch.py --trail NAME WIDTH HEIGHT SECONDS

Waits (up to SECONDS) for a top-level window of that name and size to be mapped, then
prints its position as "x y", one line each time it changes, from its place when mapped
until SECONDS have passed since then or it went away: the path a window took, from the X
server's reports, so none is missed. It says "xwatch: watching" on standard error once it
listens: a program started after that has its first place seen.

  xwatch.py --trails COUNT NAME WIDTH HEIGHT SECONDS

The same for the first COUNT such windows, in the order they were mapped: each line is
"k x y" for window k (0 the first mapped), and standard error names each one's X window
as "xwatch: window k 0xID" once all are found.
"""
import ctypes
import ctypes.util
import sys
import time


def open_display():
    xlib = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
    xlib.XFree.argtypes = [ctypes.c_void_p]
    handler_type = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
    open_display.keep = handler_type(lambda display, event: 0)  # windows come and go
    xlib.XSetErrorHandler(open_display.keep)
    display = xlib.XOpenDisplay(None)
    if not display:
        sys.exit("cannot open the display")
    return xlib, display


CREATE_NOTIFY, DESTROY_NOTIFY, MAP_NOTIFY, CONFIGURE_NOTIFY = 16, 17, 19, 22
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19


def trail(name, width, height, seconds, count=0):
    """From the X server's own reports of the root's children (created, configured, mapped),
    so that no place is missed however late this process is scheduled. Every mapped child
    keeps its path until its name and size show whether it is a window looked for. count 0
    watches one window and prints bare places; above 0, that many, numbered."""
    xlib, display = open_display()
    root = xlib.XDefaultRootWindow(display)
    xlib.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    xlib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
    xlib.XPending.argtypes = [ctypes.c_void_p]
    xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    xlib.XSelectInput(display, root, SUBSTRUCTURE_NOTIFY_MASK)
    xlib.XSync(display, 0)
    print("xwatch: watching", file=sys.stderr, flush=True)  # start the program now
    event = (ctypes.c_byte * 192)()

    def field(offset, kind):
        return kind.from_buffer(event, offset).value

    def name_of(window):
        text = ctypes.c_char_p()
        if not xlib.XFetchName(display, window, ctypes.byref(text)):
            return None
        value = text.value.decode("latin-1") if text.value is not None else None
        xlib.XFree(text)
        return value

    places = {}  # window -> [x, y, width, height], as last created or configured
    paths = {}   # mapped window -> its places since it was mapped
    wanted = max(count, 1)
    watched = []  # the windows found, in the order they were mapped

    def show(window, place):
        if count:
            print("%d %d %d" % ((watched.index(window),) + place), flush=True)
        else:
            print("%d %d" % place, flush=True)

    end = time.monotonic() + seconds
    looked = 0.0
    while time.monotonic() < end:
        # The windows are looked at in every pause, and every 50 ms while events stream in
        # (other windows moving all the time leave no pause).
        pending = xlib.XPending(display)
        if not pending or time.monotonic() - looked > 0.05:
            looked = time.monotonic()
            if len(watched) < wanted:
                # Asked again at every pause: a window may get its name after it is mapped.
                # Several are taken in the order they were mapped, so one still unnamed
                # holds back the later ones.
                for candidate in list(paths):
                    if candidate in watched or places[candidate][2:] != [width, height]:
                        continue
                    named = name_of(candidate)
                    if named is None and count:
                        break
                    if named == name:
                        watched.append(candidate)
                        if len(watched) == wanted:
                            break
                if len(watched) == wanted:
                    end = time.monotonic() + seconds
                    for k, window in enumerate(watched):
                        if count:
                            print("xwatch: window %d 0x%x" % (k, window), file=sys.stderr, flush=True)
                        for place in paths[window]:
                            show(window, place)
            if not pending:
                time.sleep(0.002)
                continue
        xlib.XNextEvent(display, event)
        kind = field(0, ctypes.c_int)
        child = field(40, ctypes.c_ulong)
        if kind in (CREATE_NOTIFY, CONFIGURE_NOTIFY):
            places[child] = [field(48, ctypes.c_int), field(52, ctypes.c_int),
                             field(56, ctypes.c_int), field(60, ctypes.c_int)]
        if kind == MAP_NOTIFY and child in places and child not in paths:
            paths[child] = [tuple(places[child][:2])]
        elif kind == CONFIGURE_NOTIFY and child in paths:
            now = tuple(places[child][:2])
            if now != paths[child][-1]:
                paths[child].append(now)
                if len(watched) == wanted and child in watched:
                    show(child, now)
        elif kind == DESTROY_NOTIFY and child in watched:
            if len(watched) == wanted:
                break
        elif kind == DESTROY_NOTIFY:
            # Gone before it was judged: never the one looked for.
            paths.pop(child, None)
            places.pop(child, None)
    if len(watched) < wanted:
        seen = ", ".join("0x%x %dx%d %r" % (w, places[w][2], places[w][3], name_of(w)) for w in paths)
        sys.exit("%d of %d mapped windows '%s' of %dx%d; mapped: %s"
                 % (len(watched), wanted, name, width, height, seen or "none"))


def main():
    if len(sys.argv) == 6 and sys.argv[1] == "--trail":
        trail(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), float(sys.argv[5]))
        return
    if len(sys.argv) == 7 and sys.argv[1] == "--trails":
        trail(sys.argv[3], int(sys.argv[4]), int(sys.argv[5]), float(sys.argv[6]),
              int(sys.argv[2]))
        return
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    window, seconds = int(sys.argv[1], 0), float(sys.argv[2])
    xlib = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XTranslateCoordinates.argtypes = [
        ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
        ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong)]
    # A window that goes away must not end the watch through Xlib's default error exit.
    handler_type = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
    ignore_errors = handler_type(lambda display, event: 0)
    xlib.XSetErrorHandler(ignore_errors)
    display = xlib.XOpenDisplay(None)
    if not display:
        sys.exit("cannot open the display")
    root = xlib.XDefaultRootWindow(display)
    x, y, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()

    looks = moves = 0
    gone = 0
    last = None
    positions = set()
    move_times = []
    best_second = 0
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if not xlib.XTranslateCoordinates(display, window, root, 0, 0, ctypes.byref(x),
                                          ctypes.byref(y), ctypes.byref(child)):
            gone = 1
            break
        looks += 1
        now = (x.value, y.value)
        positions.add(now)
        if last is not None and now != last:
            moves += 1
            t = time.monotonic()
            move_times.append(t)
            while move_times[0] < t - 1.0:
                move_times.pop(0)
            best_second = max(best_second, len(move_times))
        last = now
        time.sleep(0.001)
    xs = [p[0] for p in positions] or [0]
    ys = [p[1] for p in positions] or [0]
    print("looks=%d moves=%d max_moves_per_second=%d positions=%d min_x=%d max_x=%d "
          "min_y=%d max_y=%d gone=%d" % (looks, moves, best_second, len(positions), min(xs),
                                          max(xs), min(ys), max(ys), gone))


if __name__ == "__main__":
    main()
