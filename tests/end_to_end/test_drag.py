"""Carrying the cat with the mouse, on every backend: pressed on the cat, it follows the
pointer by its grab offset (held inside the margins), and once let go it stays where it was
let go, no longer following the pointer, and lives on inside the margins. A slow tick keeps
the cat where it was found between the look and the press."""
from drivers.common import CELL

# Each backend's run: its settings and arguments, its margins (top, left, bottom, right),
# where the press lands (dx, dy into the cat's window; None: a point of its shape the driver
# finds), and the pointer's targets after the press, each reached through the halfway point
# and the cat looked at there, as the runs of each had it: the screen's middle (X11); 500,400
# (Wayland: the cat of seed 18 stands at its start); under Windows a plain move, far past the
# top-left and bottom-right corners, and back inside, where the cat follows again.
MARGINS = (100, 150, 120, 130)
RUNS = {
    "x11": {"settings": ["Timer=1000"], "args": ("--seed", 1), "seed": 1, "margins": (0, 0, 0, 0),
            "press": (21, 30), "targets": lambda px, py, width, height: [(width // 2, height // 2)]},
    "wayland": {"settings": ["Timer=1000"], "args": ("--seed", 18), "seed": 18, "margins": (0, 0, 0, 0),
                "press": (21, 30), "targets": lambda px, py, width, height: [(500, 400)]},
    "win32": {"settings": ["Timer=700", "Top Margin=%d" % MARGINS[0], "Left Margin=%d" % MARGINS[1],
                           "Bottom Margin=%d" % MARGINS[2], "Right Margin=%d" % MARGINS[3]],
              "args": (), "seed": None, "margins": MARGINS, "press": (),
              "targets": lambda px, py, width, height: [(px + 60, py + 40), (0, 0), (width - 1, height - 1),
                                                        (500, 400)]},
}
PET_WAIT = {"x11": 10, "wayland": 10, "win32": 15}


def clamp(value, low, high):
    return max(low, min(value, high))


def bounds(pet):
    """Where the cat's corner may be: min x, max x, min y, max y."""
    top, left, bottom, right = RUNS[pet.backend]["margins"]
    width, height = pet.screen
    return left, width - CELL - right, top, height - CELL - bottom


def test_drag(pet):
    run = RUNS[pet.backend]
    pet.new_run("drag", run["settings"])
    pet.start(*run["args"])
    cat = pet.read_pet(PET_WAIT[pet.backend], seed=run["seed"])
    min_x, max_x, min_y, max_y = bounds(pet)
    assert min_x <= cat.x <= max_x, "start x inside the margins: %d" % cat.x
    assert min_y <= cat.y <= max_y, "start y inside the margins: %d" % cat.y

    grab = pet.grab(*run["press"])
    assert grab, "pressing on the cat never grabbed it"
    px, py = grab.x, grab.y
    offset_x, offset_y = grab.x - grab.pet_x, grab.y - grab.pet_y
    for tx, ty in run["targets"](px, py, *pet.screen):
        pet.drag((px + (tx - px) // 2, py + (ty - py) // 2), (tx, ty))
        px, py = tx, ty
        want = (clamp(tx - offset_x, min_x, max_x), clamp(ty - offset_y, min_y, max_y))
        assert pet.held_at(*want, (tx, ty)), \
            "the held pet is not at %d,%d after the pointer went to %d,%d" % (want + (tx, ty))
    pet.let_go()

    assert pet.stays_at(*want, (tx + 100, ty + 50)), \
        "the pet let go at %d,%d did not stay there: it follows the pointer, or went" % want
    # Let go, it lives on inside the margins.
    pet.lives_within((min_x, max_x, min_y, max_y), 4)
