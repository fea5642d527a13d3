#!/usr/bin/python3
"""Tests of the Linux tray icon (linux_common/tray.h, xembed_tray.h, notify.h) as panels and
trays meet it: tests/x11/tray_probe runs the tray with callbacks that print what reaches them,
on a private session bus (dbus-daemon --session, stopped by its PID) where this script plays
the StatusNotifierWatcher, the panel reading the item and its dbusmenu, and the desktop's
notification server (python3-dbus under a GLib main loop), and on a private Xvfb where it
plays an XEmbed system tray (python3-xlib). Each test starts its own bus and probe; waits are
conditions with deadlines. Prints one line per test and a closing count.

    tray_test.py PROBE [NAME...]

Debian's python3 (/usr/bin/python3) has the modules; another one earlier on PATH may not.
"""
import os
import random
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import xml.etree.ElementTree as ElementTree

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib
from Xlib import X, Xatom, display as xdisplay
from Xlib.ext import xtest
from Xlib.protocol import event as xevent

dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)

PROBE = None
ITEM = "org.kde.StatusNotifierItem"
MENU = "com.canonical.dbusmenu"
PROPS = "org.freedesktop.DBus.Properties"
WATCHER = "org.kde.StatusNotifierWatcher"
COMMANDS = {"show_hide": 1, "bring_back": 2, "option": 3, "about": 4, "exit": 5}


class Failure(Exception):
    pass


def expect_eq(expected, actual, what):
    if expected != actual:
        raise Failure("%s: expected %r, got %r" % (what, expected, actual))


def test_icon_bytes(size):
    """The probe's icon of `size` as IconPixmap's bytes (ARGB, network order)."""
    out = bytearray()
    for y in range(size):
        for x in range(size):
            inside = 2 <= x < size - 2 and 2 <= y < size - 2
            out += bytes([0xFF, size, x, y]) if inside else bytes(4)
    return bytes(out)


# ---- the pieces each test puts together

def pump(extra=None):
    """One round of the GLib loop and the X tray, without blocking."""
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass
    if extra:
        extra()


def wait_for(condition, seconds, extra=None):
    """Pumps the loops until condition() holds or `seconds` pass; its last value."""
    deadline = time.monotonic() + seconds
    while True:
        pump(extra)
        value = condition()
        if value or time.monotonic() > deadline:
            return value
        time.sleep(0.005)


class Bus:
    """A private session bus of this test, stopped by its PID."""

    def __init__(self):
        out = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"],
                             check=True, capture_output=True, text=True).stdout.split()
        self.address, self.pid = out[0], int(out[1])
        self.connections = []

    def connect(self):
        connection = dbus.bus.BusConnection(self.address)
        self.connections.append(connection)
        return connection

    def stop(self):
        for connection in self.connections:
            try:
                connection.close()
            except Exception:
                pass
        try:
            os.kill(self.pid, 15)
        except ProcessLookupError:
            pass


