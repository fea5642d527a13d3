"""Steps the native X11 program's cases share, made of the driver's verbs: a run started and
its cat read, the probe's watches read, the menu opened where it was clicked, the Option
dialog opened."""
from drivers.common import ROOT
from drivers.x11 import OPTION_TITLE

RESOURCES = ROOT / "resources"
SILHOUETTE = RESOURCES / "silhouette.bmp"
SPRITES = RESOURCES / "sprites.bmp"
PIP = ROOT / "pets" / "pip"


def run_pet(pet, name, settings=None, *args, **start):
    """A run folder with these settings, the program started there with args, and its cat
    read; fails the case when no window comes."""
    pet.new_run(name, settings)
    pet.start(*args, **start)
    return pet.read_pet(10)


def probe_field(result, key, index):
    """The number at index in the probe's line starting with key ("states", "frames"), 0
    when there is none."""
    for line in result.splitlines():
        words = line.split()
        if words and words[0] == key and len(words) > index:
            return int(words[index])
    return 0


def expect_walk(pet, window, seconds, sim, mask, cell="", what="walk", positions=3):
    """The window walks the simulator's path in the shapes of mask, and moves to at least
    positions places meanwhile."""
    code, result = pet.probe_run("walk", window, seconds, sim, mask, *([cell] if cell else []))
    assert code == 0, "%s: %s" % (what, result)
    assert probe_field(result, "states", 3) >= positions, "%s saw too few positions: %s" % (what, result)


def expect_pictures(pet, window, seconds, sheet, mask, cell="", what="pictures", frames=0):
    """Each new frame of the window is its cell of sheet, pixel for pixel; at least frames
    frames seen."""
    code, result = pet.probe_run("pictures", window, seconds, sheet, mask, *([cell] if cell else []))
    assert code == 0, "%s: %s" % (what, result)
    assert probe_field(result, "frames", 1) >= frames, "too few frames seen in %s: %s" % (what, result)


def open_option(pet):
    """The Option dialog through the menu."""
    pet.menu_on_cat("Option")
    pet.keys("o")
    dialog = pet.read_window(OPTION_TITLE, 5)
    assert dialog, "Option: no dialog"
    return dialog
