"""The desktops the pet meets beyond one fixed 96-DPI monitor, as Wine shows them here: two
monitors under Xephyr, the DPI setting, a display mode change and a full-screen window.
First the ground the program's own tests stand on (display-tool), so that a Wine that
answers differently fails here first, by name; then the pet on them, driven as a user meets
them: carried onto a second monitor, drawn at 192 DPI, squeezed by a display mode change
and hidden by a full-screen window."""
import re
import shutil

import pytest

from drivers.common import wait_until
from drivers.win32 import Checks

pytestmark = pytest.mark.backends("win32")


def fact(out, start, key):
    """The value of key in the first line that starts with start."""
    for line in out.splitlines():
        if line.startswith(start):
            for word in line.split():
                if word.startswith(key + "="):
                    return word[len(key) + 1:]
            return ""
    return ""


def desktop_ready(pet):
    if not pet.display_tool.exists():
        pytest.skip("display-tool.exe is not built")
    if not shutil.which("Xephyr"):
        pytest.skip("Xephyr is not installed")


def log_text(path):
    return path.read_bytes().decode(errors="replace").replace("\r", "") if path.exists() else ""


def test_desktop_two_monitors(pet):
    desktop_ready(pet)
    assert pet.desktop_start("two"), "Xephyr did not start"
    with Checks() as check:
        out = pet.run_tool("monitors")
        check.eq("2", fact(out, "monitors=", "monitors"), "monitors")
        check.eq("0,0,1024,768", fact(out, "monitor=0", "rect"), "first monitor")
        check.eq("0,0,1024,768", fact(out, "monitor=0", "work"), "first work area")
        check.eq("1", fact(out, "monitor=0", "primary"), "first is primary")
        check.eq("1024,0,1824,600", fact(out, "monitor=1", "rect"), "second monitor")
        check.eq("0", fact(out, "monitor=1", "primary"), "second is not primary")
        check.eq("96,96", fact(out, "monitor=1", "dpi_effective"), "second monitor's DPI")
        # The gap below the second monitor belongs to none; the nearest is the second.
        out = pet.run_tool("point", 1500, 700)
        check.eq("-1", fact(out, "point=", "from_point_null"), "monitor at 1500,700")
        check.eq("1", fact(out, "point=", "nearest"), "nearest monitor to 1500,700")
        check.eq("1", fact(out, "window", "nearest"), "nearest monitor to a window at 1500,700")

        pet.set_dpi(192)
        out = pet.run_tool("dpi")
        check.eq("192", fact(out, "context=", "system_dpi"), "system DPI at LogPixels 192")
        check.eq("192,192", fact(out, "monitor=0", "dpi_effective"), "first monitor's DPI at 192")
        check.eq("192,192", fact(out, "monitor=1", "dpi_effective"), "second monitor's DPI at 192")
        check.eq("192", fact(out, "monitor=1", "window_dpi"), "a window's DPI at 192")
        check.eq("monitor", fact(out, "context=", "awareness"), "awareness without asking")
        pet.set_dpi(96)
        check.eq("96", fact(pet.run_tool("dpi"), "context=", "system_dpi"), "system DPI back at 96")


def test_desktop_mode_change(pet):
    desktop_ready(pet)
    assert pet.desktop_start("changing"), "Xephyr did not start"
    log = pet.folder / "display-watch.log"
    with Checks() as check:
        watcher = pet.start_tool(log, "watch", 8)
        check.true(wait_until(lambda: "watching=" in log_text(log), 15), "the watch window did not come")
        out = pet.run_tool("resize", 800, 600)
        check.eq("0", fact(out, "resize=", "result"), "ChangeDisplaySettingsExA result")
        check.eq("800,600", fact(out, "resize=", "metrics"), "metrics after the change")
        wait_until(lambda: re.search(r"window=tool .*message=displaychange", log_text(log)), 5)
        check.eq("800,600", fact(log_text(log), "window=tool", "size"), "WM_DISPLAYCHANGE to a tool window")
        check.eq("800,600", fact(log_text(log), "window=plain", "size"), "WM_DISPLAYCHANGE to a plain window")
        check.eq("0,0,800,600", fact(pet.run_tool("monitors"), "monitor=0", "rect"), "the monitor after the change")
        watcher.wait()
        pet.run_tool("resize", 1024, 768)


