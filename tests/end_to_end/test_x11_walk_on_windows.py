"""Walk On Windows in the native X11 program under a real window manager: openbox on the
case's display and an xterm at a known place. With the option on and --seed the cat walks the
simulator's path over the xterm's frame (it lands on its top edge, walks along it and falls
off an end onto the ground); let go above the xterm it lands with its paws on the frame's top
edge, rides it when it is moved and falls when it closes; with the option off it walks the
seeded path as if the xterm were not there. A second xterm over the first's edge hides that
edge, and an xterm opened while the pet lives is a floor too."""
import pytest

from drivers.common import wait_until
from drivers.x11 import read_frame, xterm_at
from x11_steps import SILHOUETTE, expect_walk, run_pet

pytestmark = pytest.mark.backends("x11")

FEET = 41  # the row under the cat's paws, from its window's top (behaviour/floors.h)


@pytest.fixture
def desktop(pet):
    assert pet.start_window_manager("openbox"), "openbox did not start"
    return pet


def close(xterm):
    xterm.process.terminate()
    xterm.process.wait()


def place(pet):
    cat = pet.read_pet()
    return cat.x, cat.y


def wait_for_y(pet, y, seconds):
    """The cat's place once its top is at y, None when it is not there within seconds."""
    return wait_until(lambda: place(pet)[1] == y and place(pet), seconds)


def first_stop(pet, seconds):
    """The cat's top where it first rests (the same for 6 looks, 0.3 s), None when it rests
    nowhere by then."""
    looks = []

    def rests():
        looks.append(place(pet)[1])
        return len(looks) >= 6 and len(set(looks[-6:])) == 1
    return looks[-1] if wait_until(rests, seconds) else None


def carry_pet_to(pet, x, y):
    """Carries the cat to x,y (its window's top-left corner) and lets it go there."""
    cx, cy = place(pet)
    pet.pointer_to(cx + 21, cy + 30)
    pet.xdotool("mousedown", 1)
    wait_until(pet.pointer_grabbed, 2)
    pet.drag(((x + cx) // 2 + 21, (y + cy) // 2 + 30), (x + 21, y + 30))
    pet.pet_at(x, y, 1)
    pet.release()
    pet.pointer_to(5, 5)


def floors_sim(pet, xterm, name="sim-78-floors.txt"):
    return pet.sim_file(name, "--seed", 78, "--screen", "%dx%d" % pet.screen, "--ticks", 2000,
                        "--floors", "%d..%d@%d" % (xterm.left, xterm.right, xterm.top))


def test_walk_on_windows_ride_and_drop(desktop):
    """Let go above the xterm: it lands with its paws on the frame's top edge; the xterm moved
    under it carries it by the same offset; the xterm closed, it falls to the ground."""
    pet = desktop
    xterm = xterm_at(pet, 300, 400)
    run_pet(pet, "ride_and_drop", ["Walk On Windows=1", "Timer=150"], "--seed", 5)
    carry_pet_to(pet, xterm.left + 120, xterm.top - 200)
    landed = wait_for_y(pet, xterm.top - FEET, 6)
    assert landed, "let go above the xterm, no landing on its frame at %d: at %s" % (xterm.top, place(pet))
    x, y = landed
    assert x + 31 >= xterm.left and x + 10 <= xterm.right, \
        "landed at %d,%d, beside the frame %d..%d" % (x, y, xterm.left, xterm.right)

    # It may be walking; it may start a climb between the look and the move: then again.
    moved = None
    for _ in range(4):
        standing = wait_for_y(pet, xterm.top - FEET, 10)
        if not standing:
            break
        before_x = standing[0]
        pet.xdotool("windowmove", "--sync", xterm.window, xterm.left + 40, xterm.top - 70)
        read_frame(pet, xterm)
        moved = wait_for_y(pet, xterm.top - FEET, 1)
        if moved:
            break
        pet.xdotool("windowmove", "--sync", xterm.window, 300, 400)
        read_frame(pet, xterm)
    assert moved, "not carried by the xterm moved under it: at %s, frame at %d" % (place(pet), xterm.top)
    assert abs(moved[0] - before_x - 40) <= 25, "carried to x %d from %d by a move of 40" % (moved[0], before_x)

    close(xterm)
    assert wait_for_y(pet, pet.screen[1] - 42, 10), "the xterm closed, no fall to the ground: at %s" % (place(pet),)


def test_walk_on_windows_second_cat(desktop):
    """Every cat stands on the same floors: with Cats=2 and seed 77 the second cat lives seed
    78's life, and walks its path over the xterm's frame."""
    pet = desktop
    xterm = xterm_at(pet, 300, 400)
    sim = floors_sim(pet, xterm)
    run_pet(pet, "second_cat", ["Walk On Windows=1", "Timer=60", "Cats=2"], "--seed", 77)
    cats = pet.wait_pets(2)
    expect_walk(pet, cats[1], 12, sim, SILHOUETTE, what="the second cat off the simulator's path over the xterm",
                positions=0)


def test_walk_on_windows_option_off(desktop):
    """With the option off the xterm changes nothing: the seeded path as without it."""
    pet = desktop
    xterm_at(pet, 300, 400)
    sim = pet.sim_file("sim-78.txt", "--seed", 78, "--screen", "%dx%d" % pet.screen, "--ticks", 2000)
    run_pet(pet, "option_off", ["Timer=60"], "--seed", 78)
    expect_walk(pet, pet.pet_window, 10, sim, SILHOUETTE, what="off the seeded path", positions=0)


def test_walk_on_windows_higher_window(desktop):
    """Two xterms, the later one above and over the first one's top edge: let go over the
    later one's body, the pet falls past the first one's hidden edge (the stacking list is
    read the highest window first) to the ground."""
    pet = desktop
    lower = xterm_at(pet, 300, 400)
    upper = xterm_at(pet, 350, 330, "walk-above", "40x14")
    assert upper.top < lower.top and upper.left <= lower.left + 60, \
        "the second xterm not over the first's edge: %d@%d, %d@%d" % (upper.left, upper.top, lower.left, lower.top)
    run_pet(pet, "higher_window", ["Walk On Windows=1", "Timer=60"], "--seed", 5)
    carry_pet_to(pet, upper.left + 60, lower.top - FEET - 40)
    assert first_stop(pet, 12) == pet.screen[1] - 42, \
        "the first rest of the pet let go over the upper xterm (the lower's edge at %d)" % (lower.top - FEET)


def test_walk_on_windows_opened_later(desktop):
    """A window opened while the pet lives is a floor too: let go above it, the pet lands on it."""
    pet = desktop
    run_pet(pet, "opened_later", ["Walk On Windows=1", "Timer=60"], "--seed", 5)
    xterm = xterm_at(pet, 300, 400)
    carry_pet_to(pet, xterm.left + 120, xterm.top - 200)
    assert first_stop(pet, 12) == xterm.top - FEET, "the first rest of the pet let go above the xterm opened later"
