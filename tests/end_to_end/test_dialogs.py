"""The Option dialog and the About box on the backends that show them (the native X11
program's toolkit dialogs, the Windows program's under Wine), opened from the pop-up menu
and used with the mouse: one About box however often it is asked for; the Option dialog
refusing bad entries with their box and saving a good change; its Start at login box
recording the program for the desktop and forgetting it again."""
import pytest

from drivers.common import wait_until

pytestmark = pytest.mark.backends("x11", "win32")

OPTION_TITLE = "Moony Paws - Option"
ABOUT_TITLE = "About Moony Paws"

# Each backend's run: a rectangular seeded cat on X11, a slow tick under Wine, so that the
# cat stays where it was found between look and click.
RUNS = {
    "x11": (["Mode=0", "Timer=1000"], ("--seed", 1)),
    "win32": (["Timer=700"], ()),
}
# How long each backend's cases wait for the cat, and for a window to go.
PET_WAIT = {"x11": 10, "win32": 15}
GONE_WAIT = {"x11": 3, "win32": 5}


def run_pet(pet, name, runs=RUNS):
    """A run with the backend's settings (None: no file), the program started with its
    arguments, and its cat read."""
    settings, args = runs[pet.backend]
    pet.new_run(name, settings)
    pet.start(*args)
    return pet.read_pet(PET_WAIT[pet.backend])


def gone(pet, title):
    return pet.window_gone(title, GONE_WAIT[pet.backend])


def exit_by_menu(pet):
    """Win32: Exit from the menu, exit code 0."""
    if pet.open_menu():
        pet.choose("e")
    assert pet.wait_exit(10) == 0, "exit code after Exit"


# ---- the About box

def test_about_box(pet):
    run_pet(pet, "about_box")
    about = pet.open_dialog("a", ABOUT_TITLE)
    assert about, "About: no box"
    if pet.backend == "win32":
        assert about.statics.startswith("Moony Paws | "), "About box texts: %s" % about.statics
        film_strip_plays(pet, about)
    # Choosing About again while it is open opens no second box. The box may open over the
    # cat: first it is carried aside.
    assert pet.move_off_cat(ABOUT_TITLE), "could not move the About box off the cat"
    pet.menu_on_cat("second About")
    pet.keys("a")
    assert pet.menu_closed(), "second About: the menu stayed up"
    assert not wait_until(lambda: pet.window_count(ABOUT_TITLE) != 1, 0.5), \
        "About boxes after choosing it twice: %d" % pet.window_count(ABOUT_TITLE)
    about = pet.read_window(ABOUT_TITLE)
    assert about, "the About box went away"
    pet.click_button(about, pet.ids["IDOK"])
    assert gone(pet, ABOUT_TITLE), "OK left the About box open"
    if pet.backend == "win32":
        about = pet.open_dialog("a", ABOUT_TITLE)
        assert about, "the About box did not open again"
        pet.keys_over(about, "Escape")
        assert pet.window_gone(ABOUT_TITLE, 5), "Escape left the About box open"
    assert pet.running(), "the program ended after the About box"
    if pet.backend == "win32":
        exit_by_menu(pet)


def film_strip_plays(pet, about):
    """Win32: the box's pixels change while nothing else happens (20 at least in 1.6 s)."""
    a = pet.screenshot(pet.folder / "about_a.ppm")
    b = pet.folder / "about_b.ppm"
    counted = {}

    def changed():
        pet.screenshot(b)
        answer = pet.pixels("changed", a, b, about["x"], about["y"], about["w"], about["h"])
        counted["pixels"] = int(answer["changed"])
        return counted["pixels"] >= 20
    assert wait_until(changed, 1.6), "About box pixels changed in 1.6 s: %s" % counted.get("pixels")


# ---- the Option dialog

