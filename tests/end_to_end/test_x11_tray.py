"""The native X11 program's tray icon, hide key and screen watch as a user meets them, on the
case's display and, where a case needs one, a private session bus with the test
StatusNotifierWatcher and XEmbed tray of tests/x11/tray_test.py: the item registers, its
click hides the cats (their windows unmapped) and shows them, the menu's Bring back and Exit;
the XEmbed icon where no watcher runs, and when the watcher goes; no bus, the cat lives; the
hide key; the screen saver stops the ticks (the process's wake-ups) and its end starts them
again."""
import socket
import sys
import time

import pytest

from drivers.common import ROOT

sys.path.insert(0, str(ROOT / "tests" / "x11"))
from tray_test import (ITEM, MENU, Failure, Session, Watcher, call,  # noqa: E402
                       expect_eq, menu_labels, wait_for)
import dbus  # noqa: E402
from tray_test import TestTray as XembedTray  # noqa: E402
from Xlib import X, XK, display as xdisplay, error as xerror  # noqa: E402
from Xlib.ext import xtest  # noqa: E402

pytestmark = pytest.mark.backends("x11")

HIDE_KEY = ["Control_L", "Alt_L", "Shift_L", "m"]
HIDE_MODIFIERS = X.ControlMask | X.Mod1Mask | X.ShiftMask


@pytest.fixture
def session():
    """The case's session bus (when it starts one) and what else it opened."""
    opened = Session()
    yield opened
    opened.close()


class TrayProgram:
    """The program started by the driver in a run of its own, on the session's bus when it
    has one; its window, keys and wake-ups read over a connection of the case's."""

    def __init__(self, pet, session, name, settings="", **env_more):
        self.pet = pet
        pet.new_run(name, "[Setup]\n" + settings if settings else None)
        env = {"XDG_RUNTIME_DIR": session.env()["XDG_RUNTIME_DIR"]}
        if session.bus:
            env["DBUS_SESSION_BUS_ADDRESS"] = session.bus.address
        env.update(env_more)
        self.started = pet.start("--seed", 3, env=env)
        self.process = self.started.process
        self.d = xdisplay.Display(pet.display)
        session.stoppers.append(self.d.close)
        self.window = None

    def kill(self):
        self.started.stop()

    def errors(self):
        return self.started.output().splitlines()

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
        """Wake-ups over seconds; the loops are pumped meanwhile."""
        before = self.wakeups()
        end = time.monotonic() + seconds
        wait_for(lambda: time.monotonic() >= end, seconds + 1)
        return self.wakeups() - before

    def holds_key(self, name, modifiers):
        """True when the key is grabbed on the root (by the program): a grab of ours is refused."""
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


def item_of(program, bus, watcher):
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


def test_tray_icon_off(pet, session):
    bus = session.start_bus()
    watcher = Watcher(bus)
    program = TrayProgram(pet, session, "tray_icon_off", "Tray Icon=0\n")
    program.expect_shown("start with Tray Icon=0")
    # The item would register at start, before the cat's first ticks: a second is plenty.
    wait_for(lambda: watcher.items, 1)
    expect_eq([], watcher.items, "items registered with Tray Icon=0")
    program.alive("Tray Icon=0")


def test_xembed_fallback(pet, session):
    tray = XembedTray(pet.display)
    session.stoppers.append(tray.close)
    program = TrayProgram(pet, session, "xembed_fallback")  # no bus at all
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
    if program.started.wait_exit(3) is None:
        raise Failure("Exit in the icon's menu did not end the program")


def test_watcher_goes(pet, session):
    tray = XembedTray(pet.display)
    session.stoppers.append(tray.close)
    bus = session.start_bus()
    watcher = Watcher(bus)
    program = TrayProgram(pet, session, "watcher_goes")
    program.expect_shown("start", tray.pump)
    item_of(program, bus, watcher)
    expect_eq([], tray.docked, "docked while the watcher shows the item")
    watcher.leave()
    if not wait_for(lambda: tray.docked, 3, tray.pump):
        raise Failure("the watcher went: no icon docked")
    tray.click(tray.docked[0], 1)
    program.expect_hidden("a click on the fallback icon", tray.pump)
    program.alive("after the watcher went")


