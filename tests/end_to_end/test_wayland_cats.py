"""The Wayland program's cats: three of one program on their paths, carried and ended as
one is; cats whose surfaces cannot be made left out with one word; a pet pack's chick at its
own cell size at scale 1 and 2; a Pet that names no pack; and Full Screen, which puts the
cat under full-screen windows or above them."""
import re

import pytest

from drivers.wayland import vm_size_kb

pytestmark = pytest.mark.backends("wayland")


def test_three_cats(pet):
    """Cats=3: three surfaces of the one program, cat k on the simulator's path of the run's
    seed plus k, all in the same shots; the second is carried as one cat is; Exit on the
    third's menu ends the program with all its cats. With seed 59 the second and third cats
    (seeds 60 and 61) sit where they start for over a minute at Timer=1000."""
    run = pet.new_run("walk", ["Timer=60", "Cats=3"])
    pet.start("--seed", 42)
    paths = [pet.simulate_to(seed, "1024x768", run / ("sim-%d.txt" % seed)) for seed in (42, 43, 44)]
    pet.walk_shots(paths, 1, 0, 0)
    pet.stop()
    pet.new_run("carry", ["Timer=1000", "Cats=3"])
    program = pet.start("--seed", 59)
    x, y = pet.sim_start(60)
    x3, y3 = pet.sim_start(61)
    cell = pet.wait_cell_at(x, y)
    assert cell != "none", "no second cat at its start, %d,%d" % (x, y)
    gx, gy = pet.inner(*cell.split())
    pet.grab(x + gx, y + gy)
    pet.drag((500, 500), (600, 550))
    pet.let_go()
    pet.pointer_to(1000, 700)
    assert pet.wait_cell_at(600 - gx, 550 - gy) != "none", "the second cat was not carried to where it was let go"
    cell = pet.wait_cell_at(x3, y3)
    assert cell != "none", "no third cat at its start, %d,%d" % (x3, y3)
    gx, gy = pet.inner(*cell.split())
    px, py = x3 + gx, y3 + gy
    assert pet.open_menu(px, py), "no menu after a right click (the third cat's)"
    pet.click_item(px, py, "Exit")
    code = program.wait_exit(5)
    assert code is not None, "the program ended after Exit on the third cat"
    assert code == 0, "exit status after Exit"


def test_cats_left_out(pet):
    """Cats whose surfaces cannot be made (here: no address space left for their pictures,
    the program held a little above what one cat takes) are left out; those made live on,
    and the program says so once."""
    pet.new_run("one-cat", ["Timer=1000"])
    program = pet.start("--seed", 59)
    start = pet.sim_start(59)
    assert pet.wait_cell_at(*start) != "none", "no size of a program with one cat"
    one_cat = vm_size_kb(program.pid)
    pet.stop()
    assert one_cat > 0, "no size of a program with one cat"
    pet.write_settings(["Timer=1000", "Cats=16"])
    program = pet.start("--seed", 59, prefix=("prlimit", "--as=%d" % ((one_cat + 500) * 1024)))
    assert pet.wait_cell_at(*start) != "none", "no first cat"
    assert program.running(), "the program ended: " + program.output()
    pet.wait_output("cats could be shown")
    output = program.output()
    lines = sum("cats could be shown" in line for line in output.splitlines())
    assert lines == 1, "lines about the cats left out: " + output
    shown = re.findall(r"^moony-paws: Only ([0-9]*) of 16 cats could be shown\.$", output, re.M)
    assert shown and 2 <= int(shown[0]) < 16, "cats shown: %s of 16" % shown


def test_full_screen(pet):
    """Full Screen=1: the cat lives under full-screen windows; 0: above them."""
    pet.window_beneath(fullscreen=True)
    x, y = pet.sim_start(18)
    pet.new_run("above", ["Timer=1000", "Full Screen=0"])
    pet.start("--seed", 18)
    assert pet.wait_cell_at(x, y) != "none", "Full Screen=0: no pet over a full-screen window"
    pet.stop()
    assert pet.wait_cell_at(x, y, shown=False) == "none", "the pet stayed after its program ended"
    pet.new_run("under", ["Timer=1000", "Full Screen=1"])
    pet.start("--seed", 18)
    assert pet.holds(lambda: pet.cell_at(x, y) == "none", 1), "Full Screen=1: the pet under a full-screen window"