class Watcher(dbus.service.Object):
    """A StatusNotifierWatcher on a connection of its own: leaving closes it."""

    def __init__(self, bus):
        self.own_connection = bus.connect()
        self.name = dbus.service.BusName(WATCHER, self.own_connection)
        super().__init__(self.own_connection, "/StatusNotifierWatcher")
        self.items = []

    @dbus.service.method(WATCHER, in_signature="s", out_signature="", sender_keyword="sender")
    def RegisterStatusNotifierItem(self, service, sender=None):
        self.items.append((str(service), str(sender)))

    @dbus.service.method(PROPS, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self.GetAll(interface)[name]

    @dbus.service.method(PROPS, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return {"IsStatusNotifierHostRegistered": True, "ProtocolVersion": dbus.Int32(0),
                "RegisteredStatusNotifierItems": dbus.Array([s for s, _ in self.items], signature="s")}

    def leave(self):
        self.remove_from_connection()
        self.name = None  # released while the connection is open
        self.own_connection.close()


class Notifications(dbus.service.Object):
    """The desktop's notification server, keeping what it was asked to show."""

    def __init__(self, bus):
        self.own_connection = bus.connect()
        self.name = dbus.service.BusName("org.freedesktop.Notifications", self.own_connection)
        super().__init__(self.own_connection, "/org/freedesktop/Notifications")
        self.shown = []

    @dbus.service.method("org.freedesktop.Notifications", in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app, replaces, icon, summary, body, actions, hints, timeout):
        self.shown.append((str(app), str(summary), str(body)))
        return dbus.UInt32(len(self.shown))


class Probe:
    """tests/x11/tray_probe, its output lines gathered by a thread."""

    def __init__(self, env, *arguments):
        self.process = subprocess.Popen([PROBE] + list(arguments), stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, env=env)
        self.lines = []
        self.errors = []
        threading.Thread(target=self._read, args=(self.process.stdout, self.lines), daemon=True).start()
        threading.Thread(target=self._read, args=(self.process.stderr, self.errors), daemon=True).start()

    @staticmethod
    def _read(stream, into):
        for line in stream:
            into.append(line.decode("utf-8", "replace").rstrip("\n"))

    def send(self, line):
        data = line if isinstance(line, bytes) else line.encode()
        self.process.stdin.write(data + b"\n")
        self.process.stdin.flush()

    def saw(self, line, seconds=3, extra=None):
        return wait_for(lambda: line in self.lines, seconds, extra)

    def expect(self, line, what, seconds=3, extra=None):
        if not self.saw(line, seconds, extra):
            raise Failure("%s: no '%s' from the probe; it said %r %r" % (what, line, self.lines, self.errors[-3:]))

    def last(self, prefix):
        found = [line for line in self.lines if line.startswith(prefix)]
        return found[-1] if found else None

    def quit(self, what="quit"):
        """Asks the probe to end; a failure unless it ends within 3 s, cleanly."""
        if self.process.poll() is None:
            try:
                self.send("quit")
            except BrokenPipeError:
                pass
        try:
            status = self.process.wait(3)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            raise Failure("%s: the probe did not end" % what)
        if status != 0:
            raise Failure("%s: the probe ended with %d: %s" % (what, status, "\n".join(self.errors[-20:])))


class Session:
    """One test's bus, probe, and what else it started; everything stopped at the end."""

    def __init__(self):
        self.bus = None
        self.probe = None
        self.stoppers = []

    def start_bus(self):
        self.bus = Bus()
        self.stoppers.append(self.bus.stop)
        return self.bus

    def env(self, **more):
        env = dict(os.environ)
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        env["XDG_RUNTIME_DIR"] = tempfile.mkdtemp(prefix="tray-runtime-")
        self.stoppers.append(lambda: shutil.rmtree(env["XDG_RUNTIME_DIR"], ignore_errors=True))
        if self.bus:
            env["DBUS_SESSION_BUS_ADDRESS"] = self.bus.address
        env.update(more)
        return env

    def start_probe(self, *arguments, **env):
        self.probe = Probe(self.env(**env), *arguments)
        self.stoppers.append(lambda: self.probe.process.poll() is None and self.probe.process.kill())
        return self.probe

    def item(self, client):
        """The probe's item and menu as a panel reaches them."""
        name = "%s-%d-1" % (ITEM, self.probe.process.pid)
        return client.get_object(name, "/StatusNotifierItem"), client.get_object(name, "/MenuBar")

    def close(self):
        for stop in reversed(self.stoppers):
            stop()


def registered_item(session):
    """A bus with a watcher and the probe's item registered with it: (watcher, client, item, menu)."""
    bus = session.start_bus()
    watcher = Watcher(bus)
    probe = session.start_probe()
    probe.expect("started 1", "start")
    if not wait_for(lambda: watcher.items, 3):
        raise Failure("no RegisterStatusNotifierItem reached the watcher; probe said %r" % probe.lines)
    probe.expect("kind 1", "the item shown")
    client = bus.connect()
    item, menu = session.item(client)
    return watcher, client, item, menu


def call(proxy, interface, method, *arguments):
    """A method call the probe must answer within 3 s (the GLib loop is not running meanwhile)."""
    return getattr(proxy, method)(*arguments, dbus_interface=interface, timeout=3)


def menu_labels(menu):
    revision, (root_id, root_props, children) = call(menu, MENU, "GetLayout", 0, -1, dbus.Array([], signature="s"))
    labels = []
    for child in children:
        child_id, props, _ = child
        labels.append(str(props.get("label", props.get("type", ""))))
    return int(revision), str(root_props.get("children-display", "")), labels, [int(c[0]) for c in children]


# ---- the tests: the item

def test_registration(session):
    watcher, client, item, menu = registered_item(session)
    service, sender = watcher.items[0]
    expect_eq("%s-%d-1" % (ITEM, session.probe.process.pid), service, "the name registered")
    expect_eq(sender, str(client.get_name_owner(service)), "the name is the registering connection's")
    props = call(item, PROPS, "GetAll", ITEM)
    expect_eq("moony-paws", str(props["Id"]), "Id")
    expect_eq("Moony Paws", str(props["Title"]), "Title")
    expect_eq("Active", str(props["Status"]), "Status")
    expect_eq("ApplicationStatus", str(props["Category"]), "Category")
    expect_eq(False, bool(props["ItemIsMenu"]), "ItemIsMenu")
    expect_eq("/MenuBar", str(props["Menu"]), "Menu")
    pixmaps = [(int(w), int(h), bytes(data)) for w, h, data in props["IconPixmap"]]
    expect_eq([(16, 16, test_icon_bytes(16)), (32, 32, test_icon_bytes(32))], pixmaps, "IconPixmap")
    tip = call(item, PROPS, "Get", ITEM, "ToolTip")
    expect_eq("Moony Paws", str(tip[2]), "ToolTip's title")
    expect_eq(2, len(tip[1]), "ToolTip's icons")
    expect_eq("Moony Paws", str(call(item, PROPS, "Get", ITEM, "Title")), "Get Title")
    tree = ElementTree.fromstring(call(item, "org.freedesktop.DBus.Introspectable", "Introspect"))
    methods = sorted(m.get("name") for m in tree.iter("method"))
    expect_eq(["Activate", "ContextMenu", "Scroll", "SecondaryActivate"], methods, "the item's methods")
    tree = ElementTree.fromstring(call(menu, "org.freedesktop.DBus.Introspectable", "Introspect"))
    expect_eq(True, "GetLayout" in [m.get("name") for m in tree.iter("method")], "the menu's introspection")
    expect_eq(3, int(call(menu, PROPS, "Get", MENU, "Version")), "dbusmenu Version")


def test_activate_and_context_menu(session):
    _, _, item, _ = registered_item(session)
    call(item, ITEM, "Activate", 10, 20)
    session.probe.expect("activate", "Activate")
    call(item, ITEM, "Activate", 10, 20)
    if not wait_for(lambda: session.probe.lines.count("activate") == 2, 3):
        raise Failure("the second Activate did not reach the callback: %r" % session.probe.lines)
    call(item, ITEM, "ContextMenu", 300, 400)
    session.probe.expect("context 300 400", "ContextMenu")
    # Neither a middle click nor the wheel does anything, and neither is refused.
    call(item, ITEM, "SecondaryActivate", 1, 2)
    call(item, ITEM, "Scroll", 1, "vertical")
    call(item, ITEM, "Activate", 0, 0)
    if not wait_for(lambda: session.probe.lines.count("activate") == 3, 3):
        raise Failure("Activate after the others: %r" % session.probe.lines)
    callbacks = [line for line in session.probe.lines if line.split()[0] in ("activate", "command", "context")]
    expect_eq(["activate", "activate", "context 300 400", "activate"], callbacks, "the callbacks, in order")


def test_menu(session):
    _, client, _, menu = registered_item(session)
    revision, display, labels, ids = menu_labels(menu)
    expect_eq("submenu", display, "the root's children-display")
    expect_eq(["Hide", "Bring back", "separator", "Option...", "About...", "separator", "Exit"], labels, "the menu")
    # Each item clicked reaches the command callback with its command, in order.
    chosen = [ids[i] for i, label in enumerate(labels) if label != "separator"]
    for item_id in chosen:
        call(menu, MENU, "Event", item_id, "clicked", dbus.String("", variant_level=1), dbus.UInt32(0))
    expected = ["command %d" % n for n in (1, 2, 3, 4, 5)]
    if not wait_for(lambda: [l for l in session.probe.lines if l.startswith("command")] == expected, 3):
        raise Failure("commands: expected %r, got %r" % (expected, session.probe.lines))
    # Hover and other events choose nothing; a group of events clicks as well.
    call(menu, MENU, "Event", ids[1], "hovered", dbus.String("", variant_level=1), dbus.UInt32(0))
    errors = call(menu, MENU, "EventGroup",
                  dbus.Array([(dbus.Int32(ids[1]), "clicked", dbus.String("", variant_level=1), dbus.UInt32(0)),
                              (dbus.Int32(99), "clicked", dbus.String("", variant_level=1), dbus.UInt32(0))],
                             signature="(isvu)"))
    expect_eq([99], [int(e) for e in errors], "EventGroup's unknown ids")
    session.probe.expect("command 2", "EventGroup's click")
    if not wait_for(lambda: session.probe.lines.count("command 2") == 2, 3):
        raise Failure("EventGroup's click: %r" % session.probe.lines)
    expect_eq(False, bool(call(menu, MENU, "AboutToShow", 0)), "AboutToShow")
    expect_eq(([], []), tuple(list(a) for a in call(menu, MENU, "AboutToShowGroup", dbus.Array([0], signature="i"))),
              "AboutToShowGroup")
    # Hidden: the first item reads "Show", with the change signalled.
    signals = []
    client.add_signal_receiver(lambda *a: signals.append(("layout", int(a[0]))), "LayoutUpdated", MENU)
    client.add_signal_receiver(lambda updated, removed: signals.append(
        ("props", [(int(i), str(p.get("label"))) for i, p in updated])), "ItemsPropertiesUpdated", MENU)
    session.probe.send("hidden 1")
    if not wait_for(lambda: len(signals) >= 2, 3):
        raise Failure("no change signalled after hiding: %r" % signals)
    expect_eq([("props", [(ids[0], "Show")]), ("layout", revision + 1)], signals, "the signals after hiding")
    expect_eq(["Show", "Bring back"], menu_labels(menu)[2][:2], "the menu while hidden")
    expect_eq("Show", str(call(menu, MENU, "GetProperty", ids[0], "label")), "GetProperty label")
    group = call(menu, MENU, "GetGroupProperties", dbus.Array([ids[0], ids[1]], signature="i"),
                 dbus.Array(["label"], signature="s"))
    expect_eq([(ids[0], {"label": "Show"}), (ids[1], {"label": "Bring back"})],
              [(int(i), {str(k): str(v) for k, v in p.items()}) for i, p in group], "GetGroupProperties")
    session.probe.send("hidden 1")  # no change: no signal
    session.probe.send("hidden 0")
    if not wait_for(lambda: len(signals) >= 4, 3):
        raise Failure("no change signalled after showing: %r" % signals)
    expect_eq(("layout", revision + 2), signals[3], "one revision per change")
    expect_eq("Hide", menu_labels(menu)[2][0], "the menu shown again")
    # An item's layout alone.
    _, (one_id, one_props, one_children) = call(menu, MENU, "GetLayout", ids[4], 0, dbus.Array([], signature="s"))
    expect_eq((ids[4], "About...", 0), (int(one_id), str(one_props["label"]), len(one_children)), "one item's layout")


def test_bad_calls(session):
    """Calls a broken or hostile client makes: each refused, the item answering after."""
    _, client, item, menu = registered_item(session)
    name = item.bus_name
    # (path, interface, method, signature, arguments), each sent as written, without the
    # signature introspection would give.
    bad = [
        ("/MenuBar", MENU, "GetLayout", "s", ("x",)),
        ("/MenuBar", MENU, "GetLayout", "", ()),
        ("/MenuBar", MENU, "GetLayout", "iias", (4242, -1, [])),
        ("/MenuBar", MENU, "GetProperty", "is", (1, "no-such")),
        ("/MenuBar", MENU, "GetProperty", "is", (-7, "label")),
        ("/MenuBar", MENU, "GetProperty", "i", (1,)),
        ("/MenuBar", MENU, "Event", "isvu", (77, "clicked", dbus.String(""), 0)),
        ("/MenuBar", MENU, "Event", "", ()),
        ("/MenuBar", MENU, "Event", "si", ("clicked", 1)),
        ("/MenuBar", MENU, "GetGroupProperties", "s", ("x",)),
        ("/MenuBar", MENU, "NoSuchMethod", "", ()),
        ("/StatusNotifierItem", PROPS, "Get", "ss", (ITEM, "NoSuchProperty")),
        ("/StatusNotifierItem", PROPS, "Get", "", ()),
        ("/StatusNotifierItem", PROPS, "Set", "ssv", (ITEM, "Title", dbus.String("x"))),
        ("/StatusNotifierItem", ITEM, "NoSuchMethod", "", ()),
    ]
    for path, interface, method, signature, arguments in bad:
        try:
            client.call_blocking(name, path, interface, method, signature, arguments, timeout=3)
        except dbus.exceptions.DBusException as refused:
            if "NoReply" in refused.get_dbus_name():
                raise Failure("%s.%s%r: no answer" % (interface, method, arguments))
            continue
        raise Failure("%s.%s%r was not refused" % (interface, method, arguments))
    # Odd but harmless: wrong argument types where the item reads defaults, and a long list
    # of property names, more than the item keeps.
    for path, interface, method, signature, arguments in [
            ("/StatusNotifierItem", ITEM, "Activate", "ss", ("a", "b")),
            ("/StatusNotifierItem", ITEM, "ContextMenu", "", ()),
            ("/MenuBar", MENU, "GetGroupProperties", "aias", ([], [])),
            ("/MenuBar", MENU, "EventGroup", "s", ("x",)),
            ("/MenuBar", MENU, "EventGroup", "a(isvu)", ([(1, "hovered", dbus.String(""), 0)],)),
            ("/MenuBar", MENU, "GetLayout", "iias", (0, -1, ["label"] * 100))]:
        client.call_blocking(name, path, interface, method, signature, arguments, timeout=3)
    # Odd but harmless: a long list of property names, more than the item reads.
    expect_eq({}, dict(call(item, PROPS, "GetAll", "org.example.Other")), "GetAll of another interface")
    expect_eq("Moony Paws", str(call(item, PROPS, "Get", ITEM, "Title")), "Title after the bad calls")
    session.probe.expect("context 0 0", "ContextMenu without a point")
    if any(line.startswith("command") for line in session.probe.lines):
        raise Failure("a bad call chose an item: %r" % session.probe.lines)


# ---- the tests: the watcher and the bus coming and going

def test_watcher_goes_and_comes(session):
    watcher, client, item, _ = registered_item(session)
    watcher.leave()
    # Without the X11 fallback: no icon, and the probe lives on.
    if not wait_for(lambda: session.probe.last("kind") == "kind 0", 3):
        raise Failure("the watcher went: %r" % session.probe.lines)
    again = Watcher(session.bus)
    if not wait_for(lambda: again.items, 3):
        raise Failure("no registration with the new watcher: %r" % session.probe.lines)
    if not wait_for(lambda: session.probe.last("kind") == "kind 1", 3):
        raise Failure("the item not shown again: %r" % session.probe.lines)
    expect_eq("Moony Paws", str(call(item, PROPS, "Get", ITEM, "Title")), "Title after the watcher's return")
    del client


def test_watcher_comes_later(session):
    bus = session.start_bus()
    probe = session.start_probe()
    probe.expect("started 1", "start without a watcher")
    probe.expect("kind 0", "no icon without a watcher")
    watcher = Watcher(bus)
    if not wait_for(lambda: watcher.items, 3):
        raise Failure("no registration with the watcher that came: %r" % probe.lines)
    probe.expect("kind 1", "the item shown once the watcher came")


def test_no_bus(session):
    """No bus, a dead socket, a bus that never greets: no icon, no hang, the probe answers."""
    probe = session.start_probe()
    probe.expect("started 0", "no bus at all")
    probe.quit("no bus")
    probe = session.start_probe(DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent/moony-bus")
    probe.expect("started 0", "a bus address whose socket is not there")
    probe.quit("dead socket")
    folder = tempfile.mkdtemp(prefix="tray-mute-")
    session.stoppers.append(lambda: shutil.rmtree(folder, ignore_errors=True))
    mute = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    mute.bind(os.path.join(folder, "bus"))
    mute.listen(4)
    session.stoppers.append(mute.close)
    started = time.monotonic()
    probe = session.start_probe(DBUS_SESSION_BUS_ADDRESS="unix:path=" + os.path.join(folder, "bus"))
    probe.expect("started 0", "a bus that never answers", seconds=5)
    if time.monotonic() - started > 3:
        raise Failure("a bus that never answers held the start for %.1f s" % (time.monotonic() - started))
    probe.quit("mute bus")
    # The user's bus socket in XDG_RUNTIME_DIR, found without the variable.
    bus = session.start_bus()
    watcher = Watcher(bus)
    runtime = tempfile.mkdtemp(prefix="tray-runtime-")
    session.stoppers.append(lambda: shutil.rmtree(runtime, ignore_errors=True))
    os.symlink(bus.address.split("path=")[1].split(",")[0], os.path.join(runtime, "bus"))
    env = session.env(XDG_RUNTIME_DIR=runtime)
    env.pop("DBUS_SESSION_BUS_ADDRESS")
    probe = Probe(env)
    session.stoppers.append(lambda: probe.process.poll() is None and probe.process.kill())
    probe.expect("started 1", "the bus at $XDG_RUNTIME_DIR/bus")
    if not wait_for(lambda: watcher.items, 3):
        raise Failure("no registration through $XDG_RUNTIME_DIR/bus: %r" % probe.lines)
    probe.quit("bus at XDG_RUNTIME_DIR")


def test_bus_dies(session):
    _, _, _, _ = registered_item(session)
    os.kill(session.bus.pid, 9)
    if not wait_for(lambda: session.probe.last("kind") == "kind 0", 3):
        raise Failure("the bus died: %r" % session.probe.lines)
    session.probe.send("hidden 1")
    session.probe.send("notify after the bus")
    session.probe.quit("after the bus died")


def test_stop(session):
    watcher, client, _, _ = registered_item(session)
    name = "%s-%d-1" % (ITEM, session.probe.process.pid)
    session.probe.send("stop")
    session.probe.expect("stopped", "stop")
    if not wait_for(lambda: not client.name_has_owner(name), 3):
        raise Failure("the item's name is still owned after the stop")
    session.probe.quit("after the stop")
    del watcher


# ---- the tests: notifications

def test_notify(session):
    bus = session.start_bus()
    server = Notifications(bus)
    probe = session.start_probe("--notify-only")
    probe.send("notify No X server for the boxes.")
    if not wait_for(lambda: server.shown, 3):
        raise Failure("no notification came: %r" % probe.errors)
    expect_eq(("Moony Paws", "Moony Paws", "No X server for the boxes."), server.shown[0], "the notification")
    # A message that is not UTF-8 (a file name, say) is shown with its bad bytes replaced.
    probe.send(b"notify caf\xe9 \xc3\xa9 \xed\xa0\x80 \xf4\x90\x80\x80 end")
    if not wait_for(lambda: len(server.shown) == 2, 3):
        raise Failure("no notification for a text that is not UTF-8: %r" % probe.errors)
    expect_eq("caf? \u00e9 ??? ???? end", server.shown[1][2], "the cleaned text")
    probe.send("notify " + "x" * 400)
    if not wait_for(lambda: len(server.shown) == 3, 3):
        raise Failure("no notification for a long text")
    server.remove_from_connection()
    server.name = None
    server.own_connection.close()
    probe.send("notify nobody listens")
    probe.quit("with no notification server")
    probe = session.start_probe("--notify-only")
    probe.quit("no bus")


def test_notify_without_bus(session):
    probe = session.start_probe("--notify-only")
    probe.send("notify nobody listens")
    probe.quit("notify with no bus")


# ---- the tests: the XEmbed fallback on a test tray

class XServer:
    """A private Xvfb on a display number of its own, taken at random from a high range where
    neither a lock file nor a socket is (other scripts take the low numbers), and started again
    on another should a server win the number meanwhile."""

    def __init__(self):
        self.log = None
        for _ in range(10):
            self.start()
            if wait_for(lambda: self.process.poll() is not None or self.answers(), 5) and self.answers():
                return
            self.stop()
        self.log.seek(0)
        raise Failure("Xvfb did not start: %s" % self.log.read()[-300:].decode(errors="replace"))

    def start(self):
        while True:
            number = random.randrange(200, 1000)
            if not any(os.path.exists(path % number) for path in ("/tmp/.X%d-lock", "/tmp/.X11-unix/X%d")):
                break
        self.name = ":%d" % number
        self.log = tempfile.TemporaryFile()
        self.process = subprocess.Popen(["Xvfb", self.name, "-screen", "0", "640x480x24", "-nolisten", "tcp", "-noreset"],
                                        stdout=subprocess.DEVNULL, stderr=self.log)

    def answers(self):
        if self.process.poll() is not None:
            return False
        try:
            xdisplay.Display(self.name).close()
            return True
        except Exception:
            return False

    def stop(self):
        self.process.terminate()
        self.process.wait()


class TestTray:
    """An XEmbed system tray: owns _NET_SYSTEM_TRAY_S0, says MANAGER, takes dock requests
    into a window of its own at 24 by 24, as trays do; with `argb`, it names a 32-bit visual
    for its icons (_NET_SYSTEM_TRAY_VISUAL), as compositing panels do."""

    def __init__(self, display_name, argb=False):
        self.d = xdisplay.Display(display_name)
        self.root = self.d.screen().root
        self.selection = self.d.intern_atom("_NET_SYSTEM_TRAY_S0")
        self.opcode = self.d.intern_atom("_NET_SYSTEM_TRAY_OPCODE")
        self.xembed_info = self.d.intern_atom("_XEMBED_INFO")
        self.window = self.root.create_window(100, 100, 200, 40, 0, self.d.screen().root_depth,
                                              background_pixel=0x404040, event_mask=X.SubstructureNotifyMask)
        self.window.map()
        if argb:
            visual = next(v.visual_id for depth in self.d.screen().allowed_depths if depth.depth == 32
                          for v in depth.visuals if v.visual_class == X.TrueColor)
            self.window.change_property(self.d.intern_atom("_NET_SYSTEM_TRAY_VISUAL"), Xatom.VISUALID, 32,
                                        [visual])
        self.window.set_selection_owner(self.selection, X.CurrentTime)
        manager = xevent.ClientMessage(window=self.root, client_type=self.d.intern_atom("MANAGER"),
                                       data=(32, [X.CurrentTime, self.selection, self.window.id, 0, 0]))
        self.root.send_event(manager, event_mask=X.StructureNotifyMask)
        self.d.sync()
        self.docked = []  # icon windows, as the dock requests named them

    def pump(self):
        while self.d.pending_events():
            e = self.d.next_event()
            if e.type == X.ClientMessage and e.client_type == self.opcode:
                _, data = e.data
                if data[1] == 0:
                    icon = self.d.create_resource_object("window", data[2])
                    self.docked.append(icon)
                    icon.reparent(self.window, 8 + 30 * (len(self.docked) - 1), 8)
                    icon.configure(width=24, height=24)
                    icon.map()
                    self.d.sync()

    def pixel(self, icon, x, y):
        image = icon.get_image(x, y, 1, 1, X.ZPixmap, 0xFFFFFFFF)
        b, g, r = image.data[0], image.data[1], image.data[2]
        return r, g, b

    def alpha(self, icon, x, y):
        return icon.get_image(x, y, 1, 1, X.ZPixmap, 0xFFFFFFFF).data[3]

    def click(self, icon, button):
        at = self.root.translate_coords(icon, 12, 12)
        x, y = at.x, at.y
        xtest.fake_input(self.d, X.MotionNotify, x=x, y=y)
        xtest.fake_input(self.d, X.ButtonPress, button)
        xtest.fake_input(self.d, X.ButtonRelease, button)
        self.d.sync()
        return x, y

    def leave(self):
        self.window.destroy()
        self.d.sync()

    def close(self):
        if self.d:
            self.d.close()
            self.d = None


def x_session(session):
    server = XServer()
    session.stoppers.append(server.stop)
    return server


def expect_docked(session, tray, count, what):
    if not wait_for(lambda: len(tray.docked) >= count, 3, tray.pump):
        raise Failure("%s: no dock request; probe said %r %r" % (what, session.probe.lines, session.probe.errors[-3:]))
    icon = tray.docked[count - 1]
    info = icon.get_full_property(tray.xembed_info, X.AnyPropertyType)
    expect_eq([0, 1], list(info.value) if info else None, "%s: _XEMBED_INFO (version, mapped)" % what)
    return icon


def test_xembed(session):
    server = x_session(session)
    probe = session.start_probe("--x11", DISPLAY=server.name)
    probe.expect("started 1", "start with the XEmbed fallback and no bus")
    probe.expect("kind 2", "the fallback running")
    probe.expect("window 0", "no icon window before a tray")
    tray = TestTray(server.name)
    session.stoppers.append(tray.close)
    icon = expect_docked(session, tray, 1, "a tray that came after the start")
    # The icon drawn at the tray's size: the 32-pixel icon scaled to 24, its transparent
    # border showing the tray's background.
    expected = (32, 16, 16)  # the 32 icon's pixel 16,16: size, x, y
    if not wait_for(lambda: tray.pixel(icon, 12, 12) == expected, 3, tray.pump):
        raise Failure("the icon's middle: expected %r, got %r" % (expected, tray.pixel(icon, 12, 12)))
    expect_eq((0x40, 0x40, 0x40), tray.pixel(icon, 0, 0), "the icon's transparent corner")
    tray.click(icon, 1)
    probe.expect("activate", "a left click on the icon", extra=tray.pump)
    x, y = tray.click(icon, 3)
    probe.expect("context %d %d" % (x, y), "a right click on the icon", extra=tray.pump)
    # The tray goes: our window with it; another tray comes: docked again.
    tray.leave()
    if not wait_for(lambda: probe.last("window") == "window 0", 3, tray.pump):
        raise Failure("the icon window stayed after the tray went: %r" % probe.lines)
    tray.close()
    tray = TestTray(server.name)
    session.stoppers.append(tray.close)
    expect_docked(session, tray, 1, "a second tray")
    probe.send("stop")
    probe.expect("stopped", "stop")
    if not wait_for(lambda: probe.last("window") == "window 0", 3, tray.pump):
        raise Failure("the icon window stayed after the stop: %r" % probe.lines)
    probe.quit("xembed")


def test_xembed_argb(session):
    """A tray with a 32-bit visual: the icon in it, transparent around the cat."""
    server = x_session(session)
    tray = TestTray(server.name, argb=True)
    session.stoppers.append(tray.close)
    probe = session.start_probe("--x11", DISPLAY=server.name)
    icon = expect_docked(session, tray, 1, "a tray with an ARGB visual")
    expect_eq(32, icon.get_geometry().depth, "the icon window's depth")
    expected = (32, 16, 16)
    if not wait_for(lambda: tray.pixel(icon, 12, 12) == expected, 3, tray.pump):
        raise Failure("the icon's middle: expected %r, got %r" % (expected, tray.pixel(icon, 12, 12)))
    expect_eq(0xFF, tray.alpha(icon, 12, 12), "the cat's alpha")
    expect_eq(((0, 0, 0), 0), (tray.pixel(icon, 0, 0), tray.alpha(icon, 0, 0)), "the transparent corner")
    tray.click(icon, 1)
    probe.expect("activate", "a left click on the ARGB icon", extra=tray.pump)
    probe.quit("xembed argb")


def test_watcher_to_xembed_and_back(session):
    server = x_session(session)
    tray = TestTray(server.name)
    session.stoppers.append(tray.close)
    bus = session.start_bus()
    watcher = Watcher(bus)
    probe = session.start_probe("--x11", DISPLAY=server.name)
    probe.expect("kind 1", "the item, with a watcher and a tray both there", extra=tray.pump)
    expect_eq([], tray.docked, "no dock request while the watcher shows the item")
    watcher.leave()
    expect_docked(session, tray, 1, "the watcher gone")
    probe.expect("kind 2", "the fallback after the watcher went", extra=tray.pump)
    again = Watcher(bus)
    if not wait_for(lambda: again.items and probe.last("window") == "window 0", 3, tray.pump):
        raise Failure("the watcher came back: %r" % probe.lines)
    expect_eq("kind 1", probe.last("kind"), "the item again")
    probe.quit("watcher to xembed")


TESTS = [test_registration, test_activate_and_context_menu, test_menu, test_bad_calls,
         test_watcher_goes_and_comes, test_watcher_comes_later, test_no_bus, test_bus_dies, test_stop,
         test_notify, test_notify_without_bus, test_xembed, test_xembed_argb, test_watcher_to_xembed_and_back]


def main():
    global PROBE
    if len(sys.argv) < 2:
        print("usage: tray_test.py PROBE [NAME...]", file=sys.stderr)
        return 2
    PROBE = sys.argv[1]
    patterns = sys.argv[2:]
    passed = failed = 0
    for test in TESTS:
        name = test.__name__[5:]
        if patterns and not any(p in name for p in patterns):
            continue
        session = Session()
        started = time.monotonic()
        try:
            test(session)
            if session.probe and session.probe.process.poll() is None:
                session.probe.quit(name)
            print("ok    %-32s %5.1fs" % (name, time.monotonic() - started))
            passed += 1
        except (Failure, dbus.exceptions.DBusException) as problem:
            print("FAIL  %-32s %5.1fs\n        %s" % (name, time.monotonic() - started, problem))
            failed += 1
        finally:
            session.close()
        sys.stdout.flush()
    print("tray: %d passed, %d failed" % (passed, failed))
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
