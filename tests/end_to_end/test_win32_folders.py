"""The program unzipped into folders a user may have: named in other alphabets, or with a
path of 300 characters. Its settings file is read there and the Option dialog saves it
there, and nothing goes to the Windows folder."""
import shutil

import pytest

from drivers.win32 import IDOK, IDS, OPTION_TITLE, Checks

pytestmark = pytest.mark.backends("win32")

EVERY_KEY = ["Mode", "Top Margin", "Bottom Margin", "Left Margin", "Right Margin", "Timer", "Scale", "Work Area",
             "Full Screen", "Walk On Windows", "Cats", "Tray Icon", "Pet", "Hide Key"]


def settings_lines(text):
    """"KEY=VALUE" for every key of the table, in the table's order, as the file holds them
    ("KEY=missing" for one it lacks)."""
    lines = text.splitlines()
    return " ".join(next((line for line in lines if line.startswith(key + "=")), key + "=missing")
                    for key in EVERY_KEY)


def folder_settings_check(pet, check, folder, what):
    """The exe in folder with Scale=2 and a slow tick: the window is 84 by 84, the Option
    dialog's OK with a new speed writes every key into folder's mpaws.ini, beside which
    nothing else appears, and the Windows folder gets no settings file."""
    shutil.rmtree(folder, ignore_errors=True)
    pet.use_run_folder(folder)
    pet.write_settings(["Scale=2", "Timer=700"])
    pet.start()
    cat = pet.find_pet(15)
    if not cat:
        check.fail("%s: no pet window within 15 s" % what)
        return
    check.eq((84, 84), (cat.width, cat.height), "%s: the pet window with Scale=2" % what)
    pet.pet_size = cat.width  # the driver looks for a window of this side
    pet.pet_xid = None
    dialog = pet.open_menu() and pet.choose("o") and pet.read_window(OPTION_TITLE, 5)
    if dialog:
        pet.set_field(dialog, IDS["IDC_SPEED"], 300)
        pet.click_control(IDOK)
        check.true(pet.window_gone(OPTION_TITLE, 5), "%s: the dialog stayed open after OK" % what)
    else:
        check.fail("%s: no Option dialog from the menu" % what)
    check.eq("Mode=1 Top Margin=0 Bottom Margin=0 Left Margin=0 Right Margin=0 Timer=300 Scale=2 Work Area=0 "
             "Full Screen=1 Walk On Windows=0 Cats=1 Tray Icon=1 Pet= Hide Key=Ctrl+Alt+Shift+M",
             settings_lines(pet.settings_text()), "%s: mpaws.ini after OK" % what)
    check.eq([], pet.stray_files(), "%s: files written beside the exe" % what)
    check.true(not (pet.prefix / "drive_c" / "windows" / "mpaws.ini").exists(),
               "%s: a settings file in the Windows folder" % what)
    check.eq("", pet.fault_in_log(), "%s: Wine reported a fault" % what)
    pet.stop()


def test_any_folder(pet):
    """Folders named in other alphabets."""
    with Checks() as check:
        for name in ("Zoë's Cät Ψ", "Ελληνικά", "Кошка на столе", "猫のフォルダ"):
            folder_settings_check(pet, check, pet.folder / name, "folder '%s'" % name)


def test_settings_in_a_long_folder(pet):
    """The folder's Windows path ("Z:" and the Unix path) is 300 characters long: past what
    the profile functions take."""
    folder = str(pet.folder / "long")
    while 2 + len(folder) < 300:
        part = 300 - 2 - len(folder) - 1
        folder += "/" + "f" * (150 if part > 200 else part)
    with Checks() as check:
        check.eq(300, 2 + len(folder), "the folder's length as Windows sees it")
        folder_settings_check(pet, check, pet.folder / folder, "folder of 300 characters")
