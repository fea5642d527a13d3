"""The native X11 program's cat as a user meets it: its window, its pictures, carried with
the mouse (a second button, the margins), what each step costs the X server, and its
command line."""
import os
import subprocess

import pytest

from drivers.common import ROOT, wait_until
from drivers.x11 import PYTHON
from x11_steps import SILHOUETTE, SPRITES, expect_pictures, run_pet

pytestmark = pytest.mark.backends("x11")


def test_window(pet):
    cat = run_pet(pet, "window")
    assert (cat.width, cat.height) == (42, 42), "window size"
    assert cat.override, "override-redirect (no frame, no taskbar entry)"
    assert cat.shown, "mapped"
    assert cat.topmost, "above the other windows"
    width, height = pet.screen
    assert 0 <= cat.x and 0 <= cat.y and cat.x + 42 <= width and cat.y + 42 <= height, \
        "window inside the screen: at %d,%d" % (cat.x, cat.y)
    assert pet.probe("cover", pet.pet_window, 5) == "1", "back above a window mapped over it"


def test_pictures(pet):
    """Pixel for pixel the picture of the cell whose shape the window has: over many changes
    of frame, and after a window covered it. Seed 10 walks frames 0 to 6 twice, turns, and
    walks them mirrored: mode 1 shows kept pictures again, and each facing's own."""
    for mode in (1, 2):
        run_pet(pet, "pictures-%d" % mode, ["Mode=%d" % mode, "Timer=200"], "--seed", 10)
        expect_pictures(pet, pet.pet_window, 8, SPRITES, SILHOUETTE, what="mode %d" % mode, frames=10)
        pet.probe("cover", pet.pet_window, 1)
        expect_pictures(pet, pet.pet_window, 1, SPRITES, SILHOUETTE, what="mode %d after a cover" % mode)
        pet.stop()


def test_mode_0_backdrop(pet):
    """No shape in mode 0: the whole 42 by 42 rectangle, the desktop showing where the cell
    is key colour."""
    pet.x("xsetroot", "-solid", "#3366aa")
    cat = run_pet(pet, "mode_0_backdrop", ["Mode=0"], "--seed", 3)
    assert pet.pixel(cat.x, cat.y) == "#3366AA", "mode 0 shows the desktop in the cell's corner"


# Drag: press inside the cat, move, release; the pet follows the pointer by its grab offset.
# The grab point 21,30 inside the window is on the cat in the frames of these slow starts.

def let_go(pet):
    pet.release()
    wait_until(lambda: not pet.pointer_grabbed(), 2)


def test_drag_press_while_held(pet):
    """A press of another button while the pet is held changes nothing (no menu, no second
    grab); the drag goes on until the left button comes up."""
    run_pet(pet, "drag_press_while_held", ["Timer=1000"], "--seed", 1)
    grab = pet.grab(21, 30)
    assert grab, "pressing on the cat never grabbed it"
    pet.pointer_to(grab.x + 60, grab.y + 40)
    pet.click(3)
    assert not wait_until(pet.menu_rect, 0.2), "a menu opened under the drag"
    pet.pointer_to(grab.x + 120, grab.y + 80)
    cat = pet.pet_at(grab.x + 120 - 21, grab.y + 80 - 30)
    assert (cat.x, cat.y) == (grab.x + 120 - 21, grab.y + 80 - 30), \
        "drag goes on after a right click: at %d,%d" % (cat.x, cat.y)
    let_go(pet)
    pet.pointer_to(5, 5)
    assert not wait_until(lambda: pet.read_pet().x <= 100, 0.3), \
        "the pet still follows the pointer after the release"


def test_drag_margins(pet):
    """The drag keeps the pet inside the screen's margins."""
    run_pet(pet, "drag_margins", ["Top Margin=50", "Left Margin=60", "Timer=1000"], "--seed", 1)
    assert pet.grab(21, 30), "pressing on the cat never grabbed it"
    pet.pointer_to(0, 0)
    cat = pet.pet_at(60, 50)
    assert (cat.x, cat.y) == (60, 50), "pet held at the margins: at %d,%d" % (cat.x, cat.y)
    pet.release()


