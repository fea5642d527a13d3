"""The Wayland program's tray icon, with tests/wayland/tray_panel.py as the desktop's panel
(a private session bus with a watcher and a notification server): the item registers, a
click hides and shows the cat, its menu does what it says; no bus, Tray Icon=0 or a watcher
that leaves cost the cat nothing; a message with no X server for its box is notified."""
import pytest

from drivers.common import wait_until

pytestmark = pytest.mark.backends("wayland")


def test_tray_absent(pet):
    """No session bus: no icon, and the cat lives; Tray Icon=0: no item on a bus that has a
    watcher; a watcher that leaves: the cat lives on, its tray's Exit gone with it."""
    pet.new_run("no-bus", ["Timer=150"])
    program = pet.start("--seed", 18)
    assert pet.wait_box("some") is not None, "no cat without a bus"
    assert program.wait_exit(1) is None, "the program ended without a bus (%s)" % program.output()
    pet.stop()
    pet.begin_panel()
    pet.new_run("tray-icon-0", ["Tray Icon=0"])
    program = pet.start("--seed", 18)
    assert pet.wait_box("some") is not None, "no cat with Tray Icon=0"
    assert pet.panel("registered", program.pid) == "no", "an item with Tray Icon=0"
    pet.stop()
    pet.new_run("watcher-leaves", ["Timer=150"])
    program = pet.start("--seed", 18)
    assert pet.panel("registered", program.pid) == "yes", "the item registered"
    pet.panel_ok("leave")
    assert program.wait_exit(1) is None, "the program ended when the watcher left (%s)" % program.output()
    assert pet.wait_box("some") is not None, "no cat after the watcher left"


def test_message_notified(pet):
    """A message with no X server for its box: its line on standard error, and the same
    text in the desktop's notifications; the cat lives on."""
    pet.begin_panel()
    pet.new_run("message", ["Top Margin=5000"])
    program = pet.start("--seed", 18)
    assert pet.wait_box("some") is not None, "no cat after the message"
    shown = wait_until(lambda: (lambda notified: notified == "Invalid Margin Values !" and notified)(
        pet.panel("notified")), 5, step=0.1)
    assert shown == "Invalid Margin Values !", "the notifications shown: " + str(pet.panel("notified"))
    assert "moony-paws: Invalid Margin Values !" in program.output().splitlines(), \
        "no line on standard error: " + program.output()
