"""The Wayland program's cats on the simulator's paths: with --seed each frame is its cell's
picture where the simulator puts it on a panel's work area or the whole output, and at
scale 2 with every sprite pixel an exact 2 by 2 block (the paths in each display mode are
cases every backend shares, in test_seed_path.py)."""
import pytest

pytestmark = pytest.mark.backends("wayland")


def test_scale_2(pet):
    """At scale 2 the cat's sprite pixels are exact 2 by 2 blocks on the output's pixels, on
    the simulator's path; the menu is drawn at 2x, not blown up from 1x."""
    pet.sway_msg("output", "HEADLESS-1", "resolution", "2048x1536", "scale", "2")
    pet.new_run("walk", ["Timer=60"])
    pet.start("--seed", 7)
    pet.walk(7, "1024x768", 2, 0, 0)
    pet.stop()
    pet.new_run("menu", ["Timer=1000"])
    pet.start("--seed", 18)
    x, y = pet.at_start(18, "pet at scale 2", scale=2)
    assert pet.open_menu(x + 21, y + 30, scale=2), "no menu at scale 2"
    # The label "Continue" from its row's left: at 2x its strokes are not 2 by 2 blocks.
    mx, my = 2 * (x + 21) + 2, 2 * (y + 30) + 2
    blocks = pet.with_shot("blocks", after=(mx + 48, my + 6, 100, 44, 2))
    assert blocks.split()[0] == "no", "the menu's text drawn at 2x: " + blocks
