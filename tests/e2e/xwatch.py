#!/usr/bin/env python3
"""Watches an X window's position on the screen, about a thousand times a second, for the
end-to-end tests: far faster and denser than asking the Win32 probe.

  xwatch.py WINDOW_ID SECONDS

Prints one line: looks, moves (position changes), the most moves seen within any one
second, distinct positions, and the smallest and largest x and y seen; gone=1 when the
window went away before the time was up.
"""
import ctypes
import ctypes.util
import sys
import time


def main():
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