def test_desktop_full_screen(pet):
    desktop_ready(pet)
    log = pet.folder / "display-full.log"
    with Checks() as check:
        popup = pet.start_tool(log, "fullscreen", 0, 4)
        check.true(wait_until(lambda: "fullscreen=" in log_text(log), 15), "the full-screen window did not come")
        check.eq("1", fact(log_text(log), "fullscreen=", "foreground_is_it"), "popup in front")
        out = pet.run_tool("shell")
        check.eq("MoonyPawsDisplayTool", fact(out, "foreground=", "class"), "foreground window")
        check.eq("0,0,1024,768", fact(out, "foreground=", "rect"), "foreground window's rectangle")
        popup.wait()
        # Then nothing is in front, or the desktop window is, which covers the primary
        # monitor: a full-screen check must pass it over. There is no shell window.
        out = pet.run_tool("shell")
        if fact(out, "foreground=", "class") not in ("-", "#32769"):
            check.fail("foreground after the popup: %s" % fact(out, "foreground=", "class"))
        check.eq("0,0,1024,768", fact(out, "desktop=", "rect"), "desktop window's rectangle")
        check.eq("0000000000000000", fact(out, "shell=", "shell"), "shell window")


def watch_places(pet, seconds):
    """Every X place of the pet for seconds."""
    places = []

    def look():
        place = pet.pet_xy()
        if place:
            places.append(place)
        return False
    wait_until(look, seconds)
    return places


def outside(places, left, top, right, bottom, size):
    """The places where a size by size pet is not inside left,top..right,bottom."""
    return [p for p in places if p[0] < left or p[1] < top or p[0] + size > right or p[1] + size > bottom]


def test_pet_lives_on_second_monitor(pet):
    desktop_ready(pet)
    assert pet.desktop_start("two"), "Xephyr did not start"
    with Checks() as check:
        # Mode 0: a press anywhere on the square window holds the cat, which moves quickly here.
        pet.new_run("second", ["Timer=30", "Mode=0"])
        pet.start()
        pet.read_pet(20)
        assert pet.find_pet_xid(), "no pet X window"
        grabbed = pet.grab()
        assert grabbed, "the cat could not be grabbed"
        # Carried across, through the gap's height, and let go in the middle of the second.
        x, y = grabbed.x, grabbed.y
        while x < 1400:
            x = min(x + 40, 1400)
            pet.drag((x, y))
        pet.drag((1400, 300))
        wait_until(lambda: (pet.pet_xy() or (0, 0))[0] >= 1024, 0.5)
        pet.release()
        # The cat may sit still for a while: watch on, up to 20 s, until it has moved.
        places = []
        for _ in range(4):
            places += watch_places(pet, 5)
            if len(set(places)) > 1:
                break
        check.eq([], outside(places, 1024, 0, 1824, 600, 42)[:3], "pet inside the second monitor after the release")
        check.true(len(set(places)) > 1, "pet moved on the second monitor")
        # Carried towards the gap below the second monitor, it is held inside that monitor.
        assert pet.grab(), "the cat could not be grabbed again"
        pet.drag((1500, 700))
        wait_until(lambda: (pet.pet_xy() or (0, 0))[1] + 42 >= 600, 0.5)
        x, y = pet.pet_xy()
        check.true(x >= 1024 and y + 42 <= 600, "held in the second monitor over the gap, at %d,%d" % (x, y))
        pet.release()


def test_pet_after_mode_change(pet):
    desktop_ready(pet)
    assert pet.desktop_start("changing"), "Xephyr did not start"
    with Checks() as check:
        # Margins that start it right of 800 and leave no room on 800x600: dropped, no box.
        pet.new_run("modechange", ["Timer=30", "Left Margin=850"])
        pet.start()
        pet.read_pet(20)
        assert pet.find_pet_xid(), "no pet X window"
        out = pet.run_tool("resize", 800, 600)
        check.eq("0", fact(out, "resize=", "result"), "ChangeDisplaySettingsExA result")

        def inside():
            place = pet.pet_xy()
            return place is not None and place[0] + 42 <= 800 and place[1] + 42 <= 600 and place[0] >= 0
        check.true(wait_until(inside, 3), "pet not inside 800x600 3 s after the change: %s" % (pet.pet_xy(),))
        places = watch_places(pet, 3)
        check.eq([], outside(places, 0, 0, 800, 600, 42), "pet stays inside 800x600")
        check.true(pet.box_gone(), "no box after the change")
        check.true(pet.running(), "running after the change")
        pet.stop()
        pet.run_tool("resize", 1024, 768)
