"""Several cats in one program, on every backend: Cats=3 with a seed shows three cats of
one program, cat k on the simulator's path for seed plus k; the second can be carried as
one cat is, while the others walk on (or stand where they are, as the run's cats do) and
stays where it was let go; Exit on the third cat's menu ends the program with all its cats
and nothing unexpected on its output."""
from drivers.common import wait_until

# Each backend's run of the walk: its name and settings. X11: Timer=100, as three watches at
# once on a shared machine follow a frame every tick; under Wine mode 0, a rectangle a
# press only needs to land in.
WALKS = {
    "x11": ("three_cats", ["Cats=3", "Timer=100"]),
    "wayland": ("walk", ["Timer=60", "Cats=3"]),
    "win32": ("cats", ["Cats=3", "Mode=0", "Timer=60"]),
}
SEED = 42


# Each backend's carry: a new run (its settings and seed; None: the walk's program runs on),
# whether the other cats walk on meanwhile (else they stand still where they started), the
# pointer's way from the press (at a point of the cat's shape the driver finds), where it
# goes after the release (None: not looked at, the cat walks on at once), and how long the
# program may take to end after Exit. X11 at
# Timer=1000, the second cat carried to the screen's middle; Wayland at Timer=1000 with seed
# 59, whose second and third cats (seeds 60 and 61) sit where they start for over a minute;
# under Wine the walk's cats walk on while the second is carried 60, 40 (back where the
# screen's edge is near).
CARRIES = {
    "x11": {"run": (["Cats=3", "Timer=1000"], SEED), "others_walk": False,
            "way": lambda g, width, height: [(g.x + (width // 2 - g.x) // 2, g.y + (height // 2 - g.y) // 2),
                                             (width // 2, height // 2)],
            "away": (1000, 700), "exit_wait": 5},
    "wayland": {"run": (["Timer=1000", "Cats=3"], 59), "others_walk": False,
                "way": lambda g, width, height: [(500, 500), (600, 550)], "away": (1000, 700), "exit_wait": 5},
    "win32": {"run": None, "others_walk": True,
              # a carried cat is held inside the screen
              "way": lambda g, width, height: [(g.x + (60 if g.pet_x + 60 + 42 <= width else -60),
                                                g.y + (40 if g.pet_y + 40 + 42 <= height else -40))],
              "away": None, "exit_wait": 10},
}


def test_three_cats(pet):
    name, settings = WALKS[pet.backend]
    pet.new_run(name, settings)
    timer = next(int(s.split("=")[1]) for s in settings if s.startswith("Timer="))
    pet.walk_cats_paths(SEED, timer, 3)

    # The second cat carried as one cat is; the others walk on, or stay where they stand.
    carry = CARRIES[pet.backend]
    seed = SEED
    if carry["run"] is not None:
        pet.stop()
        settings, seed = carry["run"]
        pet.new_run(name + "-carried", settings)
        pet.start("--seed", seed)
    pet.aim_at_cat(1, seed)
    grab = pet.grab()
    assert grab, "pressing on the second cat never grabbed it"
    way = carry["way"](grab, *pet.screen)
    others = pet.cat_places() if carry["others_walk"] else None
    pet.drag(*way)
    tx, ty = way[-1]
    want = (grab.pet_x + tx - grab.x, grab.pet_y + ty - grab.y)
    assert pet.held_at(*want, (tx, ty)), "the second cat is not under the pointer at %d,%d" % want
    if carry["others_walk"]:
        assert wait_until(lambda: pet.cat_places()[::2] != others[::2], 1), \
            "the other cats stood still while one was carried"
    pet.let_go()
    if carry["away"]:
        assert pet.stays_at(*want, carry["away"]), "the second cat was not left where it was let go, %d,%d" % want

    # Exit from the third cat's menu ends the program and every cat.
    pet.aim_at_cat(2, seed)
    assert pet.open_menu(), "no menu on the third cat"
    assert pet.choose("e"), "Exit on the third cat's menu left it open"
    code = pet.wait_exit(carry["exit_wait"])
    assert code is not None, "Exit on the third cat did not end the program"
    assert code == 0, "exit status after Exit"
    assert pet.cat_windows() == [], "cat windows left after Exit: %s" % pet.cat_windows()
    assert pet.unexpected_output() == "", "cats: unexpected output: %s" % pet.unexpected_output()[:200]
