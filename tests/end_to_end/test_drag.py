"""Carrying the cat with the mouse, on every backend: pressed on the cat, it follows the
pointer by its grab offset (held inside the margins), and once let go it no longer does.
A slow tick keeps the cat where it was found between the look and the press."""
from drivers.common import CELL, wait_until

# Each backend's run: its settings and arguments, its margins (top, left, bottom, right),
# and the pointer's way after the press, as the runs of each had it: to the screen's
# middle (X11); to 300,300 then 500,400 (Wayland: the cat of seed 18 stands at its start,
# pressed 21,30 into its cell); under Windows a plain move, far past the top-left and
# bottom-right corners, and back inside, where the cat follows again.
MARGINS = (100, 150, 120, 130)
RUNS = {
    "x11": {"settings": ["Timer=1000"], "args": ("--seed", 1), "margins": (0, 0, 0, 0)},
    "wayland": {"settings": ["Timer=1000"], "args": ("--seed", 18), "margins": (0, 0, 0, 0)},
    "win32": {"settings": ["Timer=700", "Top Margin=%d" % MARGINS[0], "Left Margin=%d" % MARGINS[1],
                           "Bottom Margin=%d" % MARGINS[2], "Right Margin=%d" % MARGINS[3]],
              "args": (), "margins": MARGINS},
}


def clamp(value, low, high):
    return max(low, min(value, high))


def bounds(pet):
    """Where the cat's corner may be: min x, max x, min y, max y."""
    top, left, bottom, right = RUNS[pet.backend]["margins"]
    width, height = pet.screen
    return left, width - CELL - right, top, height - CELL - bottom


def hold(pet):
    """Presses on the cat until it is held: the pointer's point and the cat's corner then."""
    if pet.backend == "wayland":
        x, y = pet.at_start(18)
        pet.grab(x + 21, y + 30)
        return (x + 21, y + 30), (x, y)
    if pet.backend == "x11":
        grab = pet.grab(21, 30)
        assert grab, "pressing on the cat never grabbed it"
        return (grab.x, grab.y), (grab.pet_x, grab.pet_y)
    cat = pet.read_pet(15)
    min_x, max_x, min_y, max_y = bounds(pet)
    assert min_x <= cat.x <= max_x, "start x inside the margins: %d" % cat.x
    assert min_y <= cat.y <= max_y, "start y inside the margins: %d" % cat.y
    grabbed = pet.grab()
    assert grabbed, "pressing on the cat never grabbed it"
    return grabbed[:2], grabbed[2:]


def ways(pet, px, py):
    """The pointer's way: legs of points, the cat looked at after each leg."""
    if pet.backend == "wayland":
        return [[(300, 300), (500, 400)]]
    width, height = pet.screen
    if pet.backend == "x11":
        targets = [(width // 2, height // 2)]
    else:
        targets = [(px + 60, py + 40), (0, 0), (width - 1, height - 1), (500, 400)]
    legs = []
    for tx, ty in targets:
        legs.append([(px + (tx - px) // 2, py + (ty - py) // 2), (tx, ty)])
        px, py = tx, ty
    return legs


def test_drag(pet):
    run = RUNS[pet.backend]
    pet.new_run("drag", run["settings"])
    pet.start(*run["args"])
    (px, py), (cx, cy) = hold(pet)
    offset_x, offset_y = px - cx, py - cy
    min_x, max_x, min_y, max_y = bounds(pet)
    for leg in ways(pet, px, py):
        for point in leg:
            if pet.backend == "win32":
                pet.drag(*point)
            else:
                pet.drag(point)
        tx, ty = leg[-1]
        want = (clamp(tx - offset_x, min_x, max_x), clamp(ty - offset_y, min_y, max_y))
        assert pet.held_at(*want, (tx, ty)), \
            "the held pet is not at %d,%d after the pointer went to %d,%d" % (want + (tx, ty))
    pet.let_go()

    if pet.backend == "x11":
        wait_until(lambda: not pet.pointer_grabbed(), 2)
        pet.pointer_to(tx + 100, ty + 50)
        assert not wait_until(lambda: pet.read_pet().x >= tx + 50, 0.3), \
            "the pet still follows the pointer after the release"
    elif pet.backend == "wayland":
        pet.pointer_to(700, 600)
        assert pet.wait_cell_at(*want) != "none", "the pet did not stay where it was let go"
    else:
        cat = pet.find_pet()
        assert cat and (cat.x, cat.y) == want, "window right after the release: %s" % (cat,)

        # Let go, it lives on inside the margins.
        def outside():
            cat = pet.find_pet()
            assert cat is not None, "the pet window went away after the drag"
            assert min_x <= cat.x <= max_x, "x after the release: %d" % cat.x
            assert min_y <= cat.y <= max_y, "y after the release: %d" % cat.y
            return False
        wait_until(outside, 4, step=0.3)
        assert pet.running(), "running after the drag"
