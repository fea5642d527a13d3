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
# How long each backend's cases wait for the cat, for a window to go, and for the About
# box's film to step (its timer is three halves of the pet's tick: 1.5 s at Timer=1000).
PET_WAIT = {"x11": 10, "win32": 15}
GONE_WAIT = {"x11": 3, "win32": 5}
FILM_WAIT = {"x11": 2.5, "win32": 1.6}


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
    """Exit from the menu, exit code 0."""
    if pet.open_menu():
        pet.choose("e")
    assert pet.wait_exit(10) == 0, "exit code after Exit"


# ---- the About box

def test_about_box(pet):
    run_pet(pet, "about_box")
    about = pet.open_dialog("a", ABOUT_TITLE)
    assert about, "About: no box"
    if pet.reads_controls:
        assert about.statics.startswith("Moony Paws | "), "About box texts: %s" % about.statics
    # Its film strip plays: the box's pixels change while nothing else happens.
    changed = pet.film_plays(about, FILM_WAIT[pet.backend])
    assert changed >= 20, "About box pixels changed in %.1f s: %d" % (FILM_WAIT[pet.backend], changed)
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
    about = pet.open_dialog("a", ABOUT_TITLE)
    assert about, "the About box did not open again"
    pet.keys_over(about, "Escape")
    assert pet.window_gone(ABOUT_TITLE, 5), "Escape left the About box open"
    assert pet.running(), "the program ended after the About box"
    exit_by_menu(pet)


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
# The file after it: the X11 program's whole file, every key, the keys already in the file
# where they were; the Windows program's keys (without a settings file at the start).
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
SAVED_WIN32 = "Mode=2 Top Margin=40 Bottom Margin=30 Left Margin=60 Right Margin=50 Timer=10"
SAVED = {  # backend -> (the keys compared, None: the whole file; what they hold)
    "x11": (None, SAVED_X11),
    "win32": (("Mode", "Top Margin", "Bottom Margin", "Left Margin", "Right Margin", "Timer"), SAVED_WIN32),
}
# What the dialog shows on opening (fields: top, left, bottom, right margin, speed; mode
# buttons 1, 2, 0), where the driver reads controls: at the start and reopened after the
# change.
SHOWN = {"win32": (("0 0 0 0 150", "1 0 0"), ("40 60 30 50 10", "0 1 0"))}
# Started again, the change in force: (mode, top, bottom, left, right margin, tick ms).
IN_FORCE = {"x11": (0, 0, 0, 0, 0, 200), "win32": (2, 40, 30, 60, 50, 10)}
# Under Wine the run starts without a settings file: the dialog shows the defaults.
OPTION_RUNS = dict(RUNS, win32=(None, ()))
FIELDS = ("IDC_TOP_MARGIN", "IDC_LEFT_MARGIN", "IDC_BOTTOM_MARGIN", "IDC_RIGHT_MARGIN", "IDC_SPEED")
MODES = ("IDC_MODE_MEMORY", "IDC_MODE_CPU", "IDC_MODE_NORMAL")  # modes 1, 2, 0


def test_option_dialog(pet):
    """Through the menu: one dialog however often it is asked for, and OK without a change
    writes nothing; bad entries are refused with their box and keep the dialog, the file
    unwritten; a valid change closes it and is saved, and nothing else is written. Reopened,
    the dialog shows the change (where the driver reads its fields) and Escape closes it;
    started again, the change is in force."""
    ids = pet.ids
    run_pet(pet, "option_dialog", OPTION_RUNS)
    started = pet.settings_text()
    dialog = pet.open_dialog("o", OPTION_TITLE)
    assert dialog, "Option: no dialog"
    if pet.reads_controls:
        fields, modes = SHOWN[pet.backend][0]
        assert option_fields(pet, dialog) == fields, "top, left, bottom, right, speed shown"
        assert mode_buttons(pet, dialog) == modes, "mode buttons (1, 2, 0) checked"
    dialog = one_dialog_and_ok_unchanged(pet, started)

    for fields, words, what in REFUSED[pet.backend]:
        for name, value in fields.items():
            pet.set_field(dialog, ids[name], value)
        pet.click_button(dialog, ids["IDOK"])
        box = pet.read_box(5)
        assert box, "%s: no message box" % what
        assert pet.box_says(box, words), "%s: the box did not say %r: %s" % (what, words, pet.box_text(box))
        assert pet.close_box(box), "%s: the message box stayed" % what
        assert pet.read_window(OPTION_TITLE, 3) and pet.window_count(OPTION_TITLE) == 1, \
            "%s: dialogs after the box" % what
        assert pet.settings_text() == started, "%s: the file after it" % what
        dialog = pet.read_window(OPTION_TITLE)

    fields, buttons = ACCEPTED[pet.backend]
    for name, value in fields.items():
        pet.set_field(dialog, ids[name], value)
    for name in buttons:
        pet.click_button(dialog, ids[name])
    pet.click_button(dialog, ids["IDOK"])
    assert gone(pet, OPTION_TITLE), "OK with a new speed left the dialog open"
    keys, want = SAVED[pet.backend]
    if keys is None:
        got = pet.settings_text().rstrip("\n")
    else:
        got = " ".join("%s=%s" % (key, ini_value(pet, key)) for key in keys)
    assert got == want, "the settings file after OK with a new speed: %s" % got
    assert pet.running(), "the program ended"
    assert pet.stray_files() == [], "files written beside the program: %s" % pet.stray_files()
    reopened_and_restarted(pet)


def one_dialog_and_ok_unchanged(pet, started):
    """The Option dialog asked for again while it is open shows once; its OK without a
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
    """The Option dialog's fields as read back: top, left, bottom, right margin, speed."""
    return " ".join(window.children[pet.ids[name]].text for name in FIELDS)


def mode_buttons(pet, window):
    """Its mode buttons (1, 2, 0) checked or not, as read back."""
    return " ".join("1" if window.children[pet.ids[name]].checked else "0" for name in MODES)


def reopened_and_restarted(pet):
    """The running cat keeps its settings; reopened, the dialog shows the new ones (where
    the driver reads them) and Escape closes it; started again, the new margins, speed and
    mode are in force, as far as the driver sees them."""
    dialog = pet.open_dialog("o", OPTION_TITLE)
    assert dialog, "no Option dialog the second time"
    if pet.reads_controls:
        fields, modes = SHOWN[pet.backend][1]
        assert option_fields(pet, dialog) == fields, "fields shown on reopening"
        assert mode_buttons(pet, dialog) == modes, "mode buttons on reopening"
    pet.keys_over(dialog, "Escape")
    assert pet.window_gone(OPTION_TITLE, 3), "Escape left the dialog open"
    exit_by_menu(pet)

    pet.start()
    pet.in_force(*IN_FORCE[pet.backend])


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
        if pet.reads_controls:
            assert dialog.children[box].checked == checked, "box %s a Run value" % ("with" if checked else "without")
        dialog = pet.move_off_cat(OPTION_TITLE)
        assert dialog, "could not move the Option dialog off the cat (%s)" % step
        pet.click_button(dialog, box)
        pet.click_button(dialog, pet.ids["IDOK"])
        assert gone(pet, OPTION_TITLE), "OK after %s the box left the dialog open" % step
        if step == "checking":
            assert pet.login_command() == expected, "the login record after checking: %r, expected %r" % (
                pet.login_command(), expected)
    assert pet.login_command() is None, "the login record after clearing the box: %r" % pet.login_command()
    assert pet.settings_text() == started, "mpaws.ini after both"
    assert pet.running(), "the program ended"
