"""Settings files a user can get wrong by hand, a folder the program cannot write to, and a
damaged program file. Whatever the file holds, the program shows the box meant for it (if
any), runs, ends with exit code 0 when told to, never crashes, and writes nothing beside
itself."""
import os
import random
import subprocess

import pytest

from drivers.win32 import ABOUT_TITLE, IDOK, IDS, OPTION_TITLE, RT_BITMAP, Checks

pytestmark = pytest.mark.backends("win32")

# Margins that leave the cat exactly one place, at (PINNED_X, PINNED_Y) on the 1024x768
# screen; one more pixel of margin leaves it none.
PINNED_X, PINNED_Y = 500, (768 - 42) // 2
PINNED_RIGHT, PINNED_BOTTOM = 1024 - 42 - PINNED_X, 768 - 42 - PINNED_Y

# name, settings file, box text at start-up ("" for none), extra steps
BAD_SETTINGS = [
    ("garbage", "[Setup]\nMode=banana\nTop Margin=12abc\nTimer=fast\nnot a line of an ini file\n[[[\n=\n", "",
     ["pace"]),
    ("huge_numbers", "[Setup]\nMode=2000000000\nTop Margin=2000000000\nBottom Margin=2000000000\n"
     "Left Margin=2000000000\nRight Margin=2000000000\nTimer=2000000000\n", "Invalid Margin Values !", ["about"]),
    ("negative_margin", "[Setup]\nTop Margin=-5\nLeft Margin=20\n", "Invalid Margin Values !", []),
    ("no_room", "[Setup]\nLeft Margin=%d\nRight Margin=%d\n" % (PINNED_X, PINNED_RIGHT + 1),
     "Invalid Margin Values !", []),
    ("exactly_no_room", "[Setup]\nLeft Margin=%d\nRight Margin=%d\nTop Margin=%d\nBottom Margin=%d\n"
     % (PINNED_X, PINNED_RIGHT, PINNED_Y, PINNED_BOTTOM), "", ["pinned"]),
    ("mode_7", "[Setup]\nMode=7\nTimer=50\n", "", []),
    ("timer_0", "[Setup]\nTimer=0\n", "", ["about", "pace"]),
    ("timer_100000", "[Setup]\nTimer=100000\n", "", []),
    ("timer_negative", "[Setup]\nTimer=-1\n", "", ["about"]),
    ("empty_file", "", "", []),
    ("binary_junk", None, "", []),
]


def junk():
    """A fixed kilobyte of noise with a few line ends and NULs in it."""
    r = random.Random(7)
    return bytes(r.choice(b"\0\n=[]Mode\xff\x80abc012") if i % 7 == 0 else r.randrange(256) for i in range(1024))


def default_pace(pet, check, what):
    """A Timer the Option dialog would refuse runs the cat at the default 150 ms, never at the
    platform's 10 ms minimum: watched from the X side, the window moves at most 7 times
    within any second (8 allows for a late tick). A cat that happens to sit still passes
    too; the Win32 tests check the interval the run uses."""
    if not pet.find_pet_xid():
        check.fail("%s: no X window of the pet" % what)
        return
    seen = pet.watch_pet(6)
    check.eq(0, seen.get("gone"), "%s: window gone during the watch (%s)" % (what, seen))
    check.range(0, 8, seen.get("max_moves_per_second"), "%s: most moves within a second (%s)" % (what, seen))


def exit_by_menu(pet, check, what):
    """Exit from the pop-up menu and an exit code of 0."""
    if pet.open_menu() and pet.choose("e"):
        check.eq(0, pet.wait_exit(10), "%s: exit code after Exit" % what)
    else:
        check.fail("%s: no pop-up menu to exit with" % what)


def open_and_close_about(pet, check, what):
    """The About box opens and closes (its timer derives from the pet's)."""
    if pet.open_menu() and pet.choose("a") and pet.read_window(ABOUT_TITLE, 5):
        pet.click_control(IDOK)
        check.true(pet.window_gone(ABOUT_TITLE, 5), "%s: OK left the About box open" % what)
    else:
        check.fail("%s: no About box" % what)


def no_box_within(pet, seconds):
    return pet.read_box(seconds) is None


def test_bad_settings(pet):
    with Checks() as check:
        for name, text, box_text, extra in BAD_SETTINGS:
            pet.new_run("bad_" + name)
            before = junk() if text is None else text.encode()
            pet.settings_path().write_bytes(before)
            pet.start()
            if box_text:
                box = pet.read_box(15)
                if box:
                    check.eq(box_text, box.statics, "%s: box text" % name)
                    check.true(pet.answer_box(), "%s: the box did not go on Enter" % name)
                else:
                    check.fail("%s: no box (exit code %s)" % (name, pet.wait_exit(0)))
                    pet.stop()
                    continue
            if not pet.find_pet(15):
                check.fail("%s: no pet window (exit code %s)" % (name, pet.wait_exit(0)))
                pet.stop()
                continue
            if not no_box_within(pet, 2):
                check.fail("%s: unexpected box: %s" % (name, pet.window.statics))
            check.true(pet.running(), "%s: running 2 s after start" % name)
            for step in extra:
                if step == "about":
                    open_and_close_about(pet, check, name)
                elif step == "pace":
                    default_pace(pet, check, name)
                elif step == "pinned":  # margins that leave exactly one place: the cat stays on it
                    cat = pet.find_pet()
                    check.eq((PINNED_X, PINNED_Y), cat and (cat.x, cat.y),
                             "%s: the only place the margins allow" % name)
            exit_by_menu(pet, check, name)
            pet.stop()
            check.eq("", pet.fault_in_log(), "%s: Wine reported a fault" % name)
            check.eq([], pet.stray_files(), "%s: files written beside the exe" % name)
            check.true(pet.settings_path().read_bytes() == before, "%s: the settings file changed" % name)


