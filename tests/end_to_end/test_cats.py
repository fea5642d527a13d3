"""Several cats in one program, on every backend: Cats=3 with a seed shows three cats of
one program, cat k on the simulator's path for seed plus k; the second can be carried as
one cat is; Exit on the third cat's menu ends the program with all its cats."""
import time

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


def x11_carry_and_exit(pet, walked):
    """A new run at Timer=1000; the second cat pressed on a point of its shape."""
    pet.stop()
    pet.new_run("three_cats-carried", ["Cats=3", "Timer=1000"])
    pet.start("--seed", SEED)
    pet.read_pet(10)
    cats = pet.wait_pets(3)
    pet.pet_window = cats[1]
    grab = pet.grab()
    assert grab, "pressing on the second cat never grabbed it"
    tx, ty = pet.screen[0] // 2, pet.screen[1] // 2
    pet.drag((grab.x + (tx - grab.x) // 2, grab.y + (ty - grab.y) // 2), (tx, ty))
    want = (grab.pet_x + tx - grab.x, grab.pet_y + ty - grab.y)
    cat = pet.pet_at(*want)
    assert (cat.x, cat.y) == want, "the second cat under the pointer: at %d,%d" % (cat.x, cat.y)
    pet.release()
    wait_until(lambda: not pet.pointer_grabbed(), 2)
    pet.pet_window = cats[2]
    assert pet.open_menu(), "no menu on the third cat"
    pet.keys("e")
    code = pet.wait_exit(5)
    assert code is not None, "Exit on the third cat did not end the program"
    assert code == 0, "exit status after Exit"
    assert pet.pets() == [], "cat windows left after Exit"


def wayland_carry_and_exit(pet, seen):
    """A new run at Timer=1000: with seed 59 the second and third cats (seeds 60 and 61)
    sit where they start for over a minute."""
    pet.stop()
    pet.new_run("carry", ["Timer=1000", "Cats=3"])
    program = pet.start("--seed", 59)
    x, y = pet.sim_start(60)
    x3, y3 = pet.sim_start(61)
    cell = pet.wait_cell_at(x, y)
    assert cell != "none", "no second cat at its start, %d,%d" % (x, y)
    gx, gy = pet.inner(*cell.split())
    pet.grab(x + gx, y + gy)
    pet.drag((500, 500), (600, 550))
    pet.let_go()
    pet.pointer_to(1000, 700)
    assert pet.wait_cell_at(600 - gx, 550 - gy) != "none", "the second cat was not carried to where it was let go"
    cell = pet.wait_cell_at(x3, y3)
    assert cell != "none", "no third cat at its start, %d,%d" % (x3, y3)
    gx, gy = pet.inner(*cell.split())
    px, py = x3 + gx, y3 + gy
    assert pet.open_menu(px, py), "no menu after a right click (the third cat's)"
    pet.click_item(px, py, "Exit")
    code = program.wait_exit(5)
    assert code is not None, "the program ended after Exit on the third cat"
    assert code == 0, "exit status after Exit"


def win32_carry_and_exit(pet, xids):
    """The walk's program runs on: the second cat carried while the others walk on."""
    from drivers.win32 import PET_TITLE
    width, height = pet.screen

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
            # its offset to the pointer, wherever it was; it comes under the nudged pointer.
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

    held = grab(1)
    assert held, "cats: the second cat could not be picked up"
    (grab_x, grab_y), (start_x, start_y) = held
    dx = 60 if start_x + 60 + 42 <= width else -60  # a carried cat is held inside the screen
    dy = 40 if start_y + 40 + 42 <= height else -40
    others_before = (place(0), place(2))
    pet.drag(grab_x + dx, grab_y + dy)
    assert wait_until(lambda: place(1) == (start_x + dx, start_y + dy), 3), \
        "cats: the carried cat is at %s, not %d %d" % (place(1), start_x + dx, start_y + dy)
    assert wait_until(lambda: (place(0), place(2)) != others_before, 1), \
        "cats: the other cats stood still while one was carried"
    pet.release()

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
    assert opened and pet.choose("e"), "cats: no menu on the third cat"
    assert pet.wait_exit(10) == 0, "cats: exit code after Exit from the third cat's menu"
    assert pet.search(PET_TITLE) == [], "cats: windows left after Exit"
    assert pet.fault_in_log() == "", "cats: Wine reported a fault"


CARRY_AND_EXIT = {"x11": x11_carry_and_exit, "wayland": wayland_carry_and_exit, "win32": win32_carry_and_exit}


def test_three_cats(pet):
    name, settings = WALKS[pet.backend]
    pet.new_run(name, settings)
    timer = next(int(s.split("=")[1]) for s in settings if s.startswith("Timer="))
    seen = pet.walk_cats_paths(SEED, timer, 3)
    CARRY_AND_EXIT[pet.backend](pet, seen)
