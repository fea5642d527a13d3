"""Walk On Windows in the Windows program under openbox: a plain Win32 window of another
process (display-tool plank) at a known place is the floor; Wine sees no X program's window,
so an xterm cannot be one here. With the option on and --seed the cat walks the simulator's
path over the plank's top edge; let go above it, it lands with its paws on that edge, rides
the plank when it moves and falls when it closes; with the option off it walks the seeded
path as if the plank were not there."""
import pytest

from drivers.common import wait_until
from drivers.win32 import Checks, Plank, walk_ready, walk_trail

pytestmark = pytest.mark.backends("win32")

FEET = 41  # the row under the cat's paws, from its window's top (behaviour/floors.h)


def test_walk_on_windows_let_go_ride_close(pet):
    walk_ready(pet)
    width, height = pet.screen
    with Checks() as check:
        pet.new_run("walk_ride", ["Walk On Windows=1", "Timer=150"])
        plank = Plank(pet, 300, 400, 366, 200)
        pet.start("--seed", 5)
        pet.read_pet(15)
        assert pet.find_pet_xid(), "no pet window on X"
        stand = plank.top - FEET
        x, y = pet.pet_xy()
        pet.pointer_to(x + 21, y + 30)
        pet.mousedown(1)
        pet.pointer_to(plank.left + 100, plank.top - 150)
        pet.pointer_to(plank.left + 141, plank.top - 170)
        wait_until(lambda: pet.pet_xy() == (plank.left + 141 - 21, plank.top - 170 - 30), 0.2)
        pet.mouseup(1)
        pet.pointer_to(5, 5)

        def at_y(top):
            place = pet.pet_xy()
            return place if place and place[1] == top else None
        landed = wait_until(lambda: at_y(stand), 8)
        assert landed, "let go above the plank, no landing on its top %d: at %s" % (plank.top, pet.pet_xy())
        x, y = landed
        if not (x + 31 >= plank.left and x + 10 <= plank.right):
            check.fail("landed at %d,%d beside the plank %d..%d" % (x, y, plank.left, plank.right))

        # It may walk on; a climb between the look and the move is tried again.
        carried = False
        for _ in range(4):
            standing = wait_until(lambda: at_y(plank.top - FEET), 10)
            if not standing:
                break
            x = standing[0]
            plank.order(check, "move", plank.left + 40, plank.top - 70)
            moved_top = plank.top - 70
            wait_until(lambda: at_y(moved_top - FEET), 0.5)
            plank.read()
            nx, ny = pet.pet_xy()
            if ny == plank.top - FEET:
                carried = True
                break
            plank.order(check, "move", 300, 400)
            wait_until(lambda: plank.read() or plank.top == 400, 0.5)
            plank.read()
        if carried:
            check.range(x + 40 - 25, x + 40 + 25, nx, "carried along by the plank's move of 40")
        else:
            check.fail("not carried by the plank moved under it: at %d,%d, plank top %d" % (nx, ny, plank.top))
        plank.order(check, "close")
        check.true(wait_until(lambda: at_y(height - 42), 10),
                   "the plank closed, no fall to the ground: at %s" % (pet.pet_xy(),))


def test_walk_on_windows_off(pet):
    """With the option off the plank changes nothing."""
    walk_ready(pet)
    with Checks() as check:
        pet.new_run("walk_off", ["Timer=60"])
        Plank(pet, 300, 400, 366, 200)
        _, reached = walk_trail(pet, "walk_off", 78, 60)
        check.range(100, 999999, reached, "ticks compared")
