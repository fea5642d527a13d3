"""Start-up as a user first sees it, and the cat on the desktop in each display mode."""
import subprocess

import pytest

from drivers.common import wait_until
from drivers.win32 import IDS, PET_TITLE, Checks

pytestmark = pytest.mark.backends("win32")


def check_pet_window(check, pet, what=""):
    """The facts every running pet shows."""
    p = pet.pet
    width, height = pet.screen
    check.eq("1", p.get("pets"), what + "pet windows")
    check.eq(str(pet.pet_size), p.get("w"), what + "window width")
    check.eq(str(pet.pet_size), p.get("h"), what + "window height")
    check.eq("1", p.get("visible"), what + "visible")
    check.eq("1", p.get("topmost"), what + "topmost")
    check.eq("1", p.get("tool"), what + "tool window")
    check.eq("0", p.get("appwindow"), what + "WS_EX_APPWINDOW (taskbar button)")
    check.range(0, width - pet.pet_size, int(p["x"]), what + "window x inside the screen")
    check.range(0, height - pet.pet_size, int(p["y"]), what + "window y inside the screen")


def test_start_without_settings(pet):
    with Checks() as check:
        pet.new_run("start_without_settings")
        ref = pet.screenshot(pet.folder / "desktop.ppm")
        pet.start()
        pet.read_pet(15)
        check_pet_window(check, pet)
        titles = [line[6:] for line in pet.probe_lines("pet") if line.startswith("title=")]
        check.eq([PET_TITLE], titles, "window title")

        # A cat is shown: pixels of the window differ from the desktop, and none is key yellow.
        shot = pet.folder / "start.ppm"
        found = pet.pet_shot(shot)
        if found:
            stats = pet.pixels("stats", shot, found[0], found[1], 42, 42, ref)
            check.range(300, 42 * 42, int(stats["differ_ref"]), "cat pixels in the window (%s)" % stats)
            check.eq("0", stats["key"], "key yellow never shown")
        else:
            check.fail("the pet never stood still for a screen shot")

        # Over a few seconds it changes its image. (It may sit still for a minute and more at
        # this speed; moving is checked at a fast tick after the Option dialog.)
        images = set()

        def three_pictures():
            found = pet.pet_shot(shot)
            if found:
                images.add(pet.pixels("stats", shot, found[0], found[1], 42, 42)["hash"])
            return len(images) >= 3
        wait_until(three_pictures, 20, step=0.3)
        check.range(3, 99999, len(images), "distinct pictures within 20 s")
        check.true(pet.running(), "still running")
        check.eq([], pet.stray_files(), "files written beside the exe")
        check.true(not pet.settings_path().exists(), "no settings file is written at start-up")


def sprite_sheet_ppm(pet):
    """The sprite sheet inside the exe under test, as a PPM, for exact pixel matches."""
    run = pet.new_run("sprites")
    code, _ = pet.probe("save-bitmap", "moony-paws.exe", IDS["IDB_SPRITES"], "sprites.bmp", cwd=run)
    if code != 0:
        return None
    out = pet.folder / "sprites.ppm"
    subprocess.run(["convert", str(run / "sprites.bmp"), "-depth", "8", "ppm:%s" % out], check=True)
    return out


def test_display_modes(pet):
    """In every mode the window shows exactly a cell of the sprite sheet, with the desktop
    beneath showing where the cell is key yellow: through the copied backdrop in mode 0,
    through the window's shape in modes 1 and 2. A patterned desktop shows a stale or
    misplaced backdrop; several shots while the cat moves about check it follows."""
    sheet = sprite_sheet_ppm(pet)
    assert sheet, "no sprite sheet (bitmap 103) in the exe"
    pet.set_patterned_desktop()
    ref = pet.screenshot(pet.folder / "pattern.ppm")
    shot, again = pet.folder / "mode.ppm", pet.folder / "again.ppm"
    with Checks() as check:
        for mode in (0, 1, 2):
            pet.new_run("display_mode_%d" % mode, ["Mode=%d" % mode, "Timer=60"])
            pet.start()
            if not pet.find_pet(15):
                check.fail("mode %d: no pet window (exit code %s)" % (mode, pet.wait_exit(0)))
                continue
            check_pet_window(check, pet, "mode %d: " % mode)
            for n in range(1, 6):
                for _ in range(5):
                    found = pet.pet_shot(shot)
                    if not found:
                        check.fail("mode %d: never still" % mode)
                        return
                    x, y, _ = found
                    result = pet.pixels("match", shot, x, y, ref, sheet)
                    if result["mismatches"] == "0":
                        break
                    # Under X a new shape and its picture reach the screen one after the other,
                    # on a busy machine far apart: a shot can fall between them. Only a sight
                    # that stays for a second is a fault.
                    def moved_on():
                        pet.screenshot(again)
                        return pet.pet_xy() != (x, y) or \
                            pet.pixels("changed", shot, again, x, y, 42, 42)["changed"] != "0"
                    if not wait_until(moved_on, 1.0):
                        kept = pet.folder / ("unlike-mode-%d-%d.ppm" % (mode, n))
                        shot.replace(kept)
                        check.fail("mode %d shot %d at %d,%d: pixels unlike any cell over the desktop (%s; %s)"
                                   % (mode, n, x, y, result, kept.name))
                        break
                p = pet.pet
                if mode == 0:
                    check.eq("simple 1 0,0,42,42", "%s %s %s" % (p.get("region"), p.get("rects"), p.get("region_box")),
                             "mode 0 window region")
                else:
                    check.eq("complex", p.get("region"), "mode %d window region" % mode)
                # The next shot once the cat moved on, or half a second later.
                wait_until(lambda: pet.pet_xy() != (x, y), 0.5)
            pet.stop()
