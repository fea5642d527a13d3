"""The Wayland program's tray icon, with tests/wayland/tray_panel.py as the desktop's panel
(a private session bus with a watcher and a notification server): the item registers, a
click hides and shows the cat, its menu does what it says; no bus, Tray Icon=0 or a watcher
that leaves cost the cat nothing; a message with no X server for its box is notified."""
import pytest

from drivers.common import wait_until
from drivers.wayland import wakeups

pytestmark = pytest.mark.backends("wayland")


def test_tray_icon(pet):
    """Tray Icon=1, the default: the item registers with the panel's watcher; a left click
    hides the cat (its surface goes) and the program then wakes hardly at all (no timer:
    voluntary context switches in 10 s, a generous bound on a count), a second shows it
    again; the menu's Hide, Bring back, Option, About and Exit do what they say."""
    pet.begin_panel()
    run = pet.new_run("tray", ["Timer=150"])
    program = pet.start("--seed", 18)
    pid = program.pid
    assert pet.panel("registered", pid) == "yes", "the item registered with the watcher"
    assert pet.wait_box("some") is not None, "no cat at the start"
    labels = pet.panel("labels", pid)
    assert labels == "Hide|Bring back|separator|Option...|About...|separator|Exit", "the menu: " + str(labels)
    pet.panel_ok("activate", pid)
    assert pet.wait_box("none") is None, "the screen after a click on the icon"
    assert pet.panel("labels", pid).split("|")[0] == "Show", "the first item while hidden"
    before = wakeups(pid)
    pet.pace(10)  # a count over a span, not a wait for a condition
    hidden = wakeups(pid) - before
    (run / "hidden-wakeups").write_text("%d\n" % hidden)
    assert hidden <= 10, "wake-ups in 10 s while hidden: %d" % hidden
    pet.panel_ok("activate", pid)
    assert pet.wait_box("some") is not None, "the cat did not come back after a second click"
    assert pet.panel("labels", pid).split("|")[0] == "Hide", "the first item once shown"
    pet.panel_ok("click", pid, "Hide")
    assert pet.wait_box("none") is None, "the screen after the menu's Hide"
    pet.panel_ok("click", pid, "Bring back")
    assert pet.wait_box("some") is not None, "Bring back did not show the cat"
    # Option and About as the cat's menu opens them: here, with no X server, their lines.
    pet.panel_ok("click", pid, "Option...")
    pet.panel_ok("click", pid, "About...")
    pet.wait_output("About box cannot be shown")
    assert "Option dialog cannot be shown without an X server" in program.output(), \
        "the tray's Option... did not ask for the dialog: " + program.output()
    assert "About box cannot be shown without an X server" in program.output(), \
        "the tray's About... did not ask for the box: " + program.output()
    pet.panel_ok("click", pid, "Exit")
    code = program.wait_exit(5)
    assert code is not None, "the program ended after the tray's Exit"
    assert code == 0, "exit status after the tray's Exit"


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
