#!/usr/bin/python3
"""The real moony-paws-x11 with its tray icon, hide key and screen watch, each test on a
private Xvfb and, where it needs one, a private session bus with the test
StatusNotifierWatcher and XEmbed tray of tray_test.py. What a user meets: the item registers,
its click hides the cats (their windows unmapped) and shows them, the menu's Bring back and
Exit; the XEmbed icon where no watcher runs, and when the watcher goes; no bus, the cat lives;
the hide key; the screen saver stops the ticks (the process's wake-ups) and its end starts
them again. Prints one line per test and a closing count.

    program_tray_test.py PROGRAM [NAME...]
"""
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tray_test  # noqa: E402
from tray_test import (ITEM, MENU, PROPS, Failure, Session, TestTray, Watcher, XServer, call,  # noqa: E402
                       expect_eq, menu_labels, wait_for)
import dbus  # noqa: E402
from Xlib import X, XK, display as xdisplay, error as xerror  # noqa: E402
from Xlib.ext import xtest  # noqa: E402

PROGRAM = None


class Program:
    """The program on a display with a settings folder of its own; stderr kept."""

    def __init__(self, session, display_name, settings="", **env_more):
        self.folder = tempfile.mkdtemp(prefix="tray-program-")
        session.stoppers.append(lambda: shutil.rmtree(self.folder, ignore_errors=True))
        os.makedirs(os.path.join(self.folder, "moony-paws"))
        if settings:
            with open(os.path.join(self.folder, "moony-paws", "mpaws.ini"), "w") as f:
                f.write("[Setup]\n" + settings)
        env = session.env(DISPLAY=display_name, XDG_CONFIG_HOME=self.folder, **env_more)
        env.pop("WAYLAND_DISPLAY", None)
        self.errors_file = os.path.join(self.folder, "stderr")
        with open(self.errors_file, "w") as errors:
            self.process = subprocess.Popen([PROGRAM, "--seed", "3"], stdout=subprocess.DEVNULL, stderr=errors,
                                            env=env)
        session.stoppers.append(self.kill)
        self.d = xdisplay.Display(display_name)
        session.stoppers.append(self.d.close)
        self.window = None

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    def errors(self):
        with open(self.errors_file) as f:
            return [line.rstrip("\n") for line in f]

    def find_window(self):
        for window in self.d.screen().root.query_tree().children:
            try:
                wm_class = window.get_wm_class()
            except Exception:
                continue
            if wm_class and wm_class[0] == "moony-paws":
                self.window = window
                return True
        return False

    def mapped(self):
        return self.window.get_attributes().map_state == X.IsViewable

    def expect_shown(self, what, extra=None):
        if not wait_for(lambda: self.window or self.find_window(), 5, extra):
            raise Failure("%s: no cat window; stderr %r" % (what, self.errors()))
        if not wait_for(self.mapped, 3, extra):
            raise Failure("%s: the cat's window is not shown" % what)

    def expect_hidden(self, what, extra=None):
        if not wait_for(lambda: not self.mapped(), 3, extra):
            raise Failure("%s: the cat's window is still shown" % what)

    def alive(self, what):
        if self.process.poll() is not None:
            raise Failure("%s: the program ended with %d; stderr %r" % (what, self.process.returncode, self.errors()))

    def wakeups(self):
        with open("/proc/%d/status" % self.process.pid) as f:
            for line in f:
                if line.startswith("voluntary_ctxt_switches"):
                    return int(line.split()[1])
        return 0

    def wakeups_in(self, seconds):
        """Wake-ups over `seconds`; the loops are pumped meanwhile."""
        before = self.wakeups()
        end = time.monotonic() + seconds
        wait_for(lambda: time.monotonic() >= end, seconds + 1)
        return self.wakeups() - before

    def holds_key(self, name, modifiers):
        """1 when the key is grabbed on the root (by the program): a grab of ours is refused."""
        code = self.d.keysym_to_keycode(XK.string_to_keysym(name))
        refused = xerror.CatchError(xerror.BadAccess)
        root = self.d.screen().root
        root.grab_key(code, modifiers, True, X.GrabModeAsync, X.GrabModeAsync, onerror=refused)
        self.d.sync()
        if refused.get_error():
            return True
        root.ungrab_key(code, modifiers)
        self.d.sync()
        return False

    def expect_key_held(self, name, modifiers, what):
        if not wait_for(lambda: self.holds_key(name, modifiers), 3):
            raise Failure("%s: the program never grabbed the key; stderr %r" % (what, self.errors()))

    def key(self, names):
        """Presses the keys named (XK names, modifiers first) together, then lets them go."""
        codes = [self.d.keysym_to_keycode(XK.string_to_keysym(name)) for name in names]
        for code in codes:
            xtest.fake_input(self.d, X.KeyPress, code)
        for code in reversed(codes):
            xtest.fake_input(self.d, X.KeyRelease, code)
        self.d.sync()


