"""Pet packs on every backend: a pack through --pack (Pip, the chick of 32 by 32 cells)
walks the simulator's path for that pack in a window of its cell's size; a Pet the program
cannot use as a pack's name gets one word to the user naming it (a box on X11 and Windows,
standard error on Wayland), and the built-in cat runs in its place."""
from drivers.common import ROOT

PIP = ROOT / "pets" / "pip"
PIP_CELL = 32

# Each backend's walks of Pip: run name, seed, settings, whether the walk must show the chick
# mirrored (walking right) where the driver counts that. A fast tick for many steps in the
# watch; under Wine in each display mode, with seeds from both ends of the range; on Wayland
# seed 2, which walks left, then right.
PIP_WALKS = {
    "x11": [("pack_pip", 7, ["Mode=1", "Timer=60"], False)],
    "wayland": [("walk", 2, ["Timer=60"], True)],
    "win32": [("pack_mode_1", 11, ["Timer=60"], False), ("pack_mode_0", 3, ["Mode=0", "Timer=60"], False),
              ("pack_mode_2", 4294967295, ["Mode=2", "Timer=60"], False)],
}


def test_pack_pip(pet):
    """Pip as each driver sees it drawn (pack_looks: its frames and sizes), then its walks."""
    pet.pack_looks(PIP, PIP_CELL)
    for name, seed, settings, mirrored in PIP_WALKS[pet.backend]:
        pet.new_run(name, settings)
        timer = next(int(s.split("=")[1]) for s in settings if s.startswith("Timer="))
        pet.walk_pack_path(PIP, seed, timer, PIP_CELL, mirrored)
        pet.stop()

# Each backend's run: its settings and arguments (the seed, where the driver finds the cat by
# its start: Wayland's seed 18 stands there), and the words naming the pack.
BAD_PET = {
    "x11": (["Pet=../x"], (), None, 'The pet pack "../x" cannot be used'),
    "wayland": (["Timer=1000", "Pet=../x"], ("--seed", 18), 18, 'The pet pack "../x" cannot be used:'),
    "win32": (["Pet=../x"], ("--seed", 5), 5, 'The pet pack "../x" cannot be used:'),
}


def test_bad_pet(pet):
    """The word to the user (a box answered with Enter, or standard error), then the
    built-in cat's window; the program runs on, nothing unexpected on its output."""
    settings, args, seed, named = BAD_PET[pet.backend]
    pet.new_run("bad_pet", settings)
    pet.start(*args)
    text, gone = pet.answer_message(15)
    assert text is not None, "no word for Pet=../x"
    assert named in text, "the word does not name the pack: " + text[:300]
    assert "The built-in cat runs in its place." in text, "the word does not say the built-in cat runs: " + text[:300]
    assert gone, "the box for Pet=../x stayed"
    cat = pet.read_pet(10, seed=seed)
    assert (cat.width, cat.height) == (42, 42), "the built-in cat's window"
    assert pet.running(), "the program ended after the box"
    unexpected = pet.unexpected_output(said=(text,))
    assert unexpected == "", "bad Pet: unexpected output: %s" % unexpected[:300]
