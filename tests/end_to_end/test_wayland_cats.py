"""The Wayland program's cats: three of one program on their paths, carried and ended as
one is; cats whose surfaces cannot be made left out with one word; a pet pack's chick at its
own cell size at scale 1 and 2; and a Pet that names no pack (Full Screen is a case every
backend shares, in test_full_screen.py)."""
import re
import subprocess

import pytest

from drivers.common import ROOT
from drivers.wayland import vm_size_kb

pytestmark = pytest.mark.backends("wayland")

PIP = ROOT / "pets" / "pip"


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


def sizes(output, pattern):
    return {"%sx%s" % size for size in re.findall(pattern, output)}


SURFACE_SIZE = r"zwlr_layer_surface_v1@[0-9]*\.set_size\(([0-9]*), ([0-9]*)\)"
BUFFER_SIZE = r"wl_shm_pool@[0-9]*\.create_buffer\(new id wl_buffer@[0-9]*, [0-9]*, ([0-9]*), ([0-9]*),"


def test_pack_pip(pet):
    """A pet pack's cat (--pack, the chick of 32 by 32 cells): its surface is the pack's cell,
    not the built-in 42, at scale 1 and at scale 2 (64 by 64 pictures at buffer scale 2);
    clicks beside the chick in its cell reach the window beneath, clicks on it do not; it
    walks the simulator's path for the pack, each frame the pack's cell where the sheet's
    alpha is, mirrored when walking right. Seed 12 stands at its start for 37 ticks; seed 2
    walks left, then right."""
    pet.art = (PIP, "-")
    pet.window_beneath()
    pet.new_run("scale-1", ["Timer=1000"])
    program = pet.start("--pack", PIP, "--seed", 12, env={"WAYLAND_DEBUG": "client"})
    x, y = pet.at_start(12, "chick")
    assert sizes(program.output(), SURFACE_SIZE) == {"32x32"}, "the surface's sizes at scale 1"
    assert sizes(program.output(), BUFFER_SIZE) == {"32x32"}, "the pictures' sizes at scale 1 (the cursors' too)"
    # A point inside the chick in every cell it shows while it stands, and a clear corner.
    gx, gy = pet.inner(0, 0)
    lines = subprocess.run([str(pet.simulator()), "--seed", "12", "--ticks", "30", "--pack", str(PIP)],
                           check=True, capture_output=True, text=True).stdout.splitlines()
    for image in sorted({line.split()[6] for line in lines if line.strip()}):
        assert (pet.mask(image, 0, 0, 0), pet.mask(image, 0, gx, gy)) == (0, 1), \
            "the case's points in cell %s: clear, then the chick's" % image
    pet.pointer_to(x, y)
    pet.click("left")
    count, cx, cy = pet.clicks()
    assert (count, cx - x, cy - y) == (1, 0, 0), \
        "a click on the cell's clear corner reaches the window at its place: %d at %d,%d" % (count, cx, cy)
    pet.pointer_to(x + gx, y + gy)
    pet.click("left")
    assert pet.clicks()[0] == 1, "clicks on the window after one on the chick"
    pet.stop()
    pet.sway_msg("output", "HEADLESS-1", "resolution", "2048x1536", "scale", "2")
    pet.new_run("scale-2", ["Timer=1000"])
    program = pet.start("--pack", PIP, "--seed", 12, env={"WAYLAND_DEBUG": "client"})
    assert pet.wait_cell_at(2 * x, 2 * y, 2) != "none", "no chick at its start at scale 2"
    assert sizes(program.output(), SURFACE_SIZE) == {"32x32"}, "the surface's sizes in units at scale 2"
    assert re.search(r"wl_surface@[0-9]*\.set_buffer_scale\(2\)", program.output()), "no buffer scale 2"
    assert sizes(program.output(), BUFFER_SIZE) == {"64x64"}, "the pictures' sizes at scale 2 (the cursors' too)"
    pet.stop()
    pet.sway_msg("output", "HEADLESS-1", "resolution", "1024x768", "scale", "1")
    pet.new_run("walk", ["Timer=60"])
    pet.start("--pack", PIP, "--seed", 2)
    walked = pet.walk(2, "1024x768", 1, 0, 0, PIP)
    assert int(walked.split()[5]) > 0, "no mirrored chick seen (walking right): " + walked


def test_bad_pet(pet):
    """A Pet that cannot be a pack's name: its word on standard error (no X server for a
    box), naming the pack, and the built-in cat runs where its seed puts it."""
    pet.new_run("bad-pet", ["Timer=1000", "Pet=../x"])
    program = pet.start("--seed", 18)
    pet.at_start(18, "built-in cat")
    assert 'The pet pack "../x" cannot be used:' in program.output(), "no word naming the pack: " + program.output()
    assert "The built-in cat runs in its place." in program.output(), "no word on the built-in cat: " + program.output()