def test_requests_per_step(pet):
    """What each step costs the X server: the program under xtrace, its requests from the
    first tick on compared step by step with tests/x11/request_steps.py's table (a move alone
    sends only the move in modes 1 and 2; a new frame in mode 1 puts its picture once, then
    only names it with the shape; a move in mode 0 captures the backdrop and draws anew).
    Seed 17 meets every row of each mode's table within its first 34 ticks; 40 steps are
    compared."""
    sim = pet.sim_file("sim-17.txt", "--seed", 17, "--screen", "%dx%d" % pet.screen, "--ticks", 2000)
    steps = [PYTHON, str(ROOT / "tests" / "x11" / "request_steps.py")]
    for mode in (0, 1, 2):
        run = pet.new_run("requests_per_step-%d" % mode, ["Mode=%d" % mode, "Timer=100"])
        trace = run / "requests.trace"
        traced = pet.start_traced(trace, "--seed", 17)
        pet.read_pet(10)

        def checked():
            # the trace so far either differs from the table, or it meets every row of the
            # mode and holds 40 steps
            return subprocess.run(steps + [str(trace), str(sim), str(mode), "40"],
                                  capture_output=True).returncode != 3
        wait_until(checked, 30)
        pet.stop_traced(traced)
        result = subprocess.run(steps + [str(trace), str(sim), str(mode), "40"], capture_output=True, text=True)
        assert result.returncode == 0, "mode %d: %s" % (mode, result.stdout + result.stderr)


def test_drag_through_menu(pet):
    """Held with the left button, a right click, the left button let go, then Escape (for a
    menu, should one be up): the pet is not stuck to the pointer and walks on by itself."""
    run_pet(pet, "drag_through_menu", ["Mode=0", "Timer=30"], "--seed", 1)
    grab = pet.grab()
    assert grab, "pressing on the cat never grabbed it"
    pet.pointer_to(grab.x + 5, grab.y + 5)
    pet.click(3)
    wait_until(pet.menu_rect, 0.3)
    pet.release()
    pet.keys("Escape")
    assert not wait_until(lambda: not pet.running(), 0.3), "the program ended"
    assert pet.moving(10), "the pet walks on after the drag"
    # Away from the pet: it must not come along.
    width, height = pet.screen
    tx = width - 60 if pet.read_pet().x < width // 2 else 20
    pet.pointer_to(tx, height // 2)

    def follows():
        cat = pet.read_pet()
        return (cat.x - tx + 21) ** 2 <= 2500 and cat
    cat = wait_until(follows, 0.5)
    assert not cat, "the pet follows the pointer: at %d,%d" % (cat.x, cat.y) if cat else ""
    assert pet.moving(10), "the pet still walks on"


def test_command_line(pet):
    program = str(pet.program)
    env = pet.env()

    def run(*args, errors=True, name=None):
        result = subprocess.run([name or program, *args], env=env, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT if errors else subprocess.DEVNULL, text=True)
        return result.returncode, result.stdout.rstrip("\n")
    assert run("--seed")[0] == 2, "--seed without a number"
    assert run("--seed", "4294967296")[0] == 2, "--seed too large"
    code, out = run("--frobnicate", "--version")
    assert code == 0, "--version after an unknown argument"
    assert out == "moony-paws 1.0.0", "the version on standard output"
    code, out = run("--help", errors=False)
    assert code == 0, "--help"
    assert "--seed N" in out, "--help: no usage on standard output: " + out
    assert "--check-pack DIR" in out, "--help: no pack options: " + out
    assert "[--backend x11|wayland]" in out.splitlines()[0], "--help: the usage line leaves out --backend: " + out
    # An unknown argument alone is ignored, as on Windows: the pet starts and lives.
    pet.new_run("command_line")
    pet.start("--frobnicate")
    assert pet.wait_exit(3) is None, "an unknown argument: the pet still running when stopped"
    pet.stop()
    # The messages name the program as it was started: the package installs it as moony-paws.
    link = pet.folder / "moony-paws"
    os.symlink(program, link)
    out = run("--seed", "x", name=str(link))[1].splitlines()
    assert out[:1] == ["moony-paws: 'x' is not a seed."], "message of the program started as moony-paws"
