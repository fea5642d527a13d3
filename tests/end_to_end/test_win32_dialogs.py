"""The Option dialog and the About box, opened from the pop-up menu and used with the mouse
and the keyboard; at 200 % the About box's pictures and both dialogs' fit on the screen."""
import re
import shutil

import pytest

from drivers.common import ROOT, wait_until
from drivers.win32 import ABOUT_TITLE, IDCANCEL, IDOK, IDS, OPTION_TITLE, PET_TITLE, RUN_KEY, Checks

pytestmark = pytest.mark.backends("win32")

SLOW = ["Timer=700"]
FIELDS = ("IDC_TOP_MARGIN", "IDC_LEFT_MARGIN", "IDC_BOTTOM_MARGIN", "IDC_RIGHT_MARGIN", "IDC_SPEED")
MODES = ("IDC_MODE_MEMORY", "IDC_MODE_CPU", "IDC_MODE_NORMAL")  # modes 1, 2, 0


def ini_value(pet, key):
    """The value of key in the run's settings file, or "missing"."""
    for line in pet.settings_text().splitlines():
        if line.startswith(key + "="):
            return line[len(key) + 1:]
    return "missing"


def option_fields(window):
    """The Option dialog's fields: top, left, bottom, right margin, speed."""
    return " ".join(window.children[IDS[name]].text for name in FIELDS)


def mode_buttons(window):
    """Its mode buttons (1, 2, 0) checked or not."""
    return " ".join("1" if window.children[IDS[name]].checked else "0" for name in MODES)


def ok_expecting_box(pet, check, text, what):
    """Clicks OK and expects the box text over the dialog, which stays open after the box is
    answered with Enter."""
    pet.click_control(IDOK)
    box = pet.read_box(5)
    if box:
        check.eq(text, box.statics, "%s: box text" % what)
        check.true(pet.answer_box(), "%s: the box did not go on Enter" % what)
    else:
        check.fail("%s: no box" % what)
    check.true(pet.read_window(OPTION_TITLE, 3), "%s: the dialog closed" % what)


def test_option_dialog(pet):
    width, height = pet.screen
    with Checks() as check:
        pet.new_run("option")
        pet.start()
        pet.read_pet(15)
        dialog = pet.open_dialog("o", OPTION_TITLE)
        assert dialog, "no Option dialog from the menu"
        # Without a settings file it shows the defaults.
        check.eq("0 0 0 0 150", option_fields(dialog), "top, left, bottom, right, speed shown")
        check.eq("1 0 0", mode_buttons(dialog), "mode buttons (1, 2, 0) checked")

        # Bad entries are answered with their box and leave the dialog open, the file unwritten.
        pet.set_field(IDS["IDC_TOP_MARGIN"], "abc")
        ok_expecting_box(pet, check, "Invalid Margin Values !  Please Re-enter ..", "margin abc")
        pet.set_field(IDS["IDC_TOP_MARGIN"], 40)
        pet.set_field(IDS["IDC_LEFT_MARGIN"], 990)
        ok_expecting_box(pet, check, "Margin too large !  Please Re-enter ..", "left margin 990")
        pet.set_field(IDS["IDC_LEFT_MARGIN"], 60)
        pet.set_field(IDS["IDC_SPEED"], 9)
        ok_expecting_box(pet, check, "Invalid Speed Value !  Please Re-enter ..", "speed 9")
        check.eq("missing", ini_value(pet, "Mode"), "settings file before an accepted OK")

        pet.set_field(IDS["IDC_BOTTOM_MARGIN"], 30)
        pet.set_field(IDS["IDC_RIGHT_MARGIN"], 50)
        pet.set_field(IDS["IDC_SPEED"], 10)
        pet.click_control(IDS["IDC_MODE_CPU"])
        pet.click_control(IDOK)
        check.true(pet.window_gone(OPTION_TITLE, 5), "the dialog stayed open after a good OK")
        got = " ".join("%s=%s" % (key, ini_value(pet, key))
                       for key in ("Mode", "Top Margin", "Bottom Margin", "Left Margin", "Right Margin", "Timer"))
        check.eq("Mode=2 Top Margin=40 Bottom Margin=30 Left Margin=60 Right Margin=50 Timer=10", got,
                 "mpaws.ini after OK")
        check.eq([], pet.stray_files(), "files written beside the exe")

        # The running cat keeps its settings; reopened, the dialog shows the new ones.
        dialog = pet.open_dialog("o", OPTION_TITLE)
        assert dialog, "no Option dialog the second time"
        check.eq("40 60 30 50 10", option_fields(dialog), "fields shown on reopening")
        check.eq("0 1 0", mode_buttons(dialog), "mode buttons on reopening")
        pet.keys_over(dialog, "Escape")
        check.true(pet.window_gone(OPTION_TITLE, 3), "Escape left the dialog open")
        if pet.open_menu():
            pet.choose("e")
        check.eq(0, pet.wait_exit(10), "exit code after Exit")

        # Started again, the new margins, speed and mode are in force.
        pet.start()
        assert pet.find_pet(15), "no pet window after the restart"
        check.eq("complex", pet.pet.get("region"), "shaped window (mode 2) after the restart")
        min_x, max_x, min_y, max_y = 60, width - 42 - 50, 40, height - 42 - 30
        # Watched from the X side for 20 s, a thousand looks a second.
        assert pet.find_pet_xid(), "no X window of the pet"
        seen = pet.watch_pet(20)
        check.eq(0, seen.get("gone"), "window gone during the watch (%s)" % seen)
        check.range(min_x, max_x, seen.get("min_x"), "least x in 20 s")
        check.range(min_x, max_x, seen.get("max_x"), "greatest x in 20 s")
        check.range(min_y, max_y, seen.get("min_y"), "least y in 20 s")
        check.range(min_y, max_y, seen.get("max_y"), "greatest y in 20 s")
        check.range(3, 99999, seen.get("positions"), "distinct positions in 20 s")
        # A 150 ms tick moves the window at most 7 times a second.
        check.range(15, 99999, seen.get("max_moves_per_second"), "most moves within a second (%s)" % seen)
        check.true(pet.running(), "running after 20 s at a 10 ms tick")


