"""A folder the program cannot write to, and a damaged program file (settings files a user
can get wrong by hand are test_settings.py's). The program shows the box meant for it (if
any), runs, ends with exit code 0 when told to, never crashes, and writes nothing beside
itself."""
import os
import subprocess

import pytest

from drivers.win32 import IDOK, IDS, OPTION_TITLE, RT_BITMAP, Checks

pytestmark = pytest.mark.backends("win32")


def exit_by_menu(pet, check, what):
    """Exit from the pop-up menu and an exit code of 0."""
    if pet.open_menu() and pet.choose("e"):
        check.eq(0, pet.wait_exit(10), "%s: exit code after Exit" % what)
    else:
        check.fail("%s: no pop-up menu to exit with" % what)


def no_box_within(pet, seconds):
    return pet.read_box(seconds) is None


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
                dialog = pet.open_menu() and pet.choose("o") and pet.read_window(OPTION_TITLE, 5)
                if dialog:
                    pet.set_field(dialog, IDS["IDC_SPEED"], 400)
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
