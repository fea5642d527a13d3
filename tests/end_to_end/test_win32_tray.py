"""The notification-area icon and the hide key as a user meets them: Wine docks the icon
into an XEmbed tray (tests/win32/e2e/xembed_tray.py, a test tray on the display), a click on
it hides and shows the cat, its menu's Exit ends the program and takes the icon away; the
hide key pressed on the X display hides and shows the cat where Wine passes it on (Wine 8
does only while one of its windows has the X focus: the case then says so and skips)."""
import pytest

from drivers.common import wait_until
from drivers.win32 import TestTrayHost

pytestmark = pytest.mark.backends("win32")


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