# Entries the dialog refuses, in turn, each with its box's words: the fields typed, by id.
REFUSED = {
    "x11": [({"IDC_TOP_MARGIN": -5}, "Invalid Margin Values !  Please Re-enter ..", "bad margin")],
    "win32": [({"IDC_TOP_MARGIN": "abc"}, "Invalid Margin Values !  Please Re-enter ..", "margin abc"),
              ({"IDC_TOP_MARGIN": 40, "IDC_LEFT_MARGIN": 990}, "Margin too large !  Please Re-enter ..",
               "left margin 990"),
              ({"IDC_LEFT_MARGIN": 60, "IDC_SPEED": 9}, "Invalid Speed Value !  Please Re-enter ..", "speed 9")],
}
# Then a change it takes: fields typed, then buttons clicked.
ACCEPTED = {
    "x11": ({"IDC_TOP_MARGIN": 0, "IDC_SPEED": 200}, ()),
    "win32": ({"IDC_BOTTOM_MARGIN": 30, "IDC_RIGHT_MARGIN": 50, "IDC_SPEED": 10}, ("IDC_MODE_CPU",)),
}
# The X11 program's file after it: every key, the keys already in the file where they were.
SAVED_X11 = """[Setup]
Mode=0
Timer=200
Top Margin=0
Bottom Margin=0
Left Margin=0
Right Margin=0
Scale=0
Work Area=0
Full Screen=1
Walk On Windows=0
Cats=1
Tray Icon=1
Pet=
Hide Key=Ctrl+Alt+Shift+M"""
# The Windows program's: its keys (without a settings file at the start).
SAVED_WIN32 = "Mode=2 Top Margin=40 Bottom Margin=30 Left Margin=60 Right Margin=50 Timer=10"
# Under Wine the run starts without a settings file: the dialog shows the defaults.
OPTION_RUNS = dict(RUNS, win32=(None, ()))
FIELDS = ("IDC_TOP_MARGIN", "IDC_LEFT_MARGIN", "IDC_BOTTOM_MARGIN", "IDC_RIGHT_MARGIN", "IDC_SPEED")
MODES = ("IDC_MODE_MEMORY", "IDC_MODE_CPU", "IDC_MODE_NORMAL")  # modes 1, 2, 0


def test_option_dialog(pet):
    """Through the menu: bad entries are refused with their box and keep the dialog, the
    file unwritten; a valid change closes it and is saved. X11 also: one dialog however
    often it is asked for, and OK without a change writes nothing. Win32 also: the fields
    shown, without a file and after the change, and the change in force once started again."""
    ids = pet.ids
    run_pet(pet, "option_dialog", OPTION_RUNS)
    started = pet.settings_text()
    dialog = pet.open_dialog("o", OPTION_TITLE)
    assert dialog, "Option: no dialog"
    if pet.backend == "win32":
        assert option_fields(pet, dialog) == "0 0 0 0 150", "top, left, bottom, right, speed shown"
        assert mode_buttons(pet, dialog) == "1 0 0", "mode buttons (1, 2, 0) checked"
    if pet.backend == "x11":
        dialog = one_dialog_and_ok_unchanged(pet, started)

    for fields, words, what in REFUSED[pet.backend]:
        for name, value in fields.items():
            pet.type_into(dialog, ids[name], value)
        pet.click_button(dialog, ids["IDOK"])
        box = pet.read_box(5)
        assert box, "%s: no message box" % what
        assert pet.box_says(box, words), "%s: the box did not say %r: %s" % (
            what, words, getattr(box, "statics", pet.output()[-200:]))
        assert pet.close_box(box), "%s: the message box stayed" % what
        assert pet.read_window(OPTION_TITLE, 3) and pet.window_count(OPTION_TITLE) == 1, \
            "%s: dialogs after the box" % what
        assert pet.settings_text() == started, "%s: the file after it" % what
        dialog = pet.read_window(OPTION_TITLE)

    fields, buttons = ACCEPTED[pet.backend]
    for name, value in fields.items():
        pet.type_into(dialog, ids[name], value)
    for name in buttons:
        pet.click_button(dialog, ids[name])
    pet.click_button(dialog, ids["IDOK"])
    assert gone(pet, OPTION_TITLE), "OK with a new speed left the dialog open"
    if pet.backend == "x11":
        assert pet.settings_text().rstrip("\n") == SAVED_X11, "the file after a new speed"
        assert pet.running(), "the program ended"
    else:
        got = " ".join("%s=%s" % (key, ini_value(pet, key))
                       for key in ("Mode", "Top Margin", "Bottom Margin", "Left Margin", "Right Margin", "Timer"))
        assert got == SAVED_WIN32, "mpaws.ini after OK"
        assert pet.stray_files() == [], "files written beside the exe"
        reopened_and_restarted(pet)