def run_value(pet):
    """The Run value the program writes for starting at login, as Wine's registry holds it:
    its data, or "none"."""
    _, out = pet.wine("reg", "query", RUN_KEY, "/v", PET_TITLE)
    for line in out.splitlines():
        match = re.match(r"^ *Moony Paws *REG_[A-Z_]* *(.*)$", line)
        if match:
            return match[1]
    return "none"


def test_start_at_login(pet):
    """The box shows the registry's record as the dialog opens; checked and OK'd it writes
    this copy's path, quoted; cleared and OK'd it removes the value; mpaws.ini is not written."""
    box = IDS["IDC_START_AT_LOGIN"]
    pet.reg("delete", RUN_KEY, "/v", PET_TITLE, "/f")
    pet.registry_changed.add("run")
    with Checks() as check:
        run = pet.new_run("start_at_login", SLOW)
        settings_before = pet.settings_text()
        expected = '"%s"' % pet.windows_path(run / "moony-paws.exe")
        pet.start()
        pet.read_pet(15)
        dialog = pet.open_dialog("o", OPTION_TITLE)
        assert dialog, "no Option dialog from the menu"
        check.eq(False, dialog.children[box].checked, "box without a Run value")
        pet.click_control(box)
        pet.click_control(IDOK)
        check.true(pet.window_gone(OPTION_TITLE, 5), "the dialog stayed open after checking")
        check.eq(expected, run_value(pet), "Run value after checking the box")

        dialog = pet.open_dialog("o", OPTION_TITLE)
        assert dialog, "no Option dialog the second time"
        check.eq(True, dialog.children[box].checked, "box with the Run value")
        pet.click_control(box)
        pet.click_control(IDOK)
        check.true(pet.window_gone(OPTION_TITLE, 5), "the dialog stayed open after clearing")
        check.eq("none", run_value(pet), "Run value after clearing the box")
        check.eq(settings_before, pet.settings_text(), "mpaws.ini after both")
        check.true(pet.running(), "running after both")


