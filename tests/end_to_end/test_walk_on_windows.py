"""Walk On Windows: a window of another program at a known place (an xterm under openbox on
X11, display-tool's plank under Wine) is a floor. Seed 78 starts above it: the simulator,
given its top edge, lands on it, walks along it and falls off an end onto the ground within
150 ticks, and the program's cat walks that path, as each driver's walk_floor_path sees it.
The rides, drops and the option off are each backend's own cases."""
import pytest

pytestmark = pytest.mark.backends("x11", "win32")

FEET = 41  # the row under the cat's paws, from its window's top (behaviour/floors.h)
SEED = 78


def story(rows, stand, bottom, left, right):
    """What the simulator's cat does within 150 ticks: lands on the floor, walks along it,
    falls off an end, reaches the ground."""
    landed = walked = off = down = 0
    px = py = None
    for fields in rows:
        tick, x, y = fields[0], fields[4], fields[5]
        if tick > 150:
            break
        if y == stand and not landed:
            landed = tick
        if landed and y == stand and px is not None and x != px and py == stand:
            walked = tick
        if walked and py == stand and y > stand and (x + 31 < left or x + 10 > right) and not off:
            off = tick
        if off and y == bottom and not down:
            down = tick
        px, py = x, y
    return " ".join(word if seen else "-" for word, seen in
                    (("landed", landed), ("walked", walked), ("off", off), ("down", down)))


def test_walk_on_windows(pet):
    pet.new_run("walk_on_windows", ["Walk On Windows=1", "Timer=60"])
    left, right, top = pet.floor_window(300, 400)
    floor = "%d..%d@%d" % (left, right, top)
    told = story(pet.simulate(SEED, 2000, extra=["--floors", floor]), top - FEET, pet.screen[1] - 42, left, right)
    assert told == "landed walked off down", "the seeded path over the floor at %s: %s" % (floor, told)
    pet.walk_floor_path(SEED, 60, floor)