def item_of(session, program, bus, watcher):
    if not wait_for(lambda: watcher.items, 5):
        raise Failure("no RegisterStatusNotifierItem; stderr %r" % program.errors())
    client = bus.connect()
    name = "%s-%d-1" % (ITEM, program.process.pid)
    expect_eq(name, watcher.items[0][0], "the name registered")
    return client.get_object(name, "/StatusNotifierItem"), client.get_object(name, "/MenuBar")


def clicked(menu, label):
    _, _, labels, ids = menu_labels(menu)
    if label not in labels:
        raise Failure("no %r in the menu %r" % (label, labels))
    call(menu, MENU, "Event", ids[labels.index(label)], "clicked", dbus.String("", variant_level=1),
         dbus.UInt32(0))


def x_server(session):
    server = XServer()
    session.stoppers.append(server.stop)
    return server


# ---- the tests

def test_item_activate_and_menu(session):
    server = x_server(session)
    bus = session.start_bus()
    watcher = Watcher(bus)
    program = Program(session, server.name)
    program.expect_shown("start")
    item, menu = item_of(session, program, bus, watcher)
    expect_eq("Moony Paws", str(call(item, PROPS, "Get", ITEM, "Title")), "Title")
    call(item, ITEM, "Activate", 0, 0)
    program.expect_hidden("Activate")
    if not wait_for(lambda: menu_labels(menu)[2][0] == "Show", 3):
        raise Failure("the menu's first item while hidden: %r" % menu_labels(menu)[2])
    call(item, ITEM, "Activate", 0, 0)
    program.expect_shown("Activate again")
    clicked(menu, "Hide")
    program.expect_hidden("the menu's Hide")
    clicked(menu, "Bring back")
    program.expect_shown("Bring back shows the hidden cat")
    geometry = program.window.get_geometry()
    expect_eq(True, 0 <= geometry.x <= 640 - geometry.width and 0 <= geometry.y <= 480 - geometry.height,
              "Bring back puts the cat on the screen")
    clicked(menu, "Exit")
    try:
        status = program.process.wait(3)
    except subprocess.TimeoutExpired:
        raise Failure("the menu's Exit did not end the program")
    expect_eq(0, status, "the exit code after Exit")


def test_tray_icon_off(session):
    server = x_server(session)
    bus = session.start_bus()
    watcher = Watcher(bus)
    program = Program(session, server.name, "Tray Icon=0\n")
    program.expect_shown("start with Tray Icon=0")
    # The item would register at start, before the cat's first ticks: a second is plenty.
    wait_for(lambda: watcher.items, 1)
    expect_eq([], watcher.items, "items registered with Tray Icon=0")
    program.alive("Tray Icon=0")