def make_read_only(folder):
    """The run folder and its settings file. Root writes past permissions, so for root the two
    are made immutable instead, where the file system can."""
    if os.getuid() == 0:
        return subprocess.run(["chattr", "+i", str(folder / "mpaws.ini"), str(folder)],
                              stderr=subprocess.DEVNULL).returncode == 0
    os.chmod(folder / "mpaws.ini", 0o444)
    os.chmod(folder, 0o555)
    return True


def make_writable(folder):
    if os.getuid() == 0:
        subprocess.run(["chattr", "-i", str(folder), str(folder / "mpaws.ini")], stderr=subprocess.DEVNULL)
    os.chmod(folder, 0o755)
    if (folder / "mpaws.ini").exists():
        os.chmod(folder / "mpaws.ini", 0o644)


def test_read_only_folder(pet):
    """A folder the program may not write to. OK in the Option dialog cannot save: the program
    says so, keeps the dialog open, and nothing else changes."""
    run = pet.new_run("read_only", ["Mode=0", "Timer=300"])
    if not make_read_only(run):
        make_writable(run)
        pytest.skip("this file system cannot make a folder read-only for root (chattr +i)")
    try:
        with Checks() as check:
            pet.start()
            if pet.find_pet(15):
                if not no_box_within(pet, 1):
                    check.fail("unexpected box: %s" % pet.window.statics)
                if pet.open_menu() and pet.choose("o") and pet.read_window(OPTION_TITLE, 5):
                    pet.set_field(IDS["IDC_SPEED"], 400)
                    pet.click_control(IDOK)
                    box = pet.read_box(5)
                    if box:
                        check.eq("Could not save the settings to mpaws.ini. Please check that the folder can be "
                                 "written to.", box.statics, "box after OK")
                        check.true(pet.answer_box(), "the box did not go on Enter")
                    else:
                        check.fail("no box telling that the settings could not be saved")
                    dialog = pet.read_window(OPTION_TITLE, 3)
                    check.true(dialog, "the dialog closed although nothing was saved")
                    if dialog:
                        pet.keys_over(dialog, "Escape")
                    check.true(pet.window_gone(OPTION_TITLE, 3), "Escape left the dialog open")
                else:
                    check.fail("no Option dialog")
                exit_by_menu(pet, check, "read_only")
            else:
                check.fail("no pet window (exit code %s)" % pet.wait_exit(0))
            pet.stop()
            make_writable(run)
            check.eq([], pet.stray_files(), "files written beside the exe")
            check.eq("[Setup]\r\nMode=0\r\nTimer=300\r\n", pet.settings_path().read_bytes().decode(), "settings file")
    finally:
        make_writable(run)


# Failures a user can only meet with a damaged program file: a copy of the exe with one
# resource hidden or cut short, made by the probe with the Win32 tests' own code
# (tests/win32/support/damaged_resource.h). The Win32 tests (test_startup_failures,
# test_about_box) go through every such message with fixture modules; here a few cases
# check the real exe from start to end: the warning box, then exit code 0, no crash, and no
# window shown when start-up failed. The failures of GDI calls themselves cannot be caused
# from outside.
# name, resource type, id, damage, mode, box text, when ("start" or "about")
FAULTS = [
    ("sprite_sheet_short", RT_BITMAP, IDS["IDB_SPRITES"], ["height", "210"], 1,
     "Unexpected error: Data error in bitmap image", "start"),
    ("silhouette_missing_mode_0", RT_BITMAP, IDS["IDB_SILHOUETTE"], ["hide"], 0, "", "start"),
    ("about_film_missing", RT_BITMAP, IDS["IDB_FILM_FRAME"], ["hide"], 0, "Fail to load bitmap image", "about"),
]


def test_damaged_resources(pet):
    with Checks() as check:
        for name, kind, resource, damage, mode, box_text, when in FAULTS:
            run = pet.new_run("fault_" + name, ["Mode=%d" % mode, "Timer=500"])
            code, _ = pet.probe("damage-resource", "moony-paws.exe", "moony-paws.exe", kind, resource, *damage, cwd=run)
            if code != 0:
                check.fail("%s: could not damage the exe" % name)
                continue
            pet.start()
            if when == "about":
                if not pet.find_pet(15):
                    check.fail("%s: no pet window" % name)
                    pet.stop()
                    continue
                if not (pet.open_menu() and pet.choose("a")):
                    check.fail("%s: no menu" % name)
                    pet.stop()
                    continue
            if not box_text:
                if not pet.find_pet(15):
                    check.fail("%s: no pet window (exit code %s)" % (name, pet.wait_exit(0)))
                if pet.read_box(1):
                    check.fail("%s: unexpected box: %s" % (name, pet.window.statics))
                pet.stop()
                continue
            box = pet.read_box(15)
            if not box:
                check.fail("%s: no box (exit code %s)" % (name, pet.wait_exit(0)))
                pet.stop()
                continue
            check.eq(box_text, box.statics, "%s: box text" % name)
            if when == "start":
                pet.find_pet()
                if pet.pet.get("visible") == "1":
                    check.fail("%s: the pet window was shown although start-up failed" % name)
            check.true(pet.answer_box(), "%s: the box did not go on Enter" % name)
            check.eq(0, pet.wait_exit(10), "%s: exit code" % name)
            check.eq("", pet.fault_in_log(), "%s: Wine reported a fault" % name)
            pet.stop()
            check.eq([], pet.stray_files(), "%s: files written beside the exe" % name)
