"""The seeded life, on every backend: with --seed the program's cat walks the simulator's
path for that seed and screen, in each display mode. What a backend can see of the cat its
driver's walk_seed_path compares: the window's place and shape from X on X11, the screen's
pixels on Wayland, the window's places from the first one under Wine. Mode 0 is not the X11
program's here (its window shows the desktop behind it: x11.mode_0_backdrop); the Wayland
program cannot read the screen, so it runs mode 0 as mode 1 and says so once."""
import pytest

# The seed and settings of each mode's run on each backend: a fast tick for many steps in
# the watch; under Wine mode 1 with no settings file at all (the default tick of 150 ms),
# and seeds from both ends of the range.
RUNS = {
    0: {"wayland": (7, ["Mode=0", "Timer=60"]),
        "win32": (4242, ["Mode=0", "Timer=60"])},
    1: {"x11": (7, ["Mode=1", "Timer=60"]),
        "wayland": (7, ["Mode=1", "Timer=60"]),
        "win32": (7, None)},
    2: {"x11": (11, ["Mode=2", "Timer=60"]),
        "wayland": (11, ["Mode=2", "Timer=60"]),
        "win32": (4294967295, ["Mode=2", "Timer=60"])},
}


def walk(pet, mode):
    seed, settings = RUNS[mode][pet.backend]
    pet.new_run("seed_path_mode_%d" % mode, settings)
    timer = next((int(s.split("=")[1]) for s in settings or () if s.startswith("Timer=")), 150)
    pet.walk_seed_path(seed, timer)


@pytest.mark.backends("wayland", "win32")
def test_seed_path_mode_0(pet):
    """Where the program cannot draw mode 0 it says so in one line on standard error (none
    where it can); either way the settings file is left as it was."""
    walk(pet, 0)
    output = pet.output()
    said = sum("mode 0" in line for line in output.splitlines())
    assert said == (0 if pet.draws_mode_0 else 1), "lines about mode 0 on standard error: " + output
    assert pet.settings_text().rstrip("\n") == "[Setup]\nMode=0\nTimer=60", \
        "the settings file after a run in mode 0: %r" % pet.settings_text()


def test_seed_path_mode_1(pet):
    walk(pet, 1)


def test_seed_path_mode_2(pet):
    walk(pet, 2)
