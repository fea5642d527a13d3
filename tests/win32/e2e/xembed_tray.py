#!/usr/bin/python3
"""A test XEmbed system tray on $DISPLAY for the end-to-end tests (tests/x11/tray_test.py's
TestTray: owns _NET_SYSTEM_TRAY_S0, takes dock requests into a window of its own at 24 by
24). Prints "ready" once it owns the selection, then "docked ID" (the icon's X window, in
decimal) for each dock request, and "gone ID" when a docked icon's window is destroyed or
taken out of the tray. Runs until killed or until SECONDS (default 300) have passed.

    xembed_tray.py [SECONDS]
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "x11"))
from tray_test import TestTray  # noqa: E402
from Xlib import X  # noqa: E402


def main():
    seconds = float(sys.argv[1]) if len(sys.argv) > 1 else 300
    tray = TestTray(os.environ["DISPLAY"])
    print("ready", flush=True)
    reported = set()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        before = len(tray.docked)
        tray.pump()
        for icon in tray.docked[before:]:
            print("docked %d" % icon.id, flush=True)
        # An icon whose window went, or left the tray (reparented away or destroyed).
        for icon in tray.docked:
            if icon.id in reported:
                continue
            try:
                parent = icon.query_tree().parent.id
            except Exception:
                parent = None
            if parent != tray.window.id:
                reported.add(icon.id)
                print("gone %d" % icon.id, flush=True)
        time.sleep(0.05)
    tray.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
