#!/usr/bin/env python3
"""What each step of the pet costs the X server, checked as sequences of requests.

    request_steps.py TRACE SIM MODE [STEPS]

TRACE is xtrace's log of the program run with --seed (the case x11.requests_per_step starts
it so), SIM the simulator's lines for the same seed and screen, MODE the display mode it ran
in. Every request the program made from its first tick on is compared, step by step, with the table
below: the requests that the step's change (a move, a new frame, both, or nothing) costs
in that mode, in their order. A move must go to the simulator's place.

Prints the steps compared and the table's rows they met. Exit 0 when every request matched
and every row of the mode was met; 1 at the first step whose requests differ, printing the
expected and the actual ones; 3 when all matched but the trace is too short to meet every row
(or to hold STEPS steps).
"""
import re
import sys

# Mode, what changed: the requests in order. "move" is a ConfigureWindow to the simulator's
# place; "background" sets the window's background picture, which the ClearArea shows;
# "shape" sets its bounding shape. Mode 1 keeps each frame's picture from its first showing
# on ("new frame" puts it on the server, "frame" only names it again); mode 2 composes each
# frame afresh; mode 0 has no shape, and a move there captures the new place's backdrop
# (GetImage) and draws the frame over it anew.
TABLE = {
    (0, "move"): ["GetImage", "PutImage", "background", "move", "ClearArea"],
    (0, "frame"): ["PutImage", "background", "ClearArea"],
    (0, "move and frame"): ["GetImage", "PutImage", "background", "move", "ClearArea"],
    (1, "move"): ["move"],
    (1, "new frame"): ["CreatePixmap", "PutImage", "background", "shape", "ClearArea"],
    (1, "frame"): ["background", "shape", "ClearArea"],
    (1, "move and new frame"): ["CreatePixmap", "PutImage", "background", "shape", "move", "ClearArea"],
    (1, "move and frame"): ["background", "shape", "move", "ClearArea"],
    (2, "move"): ["move"],
    (2, "frame"): ["PutImage", "background", "shape", "ClearArea"],
    (2, "move and frame"): ["PutImage", "background", "shape", "move", "ClearArea"],
}
# A step that changes neither place nor frame makes no request in any mode.

REQUEST = re.compile(r"^(?:[0-9.]+ )?\d+:<:[0-9a-f]+:\s*\d+: (?:(.+?)-)?Request\([0-9,]+\): (\w+)(.*)$")


def token(extension, name, rest):
    """A request as the table names it."""
    if extension == "SHAPE" and name == "Rectangles":
        return "shape"
    if extension:
        return extension + " " + name
    if name == "ConfigureWindow":
        place = re.search(r"values=\{x=(-?\d+) y=(-?\d+)\}", rest)
        return "move %s,%s" % place.groups() if place else "ConfigureWindow" + rest
    if name == "ChangeWindowAttributes" and "value-list={background-pixmap=" in rest:
        return "background"
    return name


# The requests a tick may make: the first of them after the window is mapped is the first tick's.
DRAWING = {"GetImage", "CreatePixmap", "PutImage", "background", "shape", "ClearArea"}


def requests(path):
    """The program's requests from its first tick on."""
    result, mapped = [], False
    for line in open(path, errors="replace"):
        match = REQUEST.match(line.rstrip("\n"))
        if not match:
            continue
        name = token(*match.groups())
        if not mapped:
            mapped = name == "MapWindow"
        elif result or name in DRAWING or name.startswith("move "):
            result.append(name)
    return result


def steps(sim_path, mode):
    """(tick, what changed, expected requests) for each tick of the simulator's path."""
    previous, shown = None, set()
    for line in open(sim_path):
        tick, _, _, _, x, y, image, mirrored = (int(v) for v in line.split())
        frame = (image, mirrored)
        if previous is not None:
            moved = (x, y) != previous[0]
            changed = frame != previous[1]
            if moved or changed:
                what = "frame" if changed else ""
                if changed and mode == 1 and frame not in shown:
                    what = "new frame"
                what = " and ".join(w for w in ("move" if moved else "", what) if w)
                expected = ["move %d,%d" % (x, y) if r == "move" else r for r in TABLE[(mode, what)]]
                yield tick, what, expected
        shown.add(frame)
        previous = ((x, y), frame)


def main(argv):
    trace, sim_path, mode = argv[1], argv[2], int(argv[3])
    least = int(argv[4]) if len(argv) > 4 else 0
    actual = requests(trace)
    at, compared, met = 0, 0, set()
    for tick, what, expected in steps(sim_path, mode):
        if at >= len(actual):
            break
        got = actual[at:at + len(expected)]
        if got != expected:
            # The trace may end inside the last step's requests.
            if at + len(got) == len(actual) and got == expected[:len(got)]:
                break
            print("tick %d (%s) in mode %d, after %d steps that matched:" % (tick, what, mode, compared))
            print("  expected: %s" % " ".join(expected))
            print("  actual:   %s" % " ".join(actual[at:at + len(expected) + 4]))
            return 1
        at += len(expected)
        compared += 1
        met.add(what)
    else:
        if at < len(actual):
            print("requests past the simulator's last tick: %s" % " ".join(actual[at:at + 8]))
            return 1
    rows = [what for (m, what) in TABLE if m == mode]
    missing = [what for what in rows if what not in met]
    print("steps %d rows met %d of %d%s" % (compared, len(rows) - len(missing), len(rows),
                                           "; not met: " + ", ".join(missing) if missing else ""))
    return 3 if missing or compared < least else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
