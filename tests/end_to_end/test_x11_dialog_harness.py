"""The X11 build's FLTK dialogs through its UI harness (tests/x11/ui_harness.cpp): the menu,
the Option dialog, the About box and a message box, each opened by the harness over stand-ins
for the artwork and the settings store and driven with real X input (xdotool) on the case's
private Xvfb. The harness prints the command chosen, or "closed" once no dialog is open.

A case goes on past a wrong value, as a user would, and fails at its end with every fault
it met."""
import re
import shutil
import subprocess

import pytest

from drivers.common import ROOT, Program, wait_until

pytestmark = pytest.mark.backends("x11")

CHECKER = ROOT / "tests" / "x11" / "checker.py"
PYTHON = "/usr/bin/python3"
OPTION = "Moony Paws - Option"
ABOUT = "About Moony Paws"
BOX = "Moony Paws"
MENU_X, MENU_Y = 300, 200  # where the harness pops the menu

INVALID_MARGIN = "Invalid Margin Values !  Please Re-enter .."
TOO_LARGE = "Margin too large !  Please Re-enter .."
INVALID_SPEED = "Invalid Speed Value !  Please Re-enter .."
INVALID_SCALE = "Invalid Scale Value !  Please Re-enter .."
INVALID_CATS = "Invalid Cats Value !  Please enter 1 to 16 .."

# Window places of the Option dialog's fields in its units (times 7/4 at 96 DPI, where it is
# 404 pixels wide, in proportion to its width at another DPI): the field's left and top.
FIELD_UNITS = {"top": (81, 78), "left": (81, 93), "bottom": (81, 108), "right": (81, 123),
               "speed": (67, 155), "scale": (165, 186), "cats": (165, 201)}
# The Pet row's two drop-downs: their left in units, the row's top.
CHOICE_UNITS = {"pet": 30, "cat": 165}
PET_ROW_UNITS = 216
# The tick boxes' rows: Start at Login, Tray Icon, Walk On Windows (the last where windows'
# places cannot be seen).
LOGIN_ROW, TRAY_ROW, FLOORS_ROW = 261, 275, 289


class HarnessRun(Program):
    """One run of the harness: its standard output and error in files of their own, as the
    cases read the one for the command and the other for the messages."""

    def __init__(self, command, folder, env):
        self.out_path, self.err_path = folder / "out", folder / "err"
        with open(self.out_path, "wb") as out, open(self.err_path, "wb") as err:
            self.process = subprocess.Popen(command, cwd=folder, env=env, stdout=out, stderr=err,
                                            start_new_session=True)

    def errors(self):
        return self.err_path.read_text(errors="replace")


