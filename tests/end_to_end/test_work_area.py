"""Work Area: with 1 the cat's world is the work area the desktop announces (the screen less
a panel's reserved edge), read again when it changes; with 0 it is the whole screen. Each
driver's keeps_within looks the way its backend can: X11 carries the cat to the bottom edge
and finds where it is held, Wayland follows its seeded path in the screen's pixels. Where the
desktop's area can change under a running program (X11's _NET_WORKAREA; the Wayland test
panel's zone is made once), the cat keeps to the new one."""
import pytest

from drivers.common import wait_until

pytestmark = pytest.mark.backends("x11", "wayland")

# Each backend's seed, panel (rows reserved) and settings with Work Area 1 and 0: a slow
# tick where the cat is carried, a fast one where its path is followed.
RUNS = {
    "x11": (1, 68, ["Work Area=1", "Timer=1000"], ["Timer=1000"]),
    "wayland": (7, 40, ["Timer=60", "Work Area=1"], ["Timer=60", "Work Area=0"]),
}


def test_work_area(pet):
    seed, reserved, inside, whole = RUNS[pet.backend]
    area = pet.announce_work_area(reserved)
    pet.new_run("work_area", inside)
    pet.start("--seed", seed)
    pet.keeps_within(area, seed, "Work Area=1")
    if pet.work_area_changes:
        # Changed under the running program, the new area is the cat's within a second.
        smaller = pet.announce_work_area(pet.screen[1] - 500)
        assert wait_until(lambda: pet.read_pet().y + 42 <= smaller[3], 1), \
            "below the new work area a second after it changed: at %s" % (pet.read_pet(),)
    pet.stop()

    pet.new_run("work_area-0", whole)
    pet.start("--seed", seed)
    pet.keeps_within((0, 0) + pet.screen, seed, "Work Area=0")
