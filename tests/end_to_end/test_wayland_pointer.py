"""The Wayland program under the pointer: clicks on the clear part of the cat's cell reach
the window beneath, the cat is carried by its grab offset and stays where it is let go, on
a second output too; the X11 program on sway's Xwayland is shaped and carried alike. Seed
18 sits at its start for 91 ticks (the cases that click the cat use it, ticking once a
second), in cells clear at 1,1 and the cat's at 21,30, as cell 0 is."""
import pytest

from drivers.wayland import DESKTOP

pytestmark = pytest.mark.backends("wayland")


def test_click_through(pet):
    pet.window_beneath()
    pet.new_run("click-through", ["Timer=1000"])
    pet.start("--seed", 18)
    x, y = pet.at_start(18)
    assert (pet.mask(0, 0, 1, 1), pet.mask(0, 0, 21, 30)) == (0, 1), "the case's points: clear, then the cat's"
    pet.pointer_to(x + 1, y + 1)
    pet.click("left")
    count, cx, cy = pet.clicks()
    assert (count, cx - x, cy - y) == (1, 1, 1), \
        "a click on the clear corner reaches the window at its place: %d at %d,%d" % (count, cx, cy)
    pet.pointer_to(x + 21, y + 30)
    pet.click("left")
    assert pet.clicks()[0] == 1, "clicks on the window after one on the cat"


def test_drag_to_second_output(pet):
    """Carried onto a second output and let go there, the cat lives there (a new surface on
    that output), and the pointer's place counts from the press on the first."""
    pet.sway_msg("create_output")
    pet.sway_msg("output", "HEADLESS-2", "resolution", "800x600", "position", "1024", "0")
    pet.new_run("second-output", ["Timer=1000"])
    pet.start("--seed", 18)
    x, y = pet.at_start(18)
    pet.press_at(x + 21, y + 30)
    pet.drag((800, 300), (1300, 200))
    assert pet.wait_cell_at(1279, 170, 1, (1284, 183, 32, 32)) != "none", \
        "the held pet is not under the pointer on the second output"
    pet.let_go()
    pet.pointer_to(1500, 500)
    cell = pet.wait_cell_at(1279, 170)
    assert cell != "none", "the pet did not stay on the second output"
    # Dragged again there, it moves there: pressed where its frame now has the cat.
    gx, gy = pet.inner(*cell.split())
    pet.press_at(1279 + gx, 170 + gy)
    pet.drag((1600, 400))
    pet.let_go()
    pet.pointer_to(1800, 100)
    assert pet.wait_cell_at(1600 - gx, 400 - gy) != "none", "the pet cannot be carried on the second output"


def test_x11_on_xwayland(pet):
    """The X11 program on sway's Xwayland (a desktop without a layer shell runs it so):
    shaped, so the desktop shows around the cat, not a black square; carried by the
    pointer's moves to where it is let go, and let go where sway drops the pointer."""
    pet.new_run("x11", ["Timer=1000"])
    pet.start("--backend", "x11", "--seed", 18, program=pet.entry, with_x=True)
    x, y = pet.at_start(18)
    assert pet.wait_pixel(x + 1, y + 1, DESKTOP), "the desktop at the cell's clear corner"
    # A hand's drag, 5 px every 20 ms: sway ends the press's hold on an X window once the
    # pointer leaves it, so the window has to keep up.
    pet.press_at(x + 21, y + 30)
    for i in range(1, 41):
        pet.drag((x + 21 + i * 5, y + 30 + i * 3))
        pet.pace(0.02)
    pet.let_go()
    pet.pointer_to(1000, 700)
    assert pet.wait_cell_at(x + 200, y + 120) != "none", "the pet was not let go 200,120 from its start"
    # A jump off the window: sway lets the pointer go, and so does the cat, where it is.
    pet.press_at(x + 221, y + 150)
    pet.drag((900, 100))
    pet.let_go()
    pet.pointer_to(1000, 700)
    assert pet.wait_cell_at(x + 200, y + 120) != "none", "the pet dropped by the compositor did not stay"
    assert pet.cell_at(879, 70) == "none", "the dropped pet at the jump's end"
