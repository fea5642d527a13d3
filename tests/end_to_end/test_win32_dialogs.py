"""The Option dialog and the About box at 200 % (their use from the menu is test_dialogs.py's):
the About box's pictures, and both dialogs fitting the screen."""
import shutil

import pytest

from drivers.common import ROOT
from drivers.win32 import ABOUT_TITLE, IDCANCEL, IDOK, OPTION_TITLE, Checks

pytestmark = pytest.mark.backends("win32")

SLOW = ["Timer=700"]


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
            # Counted once each box is destroyed, not just hidden: its pictures go with it.
            check.true(pet.window_destroyed(ABOUT_TITLE), "%d DPI: the About box was never destroyed" % dpi)
            before = pet.gdi_objects()
            for opening in range(1, 6):
                if not pet.open_dialog("a", ABOUT_TITLE):
                    check.fail("%d DPI: no About box at opening %d" % (dpi, opening))
                    break
                pet.press(ABOUT_TITLE, IDOK)
                pet.window_destroyed(ABOUT_TITLE)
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