class Dialogs:
    """The harness on the pet driver's display, with the verbs the cases drive it by, and the
    faults found so far."""

    def __init__(self, pet):
        self.pet = pet
        self.program = pet.build / "x11-ui-harness"
        assert self.program.exists(), "%s is missing: build the x11 preset first" % self.program
        self.work = pet.folder / "dialogs"
        self.work.mkdir()
        self.screen_w, self.screen_h = pet.screen
        # A pack folder of the case's own with the shipped Pip, for the Pet drop-down to
        # list; no other place is looked in.
        shutil.copytree(ROOT / "pets" / "pip", self.work / "data" / "moony-paws" / "pets" / "pip")
        self.run = None
        self.failures = []
        self.option_x = self.option_y = 0
        self.option_w = 404
        self.win = (0, 0, 0, 0)

    # ---- faults

    def fail(self, message):
        self.failures.append(message)

    def expect_eq(self, expected, got, what):
        if expected != got:
            self.fail("%s: expected '%s', got '%s'" % (what, expected, got))

    def passed(self):
        assert not self.failures, "; ".join(self.failures)

    # ---- the display

    def x(self, *command):
        """A command's standard output, run on the display."""
        return subprocess.run([str(c) for c in command], env=self.pet.env(), capture_output=True,
                              text=True).stdout

    def set_dpi(self, dpi):
        subprocess.run(["xrdb", "-merge"], input="Xft.dpi: %d\n" % dpi, text=True,
                       env=self.pet.env(), check=True)

    def pixels(self, x, y, width, height):
        """The screen's area as RGB bytes."""
        return subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (width, height, x, y),
                               "-depth", "8", "rgb:-"], env=self.pet.env(), capture_output=True).stdout

    def checker(self, *args):
        """tests/x11/checker.py's verdict on an area: "ok" or the first wrong pixel."""
        return self.x(PYTHON, CHECKER, *args).strip()

    def click_at(self, x, y):
        # A --sync move waits for the pointer to arrive, which it never does where it already is.
        here = self.x("xdotool", "getmouselocation", "--shell").split()
        sync = [] if {"X=%d" % x, "Y=%d" % y} <= set(here) else ["--sync"]
        self.x("xdotool", "mousemove", *sync, x, y, "click", "1")

    def key(self, *keys):
        self.x("xdotool", "key", *keys)

    # ---- windows

    def windows_titled(self, title, visible=False):
        more = ["--onlyvisible"] if visible else []
        return self.x("xdotool", "search", *more, "--name", "^%s$" % re.escape(title)).split()

    def window_titled(self, title):
        """The one shown window titled exactly title, waited for up to 5 s; None if none."""
        found = wait_until(lambda: self.windows_titled(title, visible=True), 5)
        return found[0] if found else None

    def count_windows_titled(self, title):
        return len(self.windows_titled(title))

    def geometry_of(self, window):
        """x, y, width and height of the window, kept as self.win."""
        fields = dict(line.split("=", 1) for line in self.x("xdotool", "getwindowgeometry", "--shell",
                                                            window).split())
        self.win = tuple(int(fields.get(k, 0)) for k in ("X", "Y", "WIDTH", "HEIGHT"))
        return self.win

    # ---- the harness

    def start(self, *args, config=None):
        self.stop()
        self.run = HarnessRun([str(self.program), *map(str, args)], self.work, self.pet.env(
            XDG_CONFIG_HOME=str(config or self.work / "config"),
            XDG_DATA_HOME=str(self.work / "data"), XDG_DATA_DIRS=str(self.work / "no-data")))
        self.pet.programs.append(self.run)

    def ended(self):
        """True when the harness ends within 5 s."""
        return self.run.wait_exit(5) is not None

    def out(self):
        return self.run.output().rstrip("\n")

    def stop(self):
        if self.run is not None:
            self.run.stop()
            self.pet.programs.remove(self.run)
            self.run = None

    # ---- the menu

    def menu_height(self):
        """The menu's height: the tallest child of the root at the menu's corner, taller than
        the harness's anchor; waited for up to 5 s, None if none shows."""
        corner = re.compile(r" \d*x(\d+)\+%d\+%d " % (MENU_X, MENU_Y))

        def height():
            heights = [int(m.group(1)) for m in map(corner.search, self.x("xwininfo", "-root", "-children")
                                                   .splitlines()) if m]
            return max(heights) if heights and max(heights) > 1 else None
        return wait_until(height, 5)

    def menu_rect(self, wait=5):
        """x, y, width and height of the shown pop-up menu, waited for; None if none shows."""
        found = wait_until(lambda: self.pet.probe("menu"), wait)
        return tuple(int(v) for v in found.split()) if found else None

    # ---- the Option dialog

    def px(self, units):
        return units * 7 // 4 * self.option_w // 404

    def open_option(self, file, *settings, kind="option", config=None):
        """The Option dialog over settings (Key=value), saving to file; False when it did not
        open (a fault)."""
        self.start(kind, file, *settings, config=config)
        window = self.window_titled(OPTION)
        if window is None:
            self.fail("the Option dialog did not open")
            return False
        self.option_x, self.option_y, self.option_w, _ = self.geometry_of(window)
        return True

    def at_units(self, left, top, height, right=10):
        """Clicks the Option dialog at a control: right pixels into it, half its height down."""
        self.click_at(self.option_x + self.px(left) + right, self.option_y + self.px(top) + self.px(height) // 2)

    def set_field(self, name, text):
        left, top = FIELD_UNITS[name]
        self.at_units(left, top, 12)
        self.key("ctrl+a", "BackSpace")
        if text:
            self.x("xdotool", "type", "--delay", "20", "--", text)

    def tick(self, row):
        self.at_units(11, row, 10, right=6)

    def choose(self, which, steps):
        """Opens the pet or cat drop-down, moves steps items down (up when negative) from the
        one shown and picks that item with Return."""
        self.at_units(CHOICE_UNITS[which], PET_ROW_UNITS, 12)
        if self.menu_rect() is None:
            self.fail("the %s drop-down did not open" % which)
            return
        for _ in range(abs(steps)):
            self.key("Down" if steps > 0 else "Up")
        self.key("Return")
        if not wait_until(lambda: not self.pet.probe("menu"), 5):
            self.fail("the %s drop-down stayed open" % which)

    def press_ok(self):
        self.click_at(self.option_x + self.px(190), self.option_y + self.px(19))

    def press_cancel(self):
        self.click_at(self.option_x + self.px(190), self.option_y + self.px(44))

    def answer_box(self, text, what):
        """Waits for a message box, checks that its text went out, and clicks its OK."""
        box = self.window_titled(BOX)
        if box is None:
            self.fail("%s: no message box" % what)
            return
        line = "moony-paws: " + text
        if not wait_until(lambda: line in self.run.errors().split("\n"), 5):
            errors = self.run.errors().rstrip("\n").split("\n")
            self.fail("%s: message '%s'" % (what, errors[-1]))
        x, y, w, h = self.geometry_of(box)
        self.click_at(x + w // 2, y + h - 25)
        if not wait_until(lambda: self.count_windows_titled(BOX) == 0, 5):
            self.fail("%s: the message box stayed" % what)

    def option_count(self):
        return self.count_windows_titled(OPTION)

    # ---- the About box

    def film_at(self):
        """The film strip's corner in the About box last measured (168, 58 of 220 by 150 units)."""
        x, y, w, h = self.win
        return x + 168 * w // 220, y + 58 * h // 150

    def film(self):
        return self.pixels(*self.film_at(), 70, 65)

    def film_drawn(self):
        """Waits up to 5 s for the film strip's area to show more than one colour."""
        def drawn():
            data = self.film()
            return len({data[i:i + 3] for i in range(0, len(data), 3)}) > 1
        return wait_until(drawn, 5)


@pytest.fixture
def ui(pet):
    dialogs = Dialogs(pet)
    try:
        yield dialogs
    finally:
        dialogs.stop()


def settings_lines(path):
    return path.read_text(errors="replace").split("\n") if path.exists() else []


# ---- the menu


def test_menu_keys(ui):
    """Each item's underlined letter picks it; Escape dismisses the menu, which continues."""
    for key, expected in (("c", "continue"), ("o", "option"), ("a", "about"), ("e", "exit"),
                          ("Escape", "continue")):
        ui.start("menu", MENU_X, MENU_Y)
        if ui.menu_height() is None:
            ui.fail("%s: no menu shown" % key)
        ui.key(key)
        if not ui.ended():
            ui.fail("%s: the menu stayed up" % key)
        ui.expect_eq("command: " + expected, ui.out(), "key " + key)
        ui.stop()
    ui.passed()


def test_menu_clicks(ui):
    """The four items' rows, as hundredths of the menu's height (two dividers between them),
    and a click off the menu, which dismisses it."""
    for row, expected in ((12, "continue"), (37, "option"), (61, "about"), (85, "exit")):
        ui.start("menu", MENU_X, MENU_Y)
        height = ui.menu_height()
        if height is None:
            ui.fail("%s: no menu shown" % expected)
            ui.stop()
            continue
        ui.click_at(MENU_X + 40, MENU_Y + height * row // 100)
        if not ui.ended():
            ui.fail("%s: the menu stayed up" % expected)
        ui.expect_eq("command: " + expected, ui.out(), "click on " + expected)
        ui.stop()
    ui.start("menu", MENU_X, MENU_Y)
    if ui.menu_height() is None:
        ui.fail("no menu shown")
    ui.click_at(700, 600)
    if not ui.ended():
        ui.fail("a click off the menu left it up")
    ui.expect_eq("command: continue", ui.out(), "click off the menu")
    ui.passed()


def test_menu_near_foot(ui):
    """Opened near the screen's foot, the menu stays on the screen: where it fits below the
    point it hangs from it, else its foot is at the point, as a menu opens upward; at 96 and
    192 DPI, and a pixel short of the foot, at it, and higher."""
    screen_h = ui.screen_h
    for dpi in (96, 192):
        ui.set_dpi(dpi)
        for y in (screen_h - 1, screen_h - 20, screen_h - 90, screen_h - 200, screen_h - 300):
            ui.start("menu", MENU_X, y)
            rect = ui.menu_rect()
            if rect is None:
                ui.fail("%d DPI, at %d: no menu shown" % (dpi, y))
                ui.stop()
                continue
            _, y0, w, h = rect
            if not (y0 >= 0 and y0 + h <= screen_h):
                ui.fail("%d DPI, at %d: the menu %d x %d at %d leaves the %d-row screen by %d"
                        % (dpi, y, w, h, y0, screen_h, y0 + h - screen_h))
            if y + h <= screen_h:
                ui.expect_eq(y, y0, "%d DPI, at %d: the menu's top at the point" % (dpi, y))
            else:
                ui.expect_eq(y, y0 + h, "%d DPI, at %d: the menu's foot at the point" % (dpi, y))
            ui.stop()
    ui.passed()


# ---- the Option dialog


def test_option_checks(ui):
    """Each row: the fields typed, then the one message OK must give; the dialog stays open
    and nothing is saved."""
    file = ui.work / "checks.ini"
    cases = [
        ({"top": "-5"}, INVALID_MARGIN),
        ({"left": "1.0"}, INVALID_MARGIN),
        ({"bottom": "1 2"}, INVALID_MARGIN),
        ({"right": ""}, INVALID_MARGIN),
        ({"top": "00010", "speed": "5"}, INVALID_MARGIN),
        ({"left": "600", "right": "600"}, TOO_LARGE),
        ({"top": "400", "bottom": "400"}, TOO_LARGE),
        ({"speed": "9"}, INVALID_SPEED),
        ({"speed": "1001"}, INVALID_SPEED),
        ({"speed": ""}, INVALID_SPEED),
        ({"scale": "5"}, INVALID_SCALE),
        ({"cats": "0"}, INVALID_CATS),
        ({"cats": "17"}, INVALID_CATS),
        ({"cats": ""}, INVALID_CATS),
        ({"cats": "2x"}, INVALID_CATS),
        ({"scale": "5", "cats": "0"}, INVALID_SCALE),
    ]
    for fields, message in cases:
        what = ";".join("%s=%s" % item for item in fields.items())
        if not ui.open_option(file):
            ui.stop()
            continue
        for name, text in fields.items():
            ui.set_field(name, text)
        ui.press_ok()
        ui.answer_box(message, what)
        if ui.option_count() != 1:
            ui.fail("%s: the dialog closed" % what)
        ui.press_cancel()
        if not ui.ended():
            ui.fail("%s: Cancel left the dialog open" % what)
        if file.exists():
            ui.fail("%s: a file was written" % what)
        ui.stop()
    ui.passed()


def test_option_writes(ui):
    """OK without a change writes nothing; changing a value and back writes nothing; a change
    writes every key; opening twice shows one dialog."""
    file = ui.work / "mpaws.ini"
    assert ui.open_option(file), ui.failures
    ui.expect_eq(1, ui.option_count(), "dialogs after two openings")
    ui.press_ok()
    if not ui.ended():
        ui.fail("OK without a change left the dialog open")
    if file.exists():
        ui.fail("OK without a change wrote the file")
    ui.stop()

    assert ui.open_option(file), ui.failures
    ui.set_field("speed", "200")
    ui.set_field("speed", "150")
    ui.press_ok()
    if not ui.ended():
        ui.fail("OK after a change undone left the dialog open")
    if file.exists():
        ui.fail("a change undone wrote the file")
    ui.stop()

    assert ui.open_option(file, "Full Screen=7"), ui.failures
    ui.set_field("speed", " 200 ")
    ui.press_ok()
    if not ui.ended():
        ui.fail("OK with a new speed left the dialog open")
    ui.expect_eq("[Setup]\nMode=1\nTop Margin=0\nBottom Margin=0\nLeft Margin=0\nRight Margin=0\n"
                 "Timer=200\nScale=0\nWork Area=0\nFull Screen=7\nWalk On Windows=0\nCats=1\n"
                 "Tray Icon=1\nPet=\nHide Key=Ctrl+Alt+Shift+M",
                 file.read_text(errors="replace").rstrip("\n") if file.exists() else "",
                 "the file after a new speed")
    ui.passed()


def test_option_cats(ui):
    """The Cats field shows the file's value, even one out of range, which OK then refuses
    until a good one is typed; a good one is saved."""
    file = ui.work / "cats.ini"
    assert ui.open_option(file, "Cats=99"), ui.failures
    ui.set_field("speed", "200")
    ui.press_ok()
    ui.answer_box(INVALID_CATS, "the file's Cats=99 kept in the field")
    ui.set_field("cats", " 3 ")
    ui.press_ok()
    if not ui.ended():
        ui.fail("OK with 3 cats left the dialog open")
    lines = settings_lines(file)
    if "Cats=3" not in lines:
        ui.fail("3 cats were not saved: %s" % "\n".join(lines))
    if "Timer=200" not in lines:
        ui.fail("the speed typed with the cats was not saved")
    ui.passed()


def test_option_pet(ui):
    """The drop-downs over the saved Pet: the Cat steps from "All", the Pet steps from the pet
    shown (Moony, then Pip, then a name of the file no pack has), and the Pet then saved.
    A cat's choice keeps every other cat's pet, a name no pack has included; under "All"
    the choice is every cat's."""
    file = ui.work / "pet.ini"
    cases = [  # saved Pet, Cat steps, Pet steps, Pet saved
        ("", 2, 1, ",pip,"),
        ("ghost", 2, -1, "ghost,pip,ghost"),
        (",pip", 0, 1, "pip"),
        ("pip,ghost", 1, 1, "ghost"),
        ("pip,ghost", 1, -1, ",ghost"),
        (",pip", 2, -1, ",,pip"),
    ]
    for saved, cat_steps, pet_steps, expected in cases:
        row = "%s|%d|%d|%s" % (saved, cat_steps, pet_steps, expected)
        file.unlink(missing_ok=True)
        if not ui.open_option(file, "Cats=2", "Pet=" + saved):
            ui.stop()
            continue
        if cat_steps > 0:
            ui.choose("cat", cat_steps)
        ui.choose("pet", pet_steps)
        ui.press_ok()
        if not ui.ended():
            ui.fail("%s: OK left the dialog open" % row)
        lines = settings_lines(file)
        if "Pet=" + expected not in lines:
            ui.fail("%s: saved %s" % (row, "\n".join(l for l in lines if l.startswith("Pet")) or "nothing"))
        ui.stop()
    # A Pet naming a folder no place has survives an OK that changes something else.
    assert ui.open_option(file, "Pet=ghost"), ui.failures
    ui.set_field("speed", "200")
    ui.press_ok()
    if not ui.ended():
        ui.fail("OK with a missing pack left the dialog open")
    lines = settings_lines(file)
    if "Pet=ghost" not in lines:
        ui.fail("the missing pack's name was lost: %s" % "\n".join(l for l in lines if l.startswith("Pet")))
    ui.passed()


def test_option_save_fails(ui):
    """A save that fails says so and keeps the dialog open."""
    assert ui.open_option(ui.work / "no-such-folder" / "mpaws.ini"), ui.failures
    ui.set_field("top", "10")
    ui.press_ok()
    ui.answer_box("Could not save the settings to mpaws.ini. Please check that the folder can be "
                  "written to.", "failed save")
    if ui.option_count() != 1:
        ui.fail("the dialog closed after a failed save")
    ui.press_cancel()
    if not ui.ended():
        ui.fail("Cancel left the dialog open")
    ui.passed()


def test_option_start_at_login_fails(ui):
    """An autostart folder that cannot be made: OK says so and keeps the dialog open; the box
    put back as it was shown, OK closes it."""
    blocked = ui.work / "blocked"
    blocked.mkdir()
    (blocked / "autostart").write_text("a file where the folder should be\n")
    file = ui.work / "login.ini"
    assert ui.open_option(file, config=blocked), ui.failures
    ui.tick(LOGIN_ROW)
    ui.press_ok()
    ui.answer_box("Could not change whether Moony Paws starts at login.", "autostart folder blocked")
    if ui.option_count() != 1:
        ui.fail("the dialog closed after the failure")
    ui.tick(LOGIN_ROW)
    ui.press_ok()
    if not ui.ended():
        ui.fail("OK with the box as shown left the dialog open")
    if file.exists():
        ui.fail("the settings file was written")
    ui.passed()


def test_option_no_floors(ui):
    """Where windows' places cannot be seen (Wayland): Walk On Windows off, disabled and
    explained under it; a click on it changes nothing, and OK keeps the file's value."""
    file = ui.work / "floors.ini"
    assert ui.open_option(file, "Walk On Windows=1", kind="option-no-floors"), ui.failures
    _, _, w, h = ui.win
    ui.expect_eq("%d %d" % (ui.px(231), ui.px(319)), "%d %d" % (w, h), "the dialog with the line")
    ui.tick(FLOORS_ROW)
    ui.set_field("speed", "200")
    ui.press_ok()
    if not ui.ended():
        ui.fail("OK left the dialog open")
    lines = settings_lines(file)
    if "Walk On Windows=1" not in lines:
        ui.fail("the file's Walk On Windows was not kept: %s" % "\n".join(lines))
    if "Timer=200" not in lines:
        ui.fail("the new speed was not saved")
    ui.passed()


def test_option_tray_icon(ui):
    """The Tray Icon box shows the file's value (on unless 0); a click changes it and OK saves
    it; at 96 DPI the dialog is 404 by 539 with its row."""
    file = ui.work / "tray.ini"
    for saved, expected in ((None, "0"), ("Tray Icon=0", "1"), ("Tray Icon=5", "0")):
        what = saved or "no key"
        file.unlink(missing_ok=True)
        if not ui.open_option(file, *([saved] if saved else [])):
            ui.stop()
            continue
        _, _, w, h = ui.win
        ui.expect_eq("404 539", "%d %d" % (w, h), "%s: the dialog's size" % what)
        ui.tick(TRAY_ROW)
        ui.press_ok()
        if not ui.ended():
            ui.fail("%s: OK left the dialog open" % what)
        lines = settings_lines(file)
        if "Tray Icon=" + expected not in lines:
            ui.fail("%s: saved %s, not Tray Icon=%s" % (
                what, "\n".join(l for l in lines if l.startswith("Tray Icon")) or "nothing", expected))
        ui.stop()
    ui.passed()


# ---- the About box


def test_dialog_about_box(ui):
    """Opened twice, one box; its film strip moves; OK closes it, and so does Escape."""
    ui.start("about")
    box = ui.window_titled(ABOUT)
    assert box is not None, "the About box did not open"
    x, y, _, _ = ui.geometry_of(box)
    if not ui.film_drawn():
        ui.fail("the film strip was not drawn")
    first = ui.film()
    if not wait_until(lambda: ui.film() != first, 0.5):
        ui.fail("the film strip did not move in half a second")
    ui.expect_eq(1, ui.count_windows_titled(ABOUT), "boxes after two openings")
    ui.click_at(x + 85 * 7 // 4 + 40, y + 124 * 2 + 14)
    if not ui.ended():
        ui.fail("OK left the About box open")
    ui.expect_eq("closed", ui.out(), "after OK")
    ui.stop()

    ui.start("about")
    box = ui.window_titled(ABOUT)
    assert box is not None, "the About box did not open again; " + "; ".join(ui.failures)
    x, y, _, _ = ui.geometry_of(box)
    ui.x("xdotool", "mousemove", "--sync", x + 20, y + 20)
    ui.x("xdotool", "windowfocus", "--sync", box)
    ui.key("Escape")
    if not ui.ended():
        ui.fail("Escape left the About box open")
    ui.passed()


def film_window_check(data):
    """A pack's pet in the film frame's 70 by 65 pixels: its cell (32 by 32) centred in the
    frame's 42 by 42 window for the cat; around the cell only the fake frame's black and white,
    inside it the pet's colours and none of the fake sprite sheet's blue. "ok" or the fault."""
    if len(data) != 70 * 65 * 3:
        return "read %d bytes of the film" % len(data)
    cell_left, cell_top = 14 + (42 - 32) // 2, 11 + (42 - 32) // 2
    drawn = 0
    for y in range(11, 53):
        for x in range(14, 56):
            colour = data[(y * 70 + x) * 3:(y * 70 + x) * 3 + 3].hex()
            inside = cell_left <= x < cell_left + 32 and cell_top <= y < cell_top + 32
            if colour == "3060c0":
                return "the built-in sprites at (%d,%d)" % (x, y)
            if colour not in ("000000", "ffffff"):
                if not inside:
                    return "%s at (%d,%d), outside the centred cell" % (colour, x, y)
                drawn += 1
    if drawn < 100:
        return "only %d pixels of the pet in the cell" % drawn
    return "ok"


def test_about_pack(ui):
    """A pack's pet plays its own cells in the film: Pip's 32 by 32, and Pip three times as
    large (96 by 96, shrunk by 3), each centred in the frame."""
    pip = ROOT / "pets" / "pip"
    big = ui.work / "big-pip"
    big.mkdir()
    shutil.copy(pip / "script.txt", big)
    subprocess.run(["convert", pip / "sheet.png", "-filter", "point", "-scale", "300%",
                    "PNG32:%s" % (big / "sheet.png")], check=True)
    text = (pip / "pet.ini").read_text()
    for old, new in (("Cell Width=32", "Cell Width=96"), ("Cell Height=32", "Cell Height=96"),
                     ("Paws Row=31", "Paws Row=95"), ("Paws Left=10", "Paws Left=30"),
                     ("Paws Right=20", "Paws Right=62")):
        text = re.sub("^%s" % re.escape(old), new, text, flags=re.M)
    (big / "pet.ini").write_text(text)
    for pack in (pip, big):
        ui.start("about", pack)
        box = ui.window_titled(ABOUT)
        if box is None:
            ui.fail("%s: the About box did not open: %s" % (pack, ui.run.errors()[:300]))
            ui.stop()
            continue
        ui.geometry_of(box)
        # Read once the film shows something other than too little of a pet; then the whole
        # frame is checked afresh.
        wait_until(lambda: not film_window_check(ui.film()).startswith("only "), 5)
        ui.expect_eq("ok", film_window_check(ui.film()), "the film of " + pack.name)
        ui.stop()
    ui.passed()


# ---- at 200 %


def message_width(ui):
    """The width of the message box the harness shows for a text, once it is up."""
    ui.start("message", INVALID_MARGIN, "error")
    box = ui.window_titled(BOX)
    width = ui.geometry_of(box)[2] if box is not None else None
    ui.stop()
    return width


def test_double_dpi(ui):
    """Xft.dpi 192: the menu, the Option dialog, the About box and a message box at twice
    their size, read as each opens; the About pictures in exact 2 by 2 blocks."""
    ui.start("menu", MENU_X, MENU_Y)
    menu_96 = ui.menu_height()
    ui.stop()
    message_96 = message_width(ui)
    ui.set_dpi(192)

    ui.start("menu", MENU_X, MENU_Y)
    menu_192 = ui.menu_height()
    ui.key("o")
    if not ui.ended():
        ui.fail("the menu at 192 DPI did not take its key")
    ui.expect_eq("command: option", ui.out(), "key o at 192 DPI")
    ui.stop()
    # FLTK keeps its few pixels between rows and around the menu: the font makes the rest.
    if not (menu_96 and menu_192 and menu_192 >= menu_96 * 16 // 10):
        ui.fail("menu at 192 DPI %s high, at 96 DPI %s" % (menu_192 or "none", menu_96 or "none"))
    message_192 = message_width(ui)
    if not (message_96 and message_192 and message_192 >= message_96 * 18 // 10):
        ui.fail("message box at 192 DPI %s wide, at 96 DPI %s" % (message_192 or "none", message_96 or "none"))

    # Twice its 404 by 539 (the Cats, Pet and Tray Icon rows included) would not fit this
    # screen with a frame's room: it is laid out as large as fits, in proportion, its fields
    # where its units put them.
    file = ui.work / "double.ini"
    if ui.open_option(file):
        _, _, w, h = ui.win
        if not (w > 404 * 5 // 4 and ui.screen_h - 80 <= h <= ui.screen_h - 40 and 537 <= h * 404 // w <= 541):
            ui.fail("Option dialog at 192 DPI on a %dx%d screen: %d by %d" % (ui.screen_w, ui.screen_h, w, h))
        ui.set_field("speed", "300")
        ui.choose("cat", 2)
        ui.choose("pet", 1)
        ui.press_ok()
        if not ui.ended():
            ui.fail("OK at 192 DPI left the dialog open")
        lines = settings_lines(file)
        if "Timer=300" not in lines:
            ui.fail("the speed typed at 192 DPI was not saved")
        if "Pet=,pip," not in lines:
            ui.fail("Pip chosen at 192 DPI was not saved")
    ui.stop()

    ui.start("about")
    box = ui.window_titled(ABOUT)
    assert box is not None, "; ".join(ui.failures + ["the About box did not open at 192 DPI"])
    x, y, w, h = ui.geometry_of(box)
    ui.expect_eq("770 600", "%d %d" % (w, h), "About box at 192 DPI")
    if not ui.film_drawn():
        ui.fail("the About box at 192 DPI was not drawn")
    # The fake portrait (100 by 107, squares of 8) at twice the template's 12, 58 units.
    ui.expect_eq("ok", ui.checker(x + 42, y + 232, 100, 107, 2, 8, "FFFFFF", "806040"), "portrait at 192 DPI")
    # The fake logo (269 by 80, squares of 10), its black the dialog's colour, centred at a
    # height of 8 of 150 units.
    background = ui.pixels(x + 2, y + 2, 1, 1).hex()
    ui.expect_eq("ok", ui.checker(x + (770 - 538) // 2, y + 600 * 8 // 150, 269, 80, 2, 10, "000000", "E0A020",
                                  "000000", background), "logo at 192 DPI")
    # The film strip at 168, 58 of 220 by 150 units, whatever it shows.
    ui.expect_eq("ok", ui.checker("blocks", x + 168 * 770 // 220, y + 58 * 600 // 150, 70, 65, 2),
                 "film strip at 192 DPI")
    ui.passed()
