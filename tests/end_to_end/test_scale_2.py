"""The desktop's scaling at 2 (Xft.dpi 192 on X11, 192 DPI under Wine, an output of scale 2
on Wayland): the cat is drawn at twice its size, each sprite pixel an exact 2 by 2 block as
far as each driver's drawn_at_scale can see; Scale=1 keeps it at 42. Each backend's own
looks at the same desktop follow: on X11 the drag in sprite pixels and a scaling setting
changed while the pet lives, on Wayland the menu drawn at 2x."""
from drivers.common import RESOURCES, wait_until

# Each backend's seed (None: no --seed), settings, and settings of the run with Scale=1
# (None: not run there).
RUNS = {
    "x11": (1, ["Timer=1000"], ["Scale=1"]),
    "wayland": (7, ["Timer=60"], None),
    "win32": (None, ["Timer=30"], ["Scale=1", "Timer=30"]),
}


def start(pet, seed):
    return pet.start(*(() if seed is None else ("--seed", seed)))


def test_scale_2(pet):
    seed, settings, scale_1 = RUNS[pet.backend]
    pet.set_scale(2)
    pet.new_run("scale_2", settings)
    start(pet, seed)
    pet.drawn_at_scale(seed, 2)
    if pet.backend == "x11":
        assert pet.grab(21, 30), "pressing on the cat never grabbed it"
        pet.drag((300, 300), (512, 384))
        # The grab point 21,30 inside the window is sprite pixel 10,15.
        cat = pet.pet_at(492, 354)
        assert (cat.x, cat.y) == (492, 354), "held pet at scale 2: at %d,%d" % (cat.x, cat.y)
        pet.release()
    pet.stop()

    if scale_1 is not None:
        pet.new_run("scale_1", scale_1)
        start(pet, seed)
        cat = pet.read_pet(20)
        assert (cat.width, cat.height) == (42, 42), "pet window at scale 2 with Scale=1"
        pet.stop()

    if pet.backend == "wayland":
        pet.new_run("menu", ["Timer=1000"])
        pet.start("--seed", 18)
        x, y = pet.at_start(18, "pet at scale 2", scale=2)
        assert pet.open_menu(x + 21, y + 30, scale=2), "no menu at scale 2"
        # The label "Continue" from its row's left: at 2x its strokes are not 2 by 2 blocks.
        mx, my = 2 * (x + 21) + 2, 2 * (y + 30) + 2
        blocks = pet.with_shot("blocks", after=(mx + 48, my + 6, 100, 44, 2))
        assert blocks.split()[0] == "no", "the menu's text drawn at 2x: " + blocks

    if pet.backend == "x11":
        # A desktop's scaling setting rewrites Xft.dpi while the pet lives: it follows, drawn
        # and shaped at the new size, and lives on.
        pet.set_scale(1)
        pet.new_run("scale_change", ["Mode=1"])
        start(pet, seed)
        pet.read_pet(10)
        for scale in (2, 1):
            size = 42 * scale
            pet.set_scale(scale)
            wait_until(lambda: pet.read_pet().width == size and pet.read_pet().height == size, 2)
            cat = pet.read_pet()
            assert (cat.width, cat.height) == (size, size), "window after Xft.dpi became %d" % (96 * scale)
            assert pet.probe("scaled", pet.pet_window, scale, RESOURCES / "silhouette.bmp") == "1", \
                "shape at scale %d" % scale
            if scale == 2:
                assert pet.moving(10), "the pet lives on at scale 2"
