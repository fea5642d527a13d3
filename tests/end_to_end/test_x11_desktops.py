"""The native X11 program on today's desktops, each on the case's own display: two monitors
and a display whose mode changes (a nested Xephyr), real window managers under the menu and
the dialogs (the scaling setting, the work area and full-screen windows are cases every
backend shares: test_scale_2.py, test_work_area.py, test_full_screen.py)."""
import pytest

from drivers.common import wait_until
from drivers.x11 import ABOUT_TITLE, OPTION_TITLE
from x11_steps import run_pet

pytestmark = pytest.mark.backends("x11")


def inside(cat, left, top, right, bottom):
    return left <= cat.x and cat.x + cat.width <= right and top <= cat.y and cat.y + cat.height <= bottom


def watched(pet, seconds):
    """The cat's places while probe.py watches it: a list of (x, y)."""
    return [tuple(int(v) for v in line.split()[:2]) for line in
            pet.probe("watch", pet.pet_window, seconds).splitlines() if line.strip()]


def test_two_monitors(pet):
    """Xephyr with Xinerama: 1024x768 at 0,0, primary, and 800x600 at 1024,0. The pet starts on
    the first; carried to the second and let go, it lives there; held with the pointer in the
    gap below the second, it stays inside the nearest monitor."""
    pet.use_xephyr("two")
    cat = run_pet(pet, "two_monitors", ["Timer=50"], "--seed", 5)
    assert inside(cat, 0, 0, 1024, 768), "started outside the primary monitor: at %d,%d" % (cat.x, cat.y)
    assert pet.grab(21, 30), "pressing on the cat never grabbed it"
    pet.drag((700, 300), (1300, 300))
    cat = pet.pet_at(1300 - 21, 300 - 30)
    assert (cat.x, cat.y) == (1300 - 21, 300 - 30), "held on the second monitor: at %d,%d" % (cat.x, cat.y)
    pet.pointer_to(1400, 740)
    cat = wait_until(lambda: (lambda c: c.x >= 1024 and c.y + 42 <= 600 and c)(pet.read_pet()), 3)
    assert cat, "held in the gap: at %s, outside the nearest monitor" % (pet.read_pet(),)
    pet.pointer_to(1400, 300)
    pet.pet_at(1400 - 21, 300 - 30)
    pet.release()
    pet.pointer_to(200, 700)
    places = watched(pet, 4)
    outside = [p for p in places if p[0] < 1024 or p[0] + 42 > 1824 or p[1] < 0 or p[1] + 42 > 600]
    assert not outside, "left the second monitor after the release: at %s" % (outside[0],)
    assert len(places) >= 3, "did not live on the second monitor: %s" % places


def test_display_change(pet):
    """A display change (RandR on Xephyr, 1024x768 to 800x600): the pet, held at the bottom
    right and let go, is inside the new screen within a second and goes on living there."""
    pet.use_xephyr("changing")
    run_pet(pet, "display_change", ["Timer=50"], "--seed", 4)
    assert pet.grab(21, 30), "pressing on the cat never grabbed it"
    pet.drag((600, 500), (1000, 740))
    pet.pet_at(1000 - 21, 740 - 30)
    pet.release()
    pet.pointer_to(10, 10)
    cat = pet.read_pet()
    assert cat.x + 42 > 800 or cat.y + 42 > 600, \
        "the pet was not outside 800x600 before the change: at %d,%d" % (cat.x, cat.y)
    pet.x("xrandr", "-s", "800x600", check=False)
    assert wait_until(lambda: inside(pet.read_pet(), 0, 0, 800, 600), 1), \
        "outside 800x600 a second after the change: at %s" % (pet.read_pet(),)
    places = watched(pet, 3)
    outside = [p for p in places if p[0] < 0 or p[0] + 42 > 800 or p[1] < 0 or p[1] + 42 > 600]
    assert not outside, "left the new screen: at %s" % (outside[0],)
    assert len(places) >= 2, "stopped after the change"
    assert pet.running(), "the program ended"