def move_window_off_cat(pet, title):
    """Drags the window by its caption to the other half of the screen from the cat, as a
    user clears the view; True when it got there."""
    window = pet.read_window(title)
    cat = pet.find_pet()
    if window is None or cat is None:
        return False
    to_x = pet.screen[0] - window["w"] - 4 if cat.x < pet.screen[0] // 2 else 4
    return pet.drag_window_to(title, to_x, window["y"], keep_y=True)


def about_boxes(pet):
    return sum(line.endswith("title=" + ABOUT_TITLE) for line in pet.probe_lines("windows"))


def test_about_box(pet):
    with Checks() as check:
        pet.new_run("about", SLOW)
        pet.start()
        pet.read_pet(15)
        about = pet.open_dialog("a", ABOUT_TITLE)
        assert about, "no About box from the menu"
        if not about.statics.startswith("Moony Paws | "):
            check.fail("About box texts: %s" % about.statics)
        # The film strip plays: the box's pixels change while nothing else happens.
        a = pet.screenshot(pet.folder / "about_a.ppm")
        b = pet.folder / "about_b.ppm"

        counted = {}

        def changed():
            pet.screenshot(b)
            answer = pet.pixels("changed", a, b, about["x"], about["y"], about["w"], about["h"])
            counted["pixels"] = int(answer["changed"])
            return counted["pixels"] >= 20
        wait_until(changed, 1.6)
        check.range(20, 99999, counted.get("pixels"), "About box pixels changed in 1.6 s")
        # Choosing About again while it is open opens no second box. The box opens over the
        # cat (it is placed at its owner, the pet window): first carry it aside by its caption.
        check.true(move_window_off_cat(pet, ABOUT_TITLE), "could not move the About box off the cat")
        check.true(pet.open_menu() and pet.choose("a"), "no menu with the About box open")
        check.true(not wait_until(lambda: about_boxes(pet) != 1, 0.5), "About boxes after choosing it twice: %d"
                   % about_boxes(pet))

        assert pet.read_window(ABOUT_TITLE), "the About box went away"
        pet.click_control(IDOK)
        check.true(pet.window_gone(ABOUT_TITLE, 5), "OK left the About box open")
        about = pet.open_dialog("a", ABOUT_TITLE)
        assert about, "the About box did not open again"
        pet.keys_over(about, "Escape")
        check.true(pet.window_gone(ABOUT_TITLE, 5), "Escape left the About box open")
        check.true(pet.running(), "running after the About box")
        if pet.open_menu():
            pet.choose("e")
        check.eq(0, pet.wait_exit(10), "exit code after Exit")


