"""Settings files a user can get wrong by hand, on the backends that read one beside the
program's own dialogs (X11, Win32): whatever the file holds, the program shows the box
meant for it (if any), answered as a user does, and then the cat, and runs on. A value the
program reports comes in a box before the cat, as on Windows. Each backend keeps its own
table of files; each run ends by Exit with code 0, with nothing unexpected on the output (under
Wine no fault in its log), nothing written beside the program and the file left as it was."""
import random

import pytest

pytestmark = pytest.mark.backends("x11", "win32")

# Margins that leave the cat exactly one place, at (PINNED_X, PINNED_Y) on the 1024x768
# screen; one more pixel of margin leaves it none.
PINNED_X, PINNED_Y = 500, (768 - 42) // 2
PINNED_RIGHT, PINNED_BOTTOM = 1024 - 42 - PINNED_X, 768 - 42 - PINNED_Y


def junk():
    """A fixed kilobyte of noise with a few line ends and NULs in it."""
    r = random.Random(7)
    return bytes(r.choice(b"\0\n=[]Mode\xff\x80abc012") if i % 7 == 0 else r.randrange(256) for i in range(1024))


# name, the file's bytes, the box's words ("" for none), steps after the start (STEPS)
BAD_SETTINGS = {
    "x11": [
        ("huge margins", b"[Setup]\nTop Margin=2147483647\nBottom Margin=2147483647\n", "Invalid Margin Values !", []),
        ("negative margin", b"[Setup]\nLeft Margin=-5\n", "Invalid Margin Values !", []),
        ("margins wider than the screen", b"[Setup]\nLeft Margin=600\nRight Margin=600\n",
         "Invalid Margin Values !", []),
        ("timer 0", b"[Setup]\nTimer=0\n", "", []),
        ("text values", b"[Setup]\nMode=cat\nTimer=fast\nTop Margin=x\n", "", []),
        ("no section", b"Mode=2\nTimer=10\n", "", []),
        ("escapes as text", b"\\x00\\xff\\xfe[[[===\\n\\x01", "", []),
        ("binary", b"\x00\xff\xfe[[[===\n\x01", "", []),
        ("line without end", b"[Setup]\nMode=2", "", []),
    ],
    "win32": [
        ("garbage", b"[Setup]\nMode=banana\nTop Margin=12abc\nTimer=fast\nnot a line of an ini file\n[[[\n=\n",
         "", ["pace"]),
        ("huge_numbers", b"[Setup]\nMode=2000000000\nTop Margin=2000000000\nBottom Margin=2000000000\n"
         b"Left Margin=2000000000\nRight Margin=2000000000\nTimer=2000000000\n", "Invalid Margin Values !",
         ["about"]),
        ("negative_margin", b"[Setup]\nTop Margin=-5\nLeft Margin=20\n", "Invalid Margin Values !", []),
        ("no_room", b"[Setup]\nLeft Margin=%d\nRight Margin=%d\n" % (PINNED_X, PINNED_RIGHT + 1),
         "Invalid Margin Values !", []),
        ("exactly_no_room", b"[Setup]\nLeft Margin=%d\nRight Margin=%d\nTop Margin=%d\nBottom Margin=%d\n"
         % (PINNED_X, PINNED_RIGHT, PINNED_Y, PINNED_BOTTOM), "", ["pinned"]),
        ("mode_7", b"[Setup]\nMode=7\nTimer=50\n", "", []),
        ("timer_0", b"[Setup]\nTimer=0\n", "", ["about", "pace"]),
        ("timer_100000", b"[Setup]\nTimer=100000\n", "", []),
        ("timer_negative", b"[Setup]\nTimer=-1\n", "", ["about"]),
        ("empty_file", b"", "", []),
        ("binary_junk", junk(), "", []),
    ],
}
PET_WAIT = {"x11": 10, "win32": 15}
ABOUT_TITLE = "About Moony Paws"


def test_bad_settings(pet):
    """Each file: its box (if any) answered with Enter, then the cat at the cell's size and
    no other box; the table's steps; Exit from the menu with code 0, nothing unexpected
    written on the output (under Wine: no fault in its log), no files beside the program,
    the settings file as it was."""
    for what, before, words, steps in BAD_SETTINGS[pet.backend]:
        pet.new_run("bad_settings-" + what.replace(" ", "_"))
        pet.settings_path().parent.mkdir(parents=True, exist_ok=True)
        pet.settings_path().write_bytes(before)
        pet.start()
        box = None
        if words:
            box = pet.read_box(15)
            assert box, "%s: no message box (exit code %s)" % (what, pet.wait_exit(0))
            assert pet.answer_box(), "%s: the box did not go on Enter" % what
        cat = pet.read_pet(PET_WAIT[pet.backend])
        if box:
            assert pet.box_says(box, words), "%s: the box did not say %r: %s" % (what, words, pet.box_text(box))
        assert (cat.width, cat.height, cat.shown) == (42, 42, True), "%s: pet shown: %s" % (what, cat)
        box = pet.read_box(2)
        assert box is None, "%s: unexpected box: %s" % (what, box and pet.box_text(box))
        assert pet.running(), "%s: running 2 s after start" % what
        for step in steps:
            STEPS[step](pet, what)
        assert pet.open_menu() and pet.choose("e"), "%s: no pop-up menu to exit with" % what
        assert pet.wait_exit(10) == 0, "%s: exit code after Exit" % what
        pet.stop()
        unexpected = pet.unexpected_output(said=(words,) if words else ())
        assert unexpected == "", "%s: unexpected output: %s" % (what, unexpected[:200])
        assert pet.stray_files() == [], "%s: files written beside the program: %s" % (what, pet.stray_files())
        assert pet.settings_path().read_bytes() == before, "%s: the settings file changed" % what


def about_opens(pet, what):
    """The About box opens and closes (its timer derives from the pet's)."""
    about = pet.open_dialog("a", ABOUT_TITLE)
    assert about, "%s: no About box" % what
    pet.click_button(about, pet.ids["IDOK"])
    assert pet.window_gone(ABOUT_TITLE, 5), "%s: OK left the About box open" % what


def pinned(pet, what):
    """Margins that leave exactly one place: the cat stays on it."""
    cat = pet.read_pet()
    assert (cat.x, cat.y) == (PINNED_X, PINNED_Y), "%s: the only place the margins allow: %s" % (what, cat)


def default_pace(pet, what):
    """A Timer the Option dialog would refuse runs the cat at the default 150 ms, never at the
    platform's 10 ms minimum: watched from the X side, the window moves at most 7 times
    within any second (8 allows for a late tick). A cat that happens to sit still passes
    too; the Win32 tests check the interval the run uses."""
    assert pet.find_pet_xid(), "%s: no X window of the pet" % what
    seen = pet.watch_pet(6)
    assert seen.get("gone") == 0, "%s: window gone during the watch (%s)" % (what, seen)
    assert 0 <= seen.get("max_moves_per_second", -1) <= 8, "%s: most moves within a second (%s)" % (what, seen)


STEPS = {"about": about_opens, "pace": default_pace, "pinned": pinned}
