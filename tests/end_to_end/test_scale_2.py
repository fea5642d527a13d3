"""The desktop's scaling at 2 (Xft.dpi 192 on X11, 192 DPI under Wine, an output of scale 2
on Wayland): the cat is drawn at twice its size, each sprite pixel an exact 2 by 2 block as
far as each driver's drawn_at_scale can see; Scale=1 keeps it at 42; the menu is drawn at 2x
(menu_drawn_at_scale) and a scaling setting changed while the pet lives is followed
(follows_scale_change), as far as each driver sees them. On X11 the cat is also carried in
sprite pixels."""

# Each backend's seed (None: no --seed), settings, and settings of the run with Scale=1
# (None: not run there).
RUNS = {
    "x11": (1, ["Timer=1000"], ["Scale=1"]),
    "wayland": (7, ["Timer=60"], None),
    "win32": (None, ["Timer=30"], ["Scale=1", "Timer=30"]),
}


def start(pet, seed):
    return pet.start(*(() if seed is None else ("--seed", seed)))


# The drag at scale 2, where a backend's run checks it: the press (dx, dy into the window),
# the pointer's way, and where the held cat's corner is then: the grab point 21,30 inside the
# window is sprite pixel 10,15 of the doubled cat. The Wayland driver's look at the screen
# and the Win32 one's at the window do not take a cat drawn at 2x.
SCALED_DRAG = {"x11": [((21, 30), [(300, 300), (512, 384)], (492, 354))], "wayland": [], "win32": []}


def test_scale_2(pet):
    seed, settings, scale_1 = RUNS[pet.backend]
    pet.set_scale(2)
    pet.new_run("scale_2", settings)
    start(pet, seed)
    pet.drawn_at_scale(seed, 2)
    for press, way, want in SCALED_DRAG[pet.backend]:
        assert pet.grab(*press), "pressing on the cat never grabbed it"
        pet.drag(*way)
        assert pet.held_at(*want, way[-1]), "held pet at scale 2: not at %d,%d" % want
        pet.let_go()
    pet.stop()

    if scale_1 is not None:
        pet.new_run("scale_1", scale_1)
        start(pet, seed)
        cat = pet.read_pet(20)
        assert (cat.width, cat.height) == (42, 42), "pet window at scale 2 with Scale=1"
        pet.stop()

    # The menu at 2x, as far as each driver sees it (the Wayland program draws its own).
    pet.menu_drawn_at_scale(2)
    # A desktop's scaling changed while the pet lives: it follows.
    pet.follows_scale_change(seed)
