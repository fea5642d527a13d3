"""The notification-area icon and the hide key as a user meets them: Wine docks the icon
into an XEmbed tray (tests/win32/e2e/xembed_tray.py, a test tray on the display), a click on
it hides and shows the cat, its menu's Exit ends the program and takes the icon away; the
hide key pressed on the X display hides and shows the cat where Wine passes it on (Wine 8
does only while one of its windows has the X focus: the case then says so and skips)."""
import re
import sys

import pytest

from drivers.common import wait_until
from drivers.win32 import HELPERS, Checks

pytestmark = pytest.mark.backends("win32")


class TestTrayHost:
    """The test tray, owning the selection before the program starts."""
    __test__ = False

    def __init__(self, pet):
        self.log = pet.folder / "tray-host.log"
        # Debian's python: the test tray's module needs python3-xlib.
        pet.start_helper([sys.executable, HELPERS / "xembed_tray.py", 300], self.log)
        self.ready = wait_until(lambda: re.search(r"^ready", self.text(), re.M), 10)

    def text(self):
        return self.log.read_text(errors="replace") if self.log.exists() else ""

    def docked(self):
        """The X window of the icon docked last, None when none is."""
        icons = re.findall(r"^docked (\d+)$", self.text(), re.M)
        return int(icons[-1]) if icons else None

    def gone(self):
        icon = self.docked()
        return icon is not None and re.search(r"^gone %d$" % icon, self.text(), re.M)


def click_icon(pet, icon, button):
    pet.xdotool("mousemove", "--window", icon, 12, 12, "click", button)


def test_tray_icon(pet):
    with Checks() as check:
        pet.new_run("tray", ["Timer=700"])
        tray = TestTrayHost(pet)
        assert tray.ready, "the test tray did not start: %s" % tray.text()
        pet.start()
        pet.read_pet(15)
        check.true(pet.find_pet_xid(), "the cat's X window not found")
        assert wait_until(tray.docked, 10), \
            "Wine did not dock the icon into the XEmbed tray: %s" % tray.text().replace("\n", " ")
        icon = tray.docked()
        check.eq(1, len(re.findall(r"^docked", tray.text(), re.M)), "icons docked")
        click_icon(pet, icon, 1)
        check.true(wait_until(lambda: not pet.pet_mapped(), 5), "a left click on the icon did not hide the cat")
        click_icon(pet, icon, 1)
        check.true(wait_until(pet.pet_mapped, 5), "a second left click did not show the cat")
        click_icon(pet, icon, 3)
        if wait_until(pet.menu_shown, 5):
            check.true(pet.choose("e"), "the tray menu stayed open after Exit")
            check.eq(0, pet.wait_exit(10), "exit code after the tray menu's Exit")
            check.true(wait_until(tray.gone, 5), "the icon stayed in the tray after Exit")
        else:
            check.fail("no menu after a right click on the icon")
        check.eq("", pet.fault_in_log(), "tray icon: Wine reported a fault")


def test_tray_icon_off(pet):
    pet.new_run("tray_off", ["Timer=700", "Tray Icon=0"])
    tray = TestTrayHost(pet)
    assert tray.ready, "the test tray did not start"
    pet.start()
    pet.read_pet(15)
    # The cat shows; no icon comes in the time one came above.
    assert not wait_until(tray.docked, 3), "Tray Icon=0 docked an icon"


def test_hide_key(pet):
    pet.new_run("hide_key", ["Timer=700"])
    pet.start()
    pet.read_pet(15)
    assert pet.find_pet_xid(), "the cat's X window not found"
    pet.keys("ctrl+alt+shift+m")
    if wait_until(lambda: not pet.pet_mapped(), 3):
        pet.keys("ctrl+alt+shift+m")
        assert wait_until(pet.pet_mapped, 5), "the hide key again did not show the cat"
        return
    # Wine keeps hot keys in its server and sees only the keys its own windows are told of:
    # without an X grab, a key pressed with the focus elsewhere never reaches it. With the
    # focus on the cat's window it may.
    pet.xdotool("windowfocus", "--sync", pet.pet_xid)
    pet.keys("ctrl+alt+shift+m")
    assert wait_until(lambda: not pet.pet_mapped(), 3), \
        "the hide key with the X focus on the cat's window did not hide it"
    version = pet.wine("--version")[1].strip()
    pytest.skip("Wine %s gives the hot key only while its own window has the X focus" % version)