def one_dialog_and_ok_unchanged(pet, started):
    """X11: the Option dialog asked for again while it is open shows once; its OK without a
    change closes it and writes nothing. The dialog opened again, out of the cat's way."""
    # Out of the pet's way, so that the menu can be asked for again.
    pet.move_off_cat(OPTION_TITLE)
    pet.menu_on_cat("second Option")
    pet.keys("o")
    wait_until(lambda: pet.window_count(OPTION_TITLE) > 1, 0.5)
    assert pet.window_count(OPTION_TITLE) == 1, "dialogs after two Options"
    pet.click_button(pet.read_window(OPTION_TITLE), pet.ids["IDOK"])
    assert pet.window_gone(OPTION_TITLE), "OK without a change left the dialog open"
    assert pet.settings_text() == started, "the file after OK without a change"
    assert pet.open_dialog("o", OPTION_TITLE), "Option: no dialog"
    return pet.move_off_cat(OPTION_TITLE)


def ini_value(pet, key):
    """The value of key in the run's settings file, or "missing"."""
    for line in pet.settings_text().splitlines():
        if line.startswith(key + "="):
            return line[len(key) + 1:]
    return "missing"


def option_fields(pet, window):
    """Win32: the Option dialog's fields: top, left, bottom, right margin, speed."""
    return " ".join(window.children[pet.ids[name]].text for name in FIELDS)


def mode_buttons(pet, window):
    """Win32: its mode buttons (1, 2, 0) checked or not."""
    return " ".join("1" if window.children[pet.ids[name]].checked else "0" for name in MODES)


def reopened_and_restarted(pet):
    """Win32: the running cat keeps its settings; reopened, the dialog shows the new ones;
    started again, the new margins, speed and mode are in force."""
    width, height = pet.screen
    dialog = pet.open_dialog("o", OPTION_TITLE)
    assert dialog, "no Option dialog the second time"
    assert option_fields(pet, dialog) == "40 60 30 50 10", "fields shown on reopening"
    assert mode_buttons(pet, dialog) == "0 1 0", "mode buttons on reopening"
    pet.keys_over(dialog, "Escape")
    assert pet.window_gone(OPTION_TITLE, 3), "Escape left the dialog open"
    exit_by_menu(pet)

    pet.start()
    assert pet.find_pet(15), "no pet window after the restart"
    assert pet.pet.get("region") == "complex", "shaped window (mode 2) after the restart"
    min_x, max_x, min_y, max_y = 60, width - 42 - 50, 40, height - 42 - 30
    # Watched from the X side for 20 s, a thousand looks a second.
    assert pet.find_pet_xid(), "no X window of the pet"
    seen = pet.watch_pet(20)
    assert seen.get("gone") == 0, "window gone during the watch (%s)" % seen
    for key, what in (("min_x", "least x"), ("max_x", "greatest x"), ("min_y", "least y"), ("max_y", "greatest y")):
        low, high = (min_x, max_x) if key.endswith("x") else (min_y, max_y)
        assert low <= seen.get(key, low - 1) <= high, "%s in 20 s: %s not in %d..%d" % (what, seen.get(key), low, high)
    assert seen.get("positions", 0) >= 3, "distinct positions in 20 s (%s)" % seen
    # A 150 ms tick moves the window at most 7 times a second.
    assert seen.get("max_moves_per_second", 0) >= 15, "most moves within a second (%s)" % seen
    assert pet.running(), "running after 20 s at a 10 ms tick"


# ---- Start at login

def test_start_at_login(pet):
    """The box shows the desktop's record as the dialog opens (Win32; the X11 program's box
    is not read); checked and OK'd it records the program that runs (the autostart entry's
    Exec on X11, the Run value, its path quoted, under Wine); cleared and OK'd the record
    goes. mpaws.ini is not written."""
    box = pet.ids["IDC_START_AT_LOGIN"]
    pet.forget_login()
    run_pet(pet, "start_at_login")
    started = pet.settings_text()
    expected = pet.expected_login_command()
    for step, checked in (("checking", False), ("clearing", True)):
        dialog = pet.open_dialog("o", OPTION_TITLE)
        assert dialog, "no Option dialog (%s)" % step
        if pet.backend == "win32":
            assert dialog.children[box].checked == checked, "box %s a Run value" % ("with" if checked else "without")
        if pet.backend == "x11":
            dialog = pet.move_off_cat(OPTION_TITLE)
        pet.click_button(dialog, box)
        pet.click_button(dialog, pet.ids["IDOK"])
        assert gone(pet, OPTION_TITLE), "OK after %s the box left the dialog open" % step
        if step == "checking":
            assert pet.login_command() == expected, "the login record after checking: %r, expected %r" % (
                pet.login_command(), expected)
    assert pet.login_command() is None, "the login record after clearing the box: %r" % pet.login_command()
    assert pet.settings_text() == started, "mpaws.ini after both"
    assert pet.running(), "the program ended"
