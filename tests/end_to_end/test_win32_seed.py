"""A seed on the command line: a bad seed is refused with a box (the seeded paths are
cases every backend shares, in test_seed_path.py). Several cats in one program: Cats=3 with
a seed shows three windows of one process, cat k walking the simulator's path for seed S+k; the second cat can be
carried while the others walk on, and Exit from the third cat's menu ends them all."""
import re

import time

import pytest

from drivers.common import wait_until
from drivers.win32 import PET_TITLE, Checks, distinct_places, path_difference, watch_seconds

pytestmark = pytest.mark.backends("win32")


def test_bad_seed_refused(pet):
    with Checks() as check:
        for value in ("4294967296", "-3", "", "seven"):
            pet.new_run("bad_seed")
            pet.start("--seed", value)
            box = pet.read_box(15)
            if not box:
                check.fail("--seed '%s': no box" % value)
                continue
            if "'%s' is not a seed." % value not in box.statics:
                check.fail("--seed '%s': box text '%s'" % (value, box.statics))
            if "Usage: moony-paws.exe [--seed N]" not in box.statics:
                check.fail("--seed '%s': no usage in '%s'" % (value, box.statics))
            check.true(pet.answer_box(), "--seed '%s': the box stayed" % value)
            check.eq(2, pet.wait_exit(10), "--seed '%s': exit code" % value)
            check.eq([], pet.stray_files(), "--seed '%s': files written beside the exe" % value)


CATS_TICKS = 100  # at least this many ticks of each cat are compared


def test_three_cats(pet):
    assert pet.simulator().exists(), "%s is missing: build the native preset first" % pet.simulator()
    width, height = pet.screen
    seed, timer = 42, 60
    with Checks() as check:
        pet.new_run("cats", ["Cats=3", "Mode=0", "Timer=%d" % timer])
        expected = [distinct_places(pet.simulate(seed + k, 3000, "0,0,0,0")) for k in range(3)]
        seconds = max(watch_seconds(e, CATS_TICKS, timer)[0] for e in expected)
        places, messages = pet.trail(seconds, "--seed", seed, count=3)
        xids = {int(k): int(xid, 16) for k, xid in re.findall(r"^xwatch: window (\d+) (0x[0-9a-f]+)$", messages, re.M)}
        assert len(xids) == 3, "cats: %d of 3 pet windows seen: %s" % (len(xids), messages.strip().splitlines()[-1:])

        # One process: every pet window's process is the program's.
        objects = [line for line in pet.probe_lines("objects") if line.startswith("pid=")]
        pids = {line.split()[0] for line in objects}
        check.eq(1, len(pids), "cats: processes of the pet windows (%s)" % " ".join(sorted(pids)))
        check.eq(3, len(objects), "cats: pet windows")

        # Each cat's places, in order, are the first ones of its seed's path.
        for k in range(3):
            if len(places[k]) < 2:
                check.fail("cats: cat %d was seen at %d places in %d s" % (k, len(places[k]), seconds))
                continue
            difference = path_difference(places[k], expected[k])
            if difference:
                check.fail("cats: cat %d's places differ from seed %d's, first difference: %s"
                           % (k, seed + k, difference))
                continue
            check.range(CATS_TICKS, 999999, expected[k][len(places[k]) - 1][1],
                        "cats: ticks of cat %d compared (%d places)" % (k, len(places[k])))

        def place(k):
            geometry = pet.geometry(xids[k])
            return geometry[:2] if geometry else None

        def clear(k):
            """The middle of cat k's window when it is on no other cat's window (a press there
            reaches cat k)."""
            here = place(k)
            if here is None:
                return None
            x, y = here[0] + 21, here[1] + 21
            for j in range(3):
                other = place(j) if j != k else None
                if other and other[0] - 2 <= x < other[0] + 42 + 2 and other[1] - 2 <= y < other[1] + 42 + 2:
                    return None
            return x, y

        def grab(k):
            """Presses the left button on cat k and nudges it: (pointer, window) once held."""
            for _ in range(20):
                point = wait_until(lambda: clear(k), 0.1)
                if not point:
                    continue
                px, py = point
                pet.pointer_to(px, py)
                pet.mousedown(1)
                pet.pointer_to(px + 3, py + 2)
                # The cat may have moved between the look and the press: the held one keeps
                # its offset to the pointer, wherever it was.
                # The held cat comes under the nudged pointer.
                def under_pointer():
                    now = place(k)
                    return now if now and 0 <= px + 3 - now[0] < 42 and 0 <= py + 2 - now[1] < 42 else None
                now = wait_until(under_pointer, 0.3) or place(k)
                if now and 0 <= px + 3 - now[0] < 42 and 0 <= py + 2 - now[1] < 42 and \
                        wait_until(lambda: place(k) == now, 1):
                    # Still there a moment later: held, not walking.
                    if not wait_until(lambda: place(k) != now, 0.4):
                        return (px + 3, py + 2), now
                pet.mouseup(1)
                time.sleep(0.2)  # a pause between tries, not a wait for anything
            return None

        # The second cat carried: it follows the pointer while the others walk on.
        held = grab(1)
        if held:
            (grab_x, grab_y), (start_x, start_y) = held
            dx = 60 if start_x + 60 + 42 <= width else -60  # a carried cat is held inside the screen
            dy = 40 if start_y + 40 + 42 <= height else -40
            others_before = (place(0), place(2))
            pet.drag(grab_x + dx, grab_y + dy)
            if not wait_until(lambda: place(1) == (start_x + dx, start_y + dy), 3):
                check.fail("cats: the carried cat is at %s, not %d %d" % (place(1), start_x + dx, start_y + dy))
            check.true(wait_until(lambda: (place(0), place(2)) != others_before, 1),
                       "cats: the other cats stood still while one was carried")
            pet.release()
        else:
            check.fail("cats: the second cat could not be picked up")

        # Exit from the third cat's menu ends the program and every cat.
        opened = False
        for _ in range(10):
            point = wait_until(lambda: clear(2), 0.1)
            if not point:
                continue
            pet.pointer_to(*point)
            pet.click(3)
            if wait_until(pet.menu_shown, 2):
                opened = True
                break
        if opened and pet.choose("e"):
            check.eq(0, pet.wait_exit(10), "cats: exit code after Exit from the third cat's menu")
            check.eq([], pet.search(PET_TITLE), "cats: windows left after Exit")
        else:
            check.fail("cats: no menu on the third cat")
        check.eq("", pet.fault_in_log(), "cats: Wine reported a fault")
