"""Walk On Windows in the Windows program under openbox: a plain Win32 window of another
process (display-tool plank) at a known place is the floor; Wine sees no X program's window,
so an xterm cannot be one here. With the option on and --seed the cat walks the simulator's
path over the plank's top edge; let go above it, it lands with its paws on that edge, rides
the plank when it moves and falls when it closes; with the option off it walks the seeded
path as if the plank were not there."""
import re
import shutil

import pytest

from drivers.common import wait_until
from drivers.win32 import Checks, distinct_places, path_difference

pytestmark = pytest.mark.backends("win32")

FEET = 41  # the row under the cat's paws, from its window's top (behaviour/floors.h)


class Plank:
    """display-tool's plank window: its rectangle as Windows reports it (right inclusive), and
    orders written for it to a file it takes within 50 ms."""

    def __init__(self, pet, x, y, w, h):
        self.pet = pet
        self.log = pet.folder / "plank.log"
        self.orders = pet.folder / "plank-orders"
        self.process = pet.start_tool(self.log, "plank", x, y, w, h, "plank-orders", cwd=pet.folder)
        assert wait_until(lambda: "plank=" in self.text(), 15), "the plank window did not come"
        self.read()

    def text(self):
        return self.log.read_bytes().decode(errors="replace").replace("\r", "") if self.log.exists() else ""

    def read(self):
        rect = re.findall(r"rect=([-0-9,]*)", self.text())[-1]
        self.left, self.top, right, _ = (int(v) for v in rect.split(","))
        self.right = right - 1

    def order(self, check, *words):
        self.orders.write_text(" ".join(map(str, words)) + "\n")
        check.true(wait_until(lambda: not self.orders.exists(), 5), "the plank did not take the order '%s'"
                   % " ".join(map(str, words)))


def walk_ready(pet):
    if not pet.display_tool.exists():
        pytest.skip("display-tool.exe is not built")
    assert pet.simulator().exists(), "%s is missing: build the native preset first" % pet.simulator()
    if not shutil.which("openbox"):
        pytest.skip("openbox is not installed")
    assert pet.start_window_manager(), "openbox did not start"


def walk_trail(pet, name, seed, timer, sim_args=()):
    """The program's places with --seed, watched from X until it should have gone 150 ticks,
    against the simulator's with sim_args; the simulator's places and the tick reached."""
    expected = distinct_places(pet.simulate(seed, 2000, extra=sim_args))
    seconds = (150 * timer * 15 // 10 + 999) // 1000 + 4
    places, _ = pet.trail(seconds, "--seed", seed)
    pet.stop()
    assert len(places) >= 5, "%s: the window was seen at %d places" % (name, len(places))
    difference = path_difference(places, expected)
    assert not difference, "%s: the places differ from the simulator's: %s" % (name, difference)
    return expected, expected[len(places) - 1][1]


def test_walk_on_windows(pet):
    """Seed 78 starts above the plank: given the plank's top edge, the simulator's cat lands
    on it, walks along it and falls off an end onto the ground; the program's cat does the
    same, place for place."""
    walk_ready(pet)
    width, height = pet.screen
    with Checks() as check:
        pet.new_run("walk_seeded", ["Walk On Windows=1", "Timer=60"])
        plank = Plank(pet, 300, 400, 366, 200)
        floor = "%d..%d@%d" % (plank.left, plank.right, plank.top)
        stand = plank.top - FEET
        expected, reached = walk_trail(pet, "walk_seeded", 78, 60, ["--floors", floor])
        landed = walked = off = down = False
        previous = None
        for place, tick in expected:
            if tick > 150:
                break
            x, y = (int(v) for v in place.split())
            if y == stand and not landed:
                landed = True
            if previous:
                px, py = previous
                if landed and y == stand and py == stand and x != px:
                    walked = True
                if walked and py == stand and y > stand and (x + 31 < plank.left or x + 10 > plank.right):
                    off = True
            if off and y == height - 42:
                down = True
            previous = x, y
        story = " ".join(word if done else "-" for word, done in
                         (("landed", landed), ("walked", walked), ("off", off), ("down", down)))
        check.eq("landed walked off down", story, "the seeded path over the plank at %s" % floor)
        check.range(100, 999999, reached, "ticks compared")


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
