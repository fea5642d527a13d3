"""The cat's pop-up menu on every backend: a right click on the cat opens it where it was
clicked, each item's key underlined; Escape closes it, and so does Continue, and the cat
lives on with no dialog open; a click outside closes it too and a double click opens it;
Exit ends the program with status 0, leaving nothing behind. Each backend picks the items
as its users' hands did in its old runner: Continue by letter (X11, Win32) or by the arrows
and Enter (Wayland); Exit by letter (X11) or clicked (Wayland, Win32). Each driver looks its
own way (menu_closed, letters_not_underlined, click_outside_and_double_click): on Wayland a
window beneath the cat shows where the menu was once it closed, and counts the clicks that
reach it."""

# The settings and arguments of each backend's run: a seeded cat that stays put long
# enough on Wayland (its menu is opened at the simulator's first place), a slow tick under
# Wine so that the cat stays where the probe found it.
RUNS = {
    "x11": (["Mode=0", "Timer=100"], ("--seed", 1), 1),
    "wayland": (["Timer=1000"], ("--seed", 18), 18),
    "win32": (["Timer=700"], (), None),
}
CONTINUE = {"x11": ("c",), "wayland": ("Down", "Return"), "win32": ("c",)}
EXIT = {"x11": "e", "wayland": None, "win32": None}  # None: the item clicked
PET_WAIT = {"x11": 10, "wayland": 10, "win32": 15}
EXIT_WAIT = {"x11": 5, "wayland": 5, "win32": 10}


def lives_on(pet, how):
    assert pet.wait_exit(1) is None, "the program ended after %s: %s" % (how, pet.output()[-300:])
    assert pet.lives_on(10), "the pet goes on after %s" % how
    assert pet.dialogs_open() == 0, "dialogs open after %s: %d" % (how, pet.dialogs_open())


def test_menu(pet):
    settings, args, seed = RUNS[pet.backend]
    pet.window_beneath()
    pet.new_run("menu", settings)
    pet.start(*args)
    pet.read_pet(PET_WAIT[pet.backend], seed=seed)

    px, py = pet.menu_on_cat("Escape")
    plain = pet.letters_not_underlined(px, py)
    assert plain == [], "menu items without their letter underlined: %s" % plain
    pet.keys("Escape")
    assert pet.menu_closed(), "Escape: the menu stayed up"
    lives_on(pet, "Escape")
    pet.click_outside_and_double_click(px, py)

    pet.menu_on_cat("Continue")
    pet.keys(*CONTINUE[pet.backend])
    assert pet.menu_closed(), "Continue: the menu stayed up"
    lives_on(pet, "Continue")

    pet.menu_on_cat("Exit")
    if EXIT[pet.backend]:
        pet.keys(EXIT[pet.backend])
    else:
        pet.click_menu_item("Exit")
    code = pet.wait_exit(EXIT_WAIT[pet.backend])
    assert code is not None, "Exit did not end the program"
    assert code == 0, "exit status after Exit"
    assert pet.unexpected_output() == "", "Exit: unexpected output: %s" % pet.unexpected_output()[:200]
    assert pet.stray_files() == [], "files written beside the program: %s" % pet.stray_files()