def test_no_bus(pet, session):
    """No bus, and a bus that never answers: the cat shows at once and lives."""
    program = TrayProgram(pet, session, "no_bus")
    program.expect_shown("no bus")
    program.alive("no bus")
    mute = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    address = str(pet.folder / "mute-bus")
    mute.bind(address)
    mute.listen(4)
    session.stoppers.append(mute.close)
    started = time.monotonic()
    program = TrayProgram(pet, session, "no_bus-mute", DBUS_SESSION_BUS_ADDRESS="unix:path=" + address)
    program.expect_shown("a bus that never answers")
    if time.monotonic() - started > 3:
        raise Failure("a mute bus held the cat back for %.1f s" % (time.monotonic() - started))
    program.alive("mute bus")


def test_hide_key(pet, session):
    program = TrayProgram(pet, session, "hide_key")
    program.expect_shown("start")
    program.expect_key_held("m", HIDE_MODIFIERS, "start")
    program.key(HIDE_KEY)
    program.expect_hidden("the hide key")
    program.key(HIDE_KEY)
    program.expect_shown("the hide key again")
    # With Caps Lock on the key still counts.
    program.key(["Caps_Lock"])
    program.key(HIDE_KEY)
    program.expect_hidden("the hide key under Caps Lock")
    program.key(["Caps_Lock"])
    program.key(HIDE_KEY)
    program.expect_shown("the hide key after Caps Lock")
    expect_eq([], program.errors(), "stderr")


def test_hide_key_settings(pet, session):
    """A nonsense Hide Key: the default works, one line names the value. A key of another
    program's: one line, and the cat lives. Another key: it works, the default does not."""
    program = TrayProgram(pet, session, "hide_key_settings-nonsense", "Hide Key=Ctrl+Banana\n")
    program.expect_shown("nonsense key")
    said = ["moony-paws: Hide Key=Ctrl+Banana names no key; Ctrl+Alt+Shift+M is used"]
    wait_for(lambda: program.errors() == said, 3)
    expect_eq(said, program.errors(), "stderr for a nonsense key")
    program.expect_key_held("m", HIDE_MODIFIERS, "nonsense key")
    program.key(HIDE_KEY)
    program.expect_hidden("the default key after a nonsense one")
    program.kill()

    other = xdisplay.Display(pet.display)
    session.stoppers.append(other.close)
    code = other.keysym_to_keycode(XK.string_to_keysym("F9"))
    other.screen().root.grab_key(code, X.Mod4Mask, True, X.GrabModeAsync, X.GrabModeAsync)
    other.sync()
    program = TrayProgram(pet, session, "hide_key_settings-held", "Hide Key=super+F9\n")
    program.expect_shown("a key held by another program")
    if not wait_for(lambda: program.errors(), 3):
        raise Failure("nothing said of the key held elsewhere")
    expect_eq(["moony-paws: the hide key Super+F9 is held by another program; the cats go on without it"],
              program.errors(), "stderr for a key held elsewhere")
    program.alive("key held elsewhere")
    program.kill()

    program = TrayProgram(pet, session, "hide_key_settings-other", "Hide Key=Ctrl+Shift+7\n")
    program.expect_shown("Ctrl+Shift+7")
    program.expect_key_held("7", X.ControlMask | X.ShiftMask, "Ctrl+Shift+7")
    program.key(HIDE_KEY)
    program.key(["Control_L", "Shift_L", "7"])
    program.expect_hidden("Ctrl+Shift+7")
    expect_eq([], program.errors(), "stderr for Ctrl+Shift+7")


def test_screen_saver(pet, session):
    """`xset s activate` stops the ticks (no wake-ups), `xset s reset` starts them again;
    hidden by the key, the same."""
    program = TrayProgram(pet, session, "screen_saver", "Timer=100\n")
    program.expect_shown("start")
    awake = program.wakeups_in(1.0)
    if awake < 5:
        raise Failure("only %d wake-ups in a second at Timer=100 before the saver" % awake)
    pet.x("xset", "s", "activate")
    wait_for(lambda: False, 0.3)
    asleep = program.wakeups_in(2.0)
    if asleep > 1:
        raise Failure("%d wake-ups in 2 s under the screen saver" % asleep)
    pet.x("xset", "s", "reset")
    again = program.wakeups_in(1.0)
    if again < 5:
        raise Failure("only %d wake-ups in a second after the saver ended" % again)
    program.expect_key_held("m", HIDE_MODIFIERS, "screen saver")
    program.key(HIDE_KEY)
    program.expect_hidden("the hide key")
    wait_for(lambda: False, 0.3)
    hidden = program.wakeups_in(2.0)
    if hidden > 1:
        raise Failure("%d wake-ups in 2 s while hidden" % hidden)
    program.alive("screen saver")