def test_about_box_pictures_at_200_percent(pet):
    """At 96 and at 192 DPI the About box's pictures stand where the layout puts them, in the
    pet's scale: the portrait and the logo (its black the dialog's own colour) each pixel an
    exact block of the bitmap's, the film strip in whole blocks while it plays, the box twice
    its 96-DPI size at 192, and nothing left behind by five more openings."""
    client_96 = None
    with Checks() as check:
        for dpi in (96, 192):
            scale = dpi // 96
            pet.pet_size = 42 * scale  # the driver finds the pet window by its size
            pet.set_dpi(dpi)
            pet.new_run("about%d" % dpi, SLOW)
            pet.start()
            if not pet.find_pet(15) or not pet.open_dialog("a", ABOUT_TITLE):
                check.fail("%d DPI: no About box" % dpi)
                pet.stop()
                continue
            check.true(pet.drag_window_to(ABOUT_TITLE, 4, 4), "%d DPI: the About box did not move to 4,4" % dpi)
            about = pet.read_window(ABOUT_TITLE)
            if not about:
                check.fail("%d DPI: the About box went away" % dpi)
                pet.stop()
                continue
            # The picture control is the leftmost static.
            portrait = min((c.x, c.y, c.w, c.h) for c in about.all_children if c.cls == "Static")
            px, py, pw, ph = portrait
            check.eq((100 * scale, 107 * scale), (pw, ph), "%d DPI: the portrait's size" % dpi)
            shot = pet.screenshot(pet.folder / ("about%d.ppm" % dpi))
            result = pet.pixels("picture", shot, px, py, ROOT / "resources" / "portrait.bmp", scale)
            check.eq({"mismatches": "0", "first": "none"}, result, "%d DPI: the portrait" % dpi)
            lx = about["client_x"] + (about["client_w"] - 269 * scale) // 2
            ly = about["client_y"] + about["client_h"] * 8 // 150
            result = pet.pixels("picture", shot, lx, ly, ROOT / "resources" / "logo.bmp", scale, "000000",
                                about["client_x"] + 1, about["client_y"] + 1)
            check.eq({"mismatches": "0", "first": "none"}, result, "%d DPI: the logo" % dpi)
            fx = about["client_x"] + 168 * about["client_w"] // 220
            fy = about["client_y"] + 58 * about["client_h"] // 150
            result = pet.pixels("blocks", shot, fx, fy, 70 * scale, 65 * scale, scale)
            check.eq({"bad_blocks": "0"}, result, "%d DPI: the film strip" % dpi)
            # Every opening releases what it made, the enlargements too.
            pet.press(ABOUT_TITLE, IDOK)
            check.true(pet.window_gone(ABOUT_TITLE, 5), "%d DPI: OK left the About box open" % dpi)
            before = pet.gdi_objects()
            for opening in range(1, 6):
                if not pet.open_dialog("a", ABOUT_TITLE):
                    check.fail("%d DPI: no About box at opening %d" % (dpi, opening))
                    break
                pet.press(ABOUT_TITLE, IDOK)
                pet.window_gone(ABOUT_TITLE, 5)
            check.eq(before, pet.gdi_objects(), "%d DPI: GDI objects before and after five more openings" % dpi)
            if dpi == 96:
                client_96 = about["client_w"], about["client_h"]
            elif client_96:
                cw, ch = client_96
                check.range(cw * 2 - 2, cw * 2 + 2, about["client_w"], "client width at 192 DPI (at 96: %d)" % cw)
                check.range(ch * 2 - 2, ch * 2 + 2, about["client_h"], "client height at 192 DPI (at 96: %d)" % ch)
            pet.stop()


def test_dialogs_fit_the_screen_at_200_percent(pet):
    """At 200 % the dialogs fit the work area of their monitor, on a 1024 by 768 screen and on
    a 1280 by 800 one, wherever the cat is: laid out as its template says, the Option dialog
    would be taller than 768 pixels there. A picture of each is left in the case's folder."""
    if not shutil.which("Xephyr"):
        pytest.skip("Xephyr is not installed")
    pet.pet_size = 84  # the driver finds the pet window by its size
    with Checks() as check:
        for size in ("1024x768", "1280x800"):
            if not pet.desktop_start(size):
                check.fail("%s: Xephyr did not start" % size)
                continue
            pet.set_dpi(192)
            work = ""
            for line in pet.run_tool("monitors").splitlines():
                if line.startswith("monitor=0"):
                    work = next((w[5:] for w in line.split() if w.startswith("work=")), "")
                    break
            edges = [int(v) for v in work.split(",")] if work.count(",") == 3 else None
            if not edges:
                check.fail("%s: no work area read" % size)
            pet.new_run("fit" + size, SLOW)
            pet.start()
            if pet.find_pet(20):
                for key, title in (("o", OPTION_TITLE), ("a", ABOUT_TITLE)):
                    window = pet.open_dialog(key, title)
                    if not window:
                        check.fail("%s: no %s" % (size, title))
                        continue
                    x, y, w, h = window["x"], window["y"], window["w"], window["h"]
                    inside = edges and x >= edges[0] and y >= edges[1] and x + w <= edges[2] and y + h <= edges[3]
                    check.true(inside, "%s: %s at %d,%d size %dx%d inside the work area %s"
                               % (size, title, x, y, w, h, work))
                    pet.screenshot(pet.folder / ("fit-%s-%s.ppm" % (size, key)))
                    pet.press(title, IDCANCEL)
                    check.true(pet.window_gone(title, 5), "%s: %s stayed open" % (size, title))
                check.true(pet.running(), "%s: running after both" % size)
            else:
                check.fail("%s: no pet window within 20 s" % size)
            pet.stop()
            pet.desktop_stop()
