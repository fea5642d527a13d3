"""The cat's pop-up menu on every backend: a right click on the cat opens it where it was
clicked; Escape closes it, and so does Continue, and the cat lives on; Exit ends the program
with status 0. Each backend picks the items as its users' hands did in its old runner: by
letter (X11, Win32), by the arrows and Enter (Wayland); Exit by letter (X11) or clicked
(Wayland, Win32). On Wayland a window beneath the cat shows where the menu was once it
closed, and also counts the clicks that reach it."""

# The settings and arguments of each backend's run: a seeded cat that stays put long
# enough on Wayland (its menu is opened at the simulator's first place), a slow tick under
# Wine so that the cat stays where the probe found it.
RUNS = {
    "x11": (["Mode=0", "Timer=100"], ("--seed", 1)),
    "wayland": (["Timer=1000"], ("--seed", 18)),
    "win32": (["Timer=700"], ()),
}
ESCAPE = {"x11": ("Escape",), "wayland": ("escape",), "win32": ("Escape",)}
CONTINUE = {"x11": ("c",), "wayland": ("down", "return"), "win32": ("c",)}
EXIT = {"x11": ("e",), "wayland": None, "win32": None}  # None: the item clicked
PET_WAIT = {"x11": 10, "win32": 15}
EXIT_WAIT = {"x11": 5, "wayland": 5, "win32": 10}


def lives_on(pet, how):
    assert pet.wait_exit(1) is None, "the program ended after %s: %s" % (how, pet.output()[-300:])
    if pet.backend == "x11":
        assert pet.moving(10), "the pet goes on after %s" % how


def test_menu(pet):
    settings, args = RUNS[pet.backend]
    if pet.backend == "wayland":
        pet.window_beneath()
    pet.new_run("menu", settings)
    pet.start(*args)
    if pet.backend == "wayland":
        pet.cat_at_start(18)
    else:
        pet.read_pet(PET_WAIT[pet.backend])

    px, py = pet.menu_on_cat("Escape")
    if pet.backend == "wayland":
        underlined(pet, px, py)
    pet.keys(*ESCAPE[pet.backend])
    assert pet.menu_closed(), "Escape: the menu stayed up"
    lives_on(pet, "Escape")
    if pet.backend == "wayland":
        click_outside_and_double_click(pet, px, py)

    pet.menu_on_cat("Continue")
    pet.keys(*CONTINUE[pet.backend])
    assert pet.menu_closed(), "Continue: the menu stayed up"
    lives_on(pet, "Continue")
    if pet.backend == "win32":
        dialogs = sum("class=#32770" in line for line in pet.probe_lines("windows"))
        assert dialogs == 0, "dialogs open after Continue: %d" % dialogs
        pet.find_pet()
        assert pet.pet.get("visible") == "1", "pet visible after Continue"

    pet.menu_on_cat("Exit")
    if EXIT[pet.backend]:
        pet.keys(*EXIT[pet.backend])
    else:
        pet.click_menu_item("Exit")
    code = pet.wait_exit(EXIT_WAIT[pet.backend])
    assert code is not None, "Exit did not end the program"
    assert code == 0, "exit status after Exit"
    if pet.backend == "x11":
        assert pet.output() == "", "Exit: unexpected output: %s" % pet.output()[:200]
    if pet.backend == "win32":
        assert pet.stray_files() == [], "files written beside the exe: %s" % pet.stray_files()


def underlined(pet, px, py):
    """Wayland: each item's key underlined, as on X11: a line under the first letter, below
    the text's baseline (12 pixels down a label 15 high, centred in a row of 22; the menu's
    corner a pixel from the click, its text 24 pixels in)."""
    shot = pet.screenshot()
    for label, row in pet.MENU_ROWS.items():
        top = py + 1 + row
        assert pet.picture("line", shot, px + 1 + 25, top + 15, 4, 5)[0] == "yes", \
            "%s: its letter underlined" % label
    shot.unlink()


def click_outside_and_double_click(pet, px, py):
    """Wayland: a click outside closes the menu and reaches no window; a double click on the
    cat opens it too."""
    assert pet.menu_on_cat("a click outside")
    pet.pointer_to(700, 500)
    pet.click("left")
    assert pet.menu_closed(), "a click outside: the menu stayed up"
    assert pet.clicks()[0] == 0, "clicks the window got from a click that closed the menu"
    pet.pointer_to(px, py)
    pet.click("left")
    pet.click("left")
    assert pet.menu_shown(px, py), "no menu after a double click"
    pet.keys("escape")
    assert pet.menu_closed(), "Escape after a double click: the menu stayed up"
