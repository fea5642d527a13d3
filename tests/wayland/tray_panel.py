#!/usr/bin/python3
"""The Wayland tests' panel: a private session bus with a StatusNotifierWatcher and a
notification server (tests/x11/tray_test.py's pieces), steered by lines on standard input,
one answer line each, so that the Wayland cases (tests/end_to_end/drivers/wayland.py) can
play the panel beside the program.

Prints "bus ADDRESS" first, then answers:
    registered PID      "yes" once PID's item registered with the watcher (within 5 s), else "no"
    activate PID        "ok" after a left click on PID's icon (Activate), else "error ..."
    labels PID          the menu's labels, joined by "|"
    click PID LABEL     "ok" after the item LABEL was clicked in PID's menu
    notified            the bodies of the notifications shown so far, joined by "|"
    leave               "ok" once the watcher has left the bus
    quit                ends (the bus with it)
"""
import os
import select
import signal
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "x11"))
import dbus  # noqa: E402
import tray_test  # noqa: E402
from tray_test import ITEM, MENU, Bus, Notifications, Watcher, pump, wait_for  # noqa: E402


def item_of(client, pid):
    name = "%s-%d-1" % (ITEM, pid)
    return client.get_object(name, "/StatusNotifierItem"), client.get_object(name, "/MenuBar")


def labels_and_ids(menu):
    _, (_, _, children) = menu.GetLayout(0, -1, dbus.Array([], signature="s"), dbus_interface=MENU, timeout=3)
    return [(str(props.get("label", props.get("type", ""))), int(child_id)) for child_id, props, _ in children]


def answer(text):
    sys.stdout.write(text + "\n")
    sys.stdout.flush()


def main():
    # Killed, it still stops its bus (the finally below).
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    bus = Bus()
    try:
        watcher = Watcher(bus)
        notifications = Notifications(bus)
        client = bus.connect()
        answer("bus " + bus.address)
        pending = b""
        while True:
            pump()
            ready, _, _ = select.select([sys.stdin], [], [], 0.01)
            if not ready:
                continue
            data = os.read(sys.stdin.fileno(), 4096)
            if not data:
                return 0
            pending += data
            while b"\n" in pending:
                line, pending = pending.split(b"\n", 1)
                words = line.decode().split(" ", 2)
                command = words[0]
                try:
                    if command == "quit":
                        return 0
                    if command == "registered":
                        wanted = "%s-%s-1" % (ITEM, words[1])
                        seen = wait_for(lambda: any(s == wanted for s, _ in watcher.items), 5)
                        answer("yes" if seen else "no")
                    elif command == "activate":
                        item, _ = item_of(client, int(words[1]))
                        item.Activate(0, 0, dbus_interface=ITEM, timeout=3)
                        answer("ok")
                    elif command == "labels":
                        _, menu = item_of(client, int(words[1]))
                        answer("|".join(label for label, _ in labels_and_ids(menu)))
                    elif command == "click":
                        _, menu = item_of(client, int(words[1]))
                        ids = [i for label, i in labels_and_ids(menu) if label == words[2]]
                        if not ids:
                            answer("error: no item %s" % words[2])
                            continue
                        menu.Event(ids[0], "clicked", dbus.String("", variant_level=1), dbus.UInt32(0),
                                   dbus_interface=MENU, timeout=3)
                        answer("ok")
                    elif command == "notified":
                        answer("|".join(body for _, _, body in notifications.shown))
                    elif command == "leave":
                        watcher.leave()
                        answer("ok")
                    else:
                        answer("error: unknown command %s" % command)
                except dbus.exceptions.DBusException as problem:
                    answer("error: %s" % str(problem).replace("\n", " "))
            time.sleep(0)
    finally:
        signal.signal(signal.SIGTERM, signal.SIG_IGN)  # a kill now would leave the bus running
        bus.stop()


if __name__ == "__main__":
    sys.exit(main())
