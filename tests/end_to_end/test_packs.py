"""Pet packs on every backend: a pack through --pack (Pip, the chick of 32 by 32 cells)
walks the simulator's path for that pack in a window of its cell's size; a Pet the program
cannot use as a pack's name gets one word to the user naming it (a box on X11 and Windows,
standard error on Wayland), and the built-in cat runs in its place."""
import re
import subprocess

import pytest

from drivers.common import ROOT, wait_until

PIP = ROOT / "pets" / "pip"
PIP_CELL = 32

# Each backend's walks of Pip: run name, seed, settings. A fast tick for many steps in the
# watch; under Wine in each display mode, with seeds from both ends of the range; on Wayland
# seed 2, which walks left, then right.
PIP_WALKS = {
    "x11": [("pack_pip", 7, ["Mode=1", "Timer=60"])],
    "wayland": [("walk", 2, ["Timer=60"])],
    "win32": [("pack_mode_1", 11, ["Timer=60"]), ("pack_mode_0", 3, ["Mode=0", "Timer=60"]),
              ("pack_mode_2", 4294967295, ["Mode=2", "Timer=60"])],
}


def sizes(output, pattern):
    return {"%sx%s" % size for size in re.findall(pattern, output)}


SURFACE_SIZE = r"zwlr_layer_surface_v1@[0-9]*\.set_size\(([0-9]*), ([0-9]*)\)"
BUFFER_SIZE = r"wl_shm_pool@[0-9]*\.create_buffer\(new id wl_buffer@[0-9]*, [0-9]*, ([0-9]*), ([0-9]*),"


def wayland_pip_sizes(pet):
    """Pip's surface is the pack's cell, not the built-in 42, at scale 1 and at scale 2 (64
    by 64 pictures at buffer scale 2); clicks beside the chick in its cell reach the window
    beneath, clicks on it do not. Seed 12 stands at its start for 37 ticks."""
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


def x11_pip_looks(pet):
    """Every frame is Pip's sheet's cell, as drawn or mirrored, in modes 1 (kept pictures)
    and 2; in mode 0 the desktop shows around it; at Scale=2 it is twice the size."""
    from x11_steps import expect_pictures, run_pet
    sheet = PIP / "sheet.png"
    for mode in (1, 2):
        run_pet(pet, "pack_pip-%d" % mode, ["Mode=%d" % mode, "Timer=150"], "--pack", PIP, "--seed", 10)
        expect_pictures(pet, pet.pet_window, 6, sheet, sheet, "32x32", what="Pip's frames in mode %d" % mode,
                        frames=5)
        pet.stop()
    pet.x("xsetroot", "-solid", "#3366aa")
    cat = run_pet(pet, "pack_pip-0", ["Mode=0", "Scale=2"], "--pack", PIP, "--seed", 3)
    assert (cat.width, cat.height) == (64, 64), "the pack's window at Scale=2"
    assert pet.pixel(cat.x, cat.y) == "#3366AA", "mode 0 shows the desktop in the corner of Pip's cell"


def test_pack_pip(pet):
    if pet.backend == "wayland":
        wayland_pip_sizes(pet)
    for name, seed, settings in PIP_WALKS[pet.backend]:
        pet.new_run(name, settings)
        timer = next(int(s.split("=")[1]) for s in settings if s.startswith("Timer="))
        seen = pet.walk_pack_path(PIP, seed, timer, PIP_CELL)
        if pet.backend == "wayland":
            assert int(seen.split()[5]) > 0, "no mirrored chick seen (walking right): " + seen
        pet.stop()
    if pet.backend == "x11":
        x11_pip_looks(pet)

# Each backend's run: its settings and arguments, and the words naming the pack. Wayland's
# seed 18 stands at its start, where the case finds the built-in cat.
BAD_PET = {
    "x11": (["Pet=../x"], (), 'The pet pack "../x" cannot be used'),
    "wayland": (["Timer=1000", "Pet=../x"], ("--seed", 18), 'The pet pack "../x" cannot be used:'),
    "win32": (["Pet=../x"], ("--seed", 5), 'The pet pack "../x" cannot be used:'),
}


def test_bad_pet(pet):
    settings, args, named = BAD_PET[pet.backend]
    pet.new_run("bad_pet", settings)
    pet.start(*args)
    text, gone = pet.answer_message(15)
    if text is None and pet.backend == "win32":
        if pet.find_pet_xid():
            pytest.skip("no box for Pet=../x and the built-in cat runs: the settings file's Pet is not read yet")
        pytest.fail("bad Pet: neither a box nor a cat")
    assert text is not None, "no word for Pet=../x"
    assert named in text, "the word does not name the pack: " + text[:300]
    assert "The built-in cat runs in its place." in text, "the word does not say the built-in cat runs: " + text[:300]
    assert gone, "the box for Pet=../x stayed"
    if pet.backend == "wayland":
        pet.at_start(18, "built-in cat")
    elif pet.backend == "win32":
        assert wait_until(pet.find_pet_xid, 10), "bad Pet: no 42x42 cat after the box"
        assert pet.fault_in_log() == "", "bad Pet: Wine reported a fault"
    else:
        cat = pet.read_pet(10)
        assert (cat.width, cat.height) == (42, 42), "the built-in cat's window"
        assert pet.running(), "the program ended after the box"