def test_xembed_fallback(session):
    server = x_server(session)
    tray = TestTray(server.name)
    session.stoppers.append(tray.close)
    program = Program(session, server.name)  # no bus at all
    program.expect_shown("start without a bus", tray.pump)
    if not wait_for(lambda: tray.docked, 5, tray.pump):
        raise Failure("no icon docked in the test tray; stderr %r" % program.errors())
    icon = tray.docked[0]
    tray.click(icon, 1)
    program.expect_hidden("a click on the docked icon", tray.pump)
    tray.click(icon, 1)
    program.expect_shown("a second click", tray.pump)
    # The right click: the program's own menu at the point, Exit chosen with its key.
    tray.click(icon, 3)
    menu_type = program.d.intern_atom("_NET_WM_WINDOW_TYPE_MENU")
    type_atom = program.d.intern_atom("_NET_WM_WINDOW_TYPE")

    def menu_shown():
        for window in program.d.screen().root.query_tree().children:
            try:
                kind = window.get_full_property(type_atom, X.AnyPropertyType)
                if kind and menu_type in kind.value and window.get_attributes().map_state == X.IsViewable:
                    return True
            except Exception:
                pass
        return False
    if not wait_for(menu_shown, 3, tray.pump):
        raise Failure("no menu after a right click on the icon")
    program.key(["e"])
    try:
        program.process.wait(3)
    except subprocess.TimeoutExpired:
        raise Failure("Exit in the icon's menu did not end the program")


def test_watcher_goes(session):
    server = x_server(session)
    tray = TestTray(server.name)
    session.stoppers.append(tray.close)
    bus = session.start_bus()
    watcher = Watcher(bus)
    program = Program(session, server.name)
    program.expect_shown("start", tray.pump)
    item_of(session, program, bus, watcher)
    expect_eq([], tray.docked, "docked while the watcher shows the item")
    watcher.leave()
    if not wait_for(lambda: tray.docked, 3, tray.pump):
        raise Failure("the watcher went: no icon docked")
    tray.click(tray.docked[0], 1)
    program.expect_hidden("a click on the fallback icon", tray.pump)
    program.alive("after the watcher went")


def test_no_bus(session):
    """No bus, and a bus that never answers: the cat shows at once and lives."""
    server = x_server(session)
    program = Program(session, server.name)
    program.expect_shown("no bus")
    program.alive("no bus")
    folder = tempfile.mkdtemp(prefix="tray-mute-")
    session.stoppers.append(lambda: shutil.rmtree(folder, ignore_errors=True))
    mute = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    mute.bind(os.path.join(folder, "bus"))
    mute.listen(4)
    session.stoppers.append(mute.close)
    started = time.monotonic()
    program = Program(session, server.name, DBUS_SESSION_BUS_ADDRESS="unix:path=" + os.path.join(folder, "bus"))
    program.window = None
    program.expect_shown("a bus that never answers")
    if time.monotonic() - started > 3:
        raise Failure("a mute bus held the cat back for %.1f s" % (time.monotonic() - started))
    program.alive("mute bus")


def test_hide_key(session):
    server = x_server(session)
    program = Program(session, server.name)
    program.expect_shown("start")
    program.expect_key_held("m", X.ControlMask | X.Mod1Mask | X.ShiftMask, "start")
    keys = ["Control_L", "Alt_L", "Shift_L", "m"]
    program.key(keys)
    program.expect_hidden("the hide key")
    program.key(keys)
    program.expect_shown("the hide key again")
    # With Caps Lock on the key still counts.
    program.key(["Caps_Lock"])
    program.key(keys)
    program.expect_hidden("the hide key under Caps Lock")
    program.key(["Caps_Lock"])
    program.key(keys)
    program.expect_shown("the hide key after Caps Lock")
    expect_eq([], program.errors(), "stderr")