# ---- real window managers on the case's display

def click_away(pet):
    """A left click on the screen's corner farthest from the pet."""
    cat = pet.read_pet()
    width, height = pet.screen
    pet.pointer_to(width - 3 if cat.x < width // 2 else 2, height - 3 if cat.y < height // 2 else 2)
    pet.click()


def test_menu_window_managers(pet):
    """Without a window manager, under openbox and under xfwm4: a click outside the menu
    closes it, every time it opens (not only the first); a right click on the cat while it is
    up closes it and opens one at the new point, never two at once; Exit in that one ends the
    program with status 0."""
    for manager in ("none", "openbox", "xfwm4"):
        if manager != "none":
            assert pet.start_window_manager(manager), "%s did not start" % manager
        run_pet(pet, "menu-" + manager, ["Mode=0", "Timer=1000"], "--seed", 1)
        for round in ("first", "second", "third"):
            pet.menu_on_cat("%s, %s menu" % (manager, round))
            click_away(pet)
            assert wait_until(pet.menu_gone, 3), \
                "%s: the %s menu stayed up after a click outside it" % (manager, round)
        pet.menu_on_cat("%s, menu before a second right click" % manager)
        # Mode 0: the whole window is the cat's, and the menu's corner lies at its middle; its
        # top middle stays on the cat should it take a step sideways before the click.
        cat = pet.read_pet()
        x, y = cat.x + 42 // 2, cat.y + 3
        pet.pet_pointer_to(x, y)
        pet.click(3)
        assert wait_until(lambda: (pet.menu_rect() or (None, None))[:2] == (x, y), 3), \
            "%s: no menu at the second right click" % manager
        assert not wait_until(lambda: int(pet.probe("menus") or 0) > 1, 1), \
            "%s: two menus shown after a right click under an open menu" % manager
        pet.keys("e")
        code = pet.wait_exit(5)
        assert code is not None, "%s: Exit did not end the program" % manager
        assert code == 0, "%s: exit status after Exit" % manager
        pet.stop()
        if manager != "none":
            pet.stop_window_manager()


def frame_inside(pet, title):
    """The window titled title, with the frame the window manager gave it, lies inside the
    screen, its title bar within reach."""
    window = pet.read_window(title, 5)
    assert window, "%s: not shown" % title
    assert wait_until(lambda: pet.frame_extents(window.window), 3), "%s: no frame" % title
    width, height = pet.screen
    framed = []

    def fits():
        seen = pet.read_window(title)
        extents = seen and pet.frame_extents(seen.window)
        if not extents:
            return False
        left, right, top, bottom = extents[:4]
        x, y = seen.x - left, seen.y - top
        w, h = seen.width + left + right, seen.height + top + bottom
        framed[:] = [w, h, x, y]
        return x >= 0 and y >= 0 and x + w <= width and y + h <= height
    assert wait_until(fits, 2), "%s at 200 %%: its frame %dx%d at %d,%d leaves the %dx%d screen" % (
        (title, *framed, width, height) if framed else (title, 0, 0, 0, 0, width, height))


def test_dialogs_fit_screen(pet):
    """At 200 % (Xft.dpi 192) under openbox, on this screen (1024 by 768, where the Option
    dialog laid out at 200 % would be 808 by 924): the Option dialog and the About box,
    frames and all, lie inside the screen, laid out at a lower DPI where 200 % would not fit."""
    assert pet.start_window_manager("openbox"), "openbox did not start"
    pet.set_dpi(192)
    run_pet(pet, "dialogs_fit_screen", ["Mode=0", "Timer=1000"], "--seed", 1)
    # The menu may open upward here, near the screen's foot: no check of its corner.
    assert pet.open_menu(), "no menu"
    pet.keys("o")
    frame_inside(pet, OPTION_TITLE)
    pet.keys("Escape")
    assert pet.window_gone(OPTION_TITLE), "Escape left the dialog open"
    assert pet.open_menu(), "no menu the second time"
    pet.keys("a")
    frame_inside(pet, ABOUT_TITLE)
