"""The pop-up menu opened by a double click (its right click, closing and items are
test_menu.py's), and the menu taking the mouse from a carried cat. A slow tick keeps the cat
where it was found between the probe's look and the click. The menu also under a real window
manager (openbox) while another program's window has the keyboard focus."""

import time

import pytest

from drivers.common import wait_until
from drivers.win32 import Checks

pytestmark = pytest.mark.backends("win32")

SLOW = ["Timer=700"]


def test_menu_by_double_click(pet):
    with Checks() as check:
        pet.new_run("double_click", SLOW)
        pet.start()
        pet.read_pet(15)
        assert pet.open_menu_by("--repeat", 2, "--delay", 80, 1), "no pop-up menu after left double clicks on the cat"
        pet.keys("Escape")
        check.true(wait_until(pet.menu_gone, 3), "Escape left the menu open")
        check.true(pet.running(), "running after the menu was dismissed")


def test_drag_through_menu(pet):
    """The menu taking the mouse while the cat is held: press on the cat, carry it a little,
    click the right button (the menu opens and takes the capture), let go of the left button
    over the menu and dismiss it with Escape. The cat is not held any more: it lives on by
    itself, and the pointer no longer carries it. A rectangular window (mode 0) and a quick
    tick: the press needs only to land in the 42x42 square, and the cat's life shows soon."""
    with Checks() as check:
        pet.new_run("drag_menu", ["Mode=0", "Timer=30"])
        pet.start()
        pet.read_pet(15)
        assert pet.find_pet_xid(), "no pet window on the X side"

        def inside(x0, y0, x1, y1):
            place = pet.pet_xy()
            return place is not None and x0 <= place[0] <= x1 and y0 <= place[1] <= y1
        held = None
        for _ in range(8):
            x, y = pet.pet_xy()
            pet.xdotool("mousemove", x + 21, y + 21, "mousedown", 1)
            # Held, the cat follows the pointer to a place far from where it was; a missed
            # press leaves it where it lives.
            to_x, to_y = (700 if x < 512 else 300), (500 if y < 384 else 250)
            pet.pointer_to(x + 21 + (to_x - x) // 2, y + 21 + (to_y - y) // 2)
            pet.pointer_to(to_x, to_y)
            if wait_until(lambda: inside(to_x - 42, to_y - 42, to_x, to_y), 2):
                held = pet.pet_xy()
                break
            pet.mouseup(1)
            time.sleep(0.2)  # a pause between tries, not a wait for anything
        assert held, "pressing on the cat never grabbed it"
        x, y = held
        pet.pointer_to(to_x + 12, to_y + 8)
        if not wait_until(lambda: inside(x + 12, y + 8, x + 12, y + 8), 2):
            check.fail("the held cat did not follow a small move: at %s, expected %d %d"
                       % (pet.pet_xy(), x + 12, y + 8))
        held = pet.pet_xy()

        pet.click(3)
        check.true(wait_until(pet.menu_shown, 3), "no pop-up menu after the right click on the held cat")
        pet.mouseup(1)
        pet.keys("Escape")
        check.true(wait_until(pet.menu_gone, 3), "Escape left the menu open")
        check.true(pet.running(), "running after the menu was dismissed")

        # With the pointer still, only the cat's own life can move it.
        check.true(wait_until(lambda: pet.pet_xy() != held, 40),
                   "the cat stayed at %s for 40 s after the menu closed (still held?)" % (held,))
        pet.pointer_to(to_x - 250 if to_x > 512 else to_x + 250, to_y - 200 if to_y > 384 else to_y + 200)
        x, y = pet.pointer()
        if wait_until(lambda: inside(x - 42 - 20, y - 42 - 20, x + 20, y + 20), 1):
            check.fail("the cat followed the pointer after the drag ended: at %s, pointer at %d %d"
                       % (pet.pet_xy(), x, y))
        check.true(pet.running(), "running at the end")


def test_menu_closes_under_openbox(pet):
    """Escape, a click on another program's window and a click on the desktop each close the
    menu, with Wine's windows managed (its default) and unmanaged (as the other cases run)."""
    width, height = pet.screen
    with Checks() as check:
        assert pet.start_window_manager(), "openbox did not start"
        other = {}

        def other_shown():
            found = pet.search("Another program", visible=True)
            other["id"] = found[0] if found else None
            return bool(found)

        def focus_elsewhere():
            """The other window activated as a user does, by a click on it."""
            x, y, w, h = pet.geometry(other["id"])
            pet.pointer_to(x + w // 2, y + h // 2)
            pet.click(1)
            return wait_until(lambda: pet.xdotool("getwindowfocus").strip() == str(other["id"]), 3)

        for managed in (True, False):
            name = "managed=%s" % "YN"[not managed]
            pet.set_managed(managed)
            pet.new_run("menu_wm_" + "YN"[not managed], SLOW)
            pet.start()
            cat = pet.find_pet(15)
            if not cat:
                check.fail("%s: no pet window within 15 s" % name)
                continue
            # The other program in the quarter of the screen farthest from the cat.
            far_x = width - 320 if cat.x < width // 2 else 20
            far_y = height - 140 if cat.y < height // 2 else 20
            xmessage = pet.start_helper(["xmessage", "-geometry", "300x100+%d+%d" % (far_x, far_y),
                                         "-title", "Another program", "Another program"])
            if not wait_until(other_shown, 10):
                check.fail("%s: no other window" % name)
                break
            for how in ("Escape", "other-window", "desktop"):
                if not focus_elsewhere():
                    check.fail("%s, %s: the other window did not get the focus" % (name, how))
                if not pet.open_menu():
                    check.fail("%s, %s: no pop-up menu" % (name, how))
                    continue
                if how == "Escape":
                    pet.keys("Escape")
                elif how == "other-window":
                    focus_elsewhere()
                else:
                    pet.pointer_to(width - 40 if far_x < width // 2 else 40, 40 if far_y < height // 2 else height - 40)
                    pet.click(1)
                if not wait_until(pet.menu_gone, 3):
                    check.fail("%s: %s left the menu open" % (name, how))
                rect = pet.menu_rect()
                if rect:  # closed by its Continue for the next try
                    pet.pointer_to(rect[0] + 20, rect[1] + 10)
                    pet.click(1)
                    wait_until(pet.menu_gone, 2)
                check.true(pet.running(), "%s: running after %s" % (name, how))
            pet.stop_helper(xmessage)
            pet.stop()
        pet.set_managed(False)