def test_hide_key_settings(session):
    """A nonsense Hide Key: the default works, one line names the value. A key of another
    program's: one line, and the cat lives. Another key: it works, the default does not."""
    server = x_server(session)
    program = Program(session, server.name, "Hide Key=Ctrl+Banana\n")
    program.expect_shown("nonsense key")
    expect_eq(["moony-paws: Hide Key=Ctrl+Banana names no key; Ctrl+Alt+Shift+M is used"], program.errors(),
              "stderr for a nonsense key")
    program.expect_key_held("m", X.ControlMask | X.Mod1Mask | X.ShiftMask, "nonsense key")
    program.key(["Control_L", "Alt_L", "Shift_L", "m"])
    program.expect_hidden("the default key after a nonsense one")
    program.kill()

    other = xdisplay.Display(server.name)
    session.stoppers.append(other.close)
    code = other.keysym_to_keycode(XK.string_to_keysym("F9"))
    other.screen().root.grab_key(code, X.Mod4Mask, True, X.GrabModeAsync, X.GrabModeAsync)
    other.sync()
    program = Program(session, server.name, "Hide Key=super+F9\n")
    program.expect_shown("a key held by another program")
    if not wait_for(lambda: program.errors(), 3):
        raise Failure("nothing said of the key held elsewhere")
    expect_eq(["moony-paws: the hide key Super+F9 is held by another program; the cats go on without it"],
              program.errors(), "stderr for a key held elsewhere")
    program.alive("key held elsewhere")
    program.kill()

    program = Program(session, server.name, "Hide Key=Ctrl+Shift+7\n")
    program.expect_shown("Ctrl+Shift+7")
    program.expect_key_held("7", X.ControlMask | X.ShiftMask, "Ctrl+Shift+7")
    program.key(["Control_L", "Alt_L", "Shift_L", "m"])
    program.key(["Control_L", "Shift_L", "7"])
    program.expect_hidden("Ctrl+Shift+7")
    expect_eq([], program.errors(), "stderr for Ctrl+Shift+7")


def test_screen_saver(session):
    """`xset s activate` stops the ticks (no wake-ups), `xset s reset` starts them again."""
    server = x_server(session)
    program = Program(session, server.name, "Timer=100\n")
    program.expect_shown("start")
    awake = program.wakeups_in(1.0)
    if awake < 5:
        raise Failure("only %d wake-ups in a second at Timer=100 before the saver" % awake)
    env = dict(os.environ, DISPLAY=server.name)
    subprocess.run(["xset", "s", "activate"], env=env, check=True)
    wait_for(lambda: False, 0.3)
    asleep = program.wakeups_in(2.0)
    if asleep > 1:
        raise Failure("%d wake-ups in 2 s under the screen saver" % asleep)
    subprocess.run(["xset", "s", "reset"], env=env, check=True)
    again = program.wakeups_in(1.0)
    if again < 5:
        raise Failure("only %d wake-ups in a second after the saver ended" % again)
    # Hidden by the key, the same.
    program.expect_key_held("m", X.ControlMask | X.Mod1Mask | X.ShiftMask, "screen saver")
    program.key(["Control_L", "Alt_L", "Shift_L", "m"])
    program.expect_hidden("the hide key")
    wait_for(lambda: False, 0.3)
    hidden = program.wakeups_in(2.0)
    if hidden > 1:
        raise Failure("%d wake-ups in 2 s while hidden" % hidden)
    program.alive("screen saver")


TESTS = [test_item_activate_and_menu, test_tray_icon_off, test_xembed_fallback, test_watcher_goes, test_no_bus,
         test_hide_key, test_hide_key_settings, test_screen_saver]


def main():
    global PROGRAM
    if len(sys.argv) < 2:
        print("usage: program_tray_test.py PROGRAM [NAME...]", file=sys.stderr)
        return 2
    PROGRAM = os.path.abspath(sys.argv[1])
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
            print("ok    %-28s %5.1fs" % (name, time.monotonic() - started))
            passed += 1
        except (Failure, dbus.exceptions.DBusException) as problem:
            print("FAIL  %-28s %5.1fs\n        %s" % (name, time.monotonic() - started, problem))
            failed += 1
        finally:
            session.close()
        sys.stdout.flush()
    print("program tray: %d passed, %d failed" % (passed, failed))
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
