"""The native X11 program's dialogs beyond test_menu.py's and test_dialogs.py's: the settings
file the Option dialog saves through a link and onto a full disk, the windows' icons, and
the toolkit module missing, damaged or of another build."""
import os
import shutil
import subprocess

import pytest

from drivers.common import ROOT, wait_until
from drivers.x11 import ABOUT_TITLE, IDS, OPTION_TITLE
from x11_steps import open_option, run_pet

pytestmark = pytest.mark.backends("x11")

ICON = ROOT / "resources" / "moony-paws.ico"


def settings(pet):
    """The settings file's text as the shell reads it (its closing newlines dropped)."""
    return pet.settings_text().rstrip("\n")


def expect_exit(pet, what):
    code = pet.wait_exit(5)
    assert code is not None, "%s did not end the program" % what
    assert code == 0, "exit status after %s" % what


# ---- the toolkit module: missing, damaged or of another build

def module_case(pet, build, fault):
    """The program copied into the run's bin/ with the module the fault says beside it, as a
    build folder holds them; the module's path."""
    module = build / "moony-paws-ui.so"
    folder = pet.run / "bin"
    folder.mkdir()
    shutil.copy(pet.program, folder)
    path = folder / "moony-paws-ui.so"
    data = module.read_bytes()
    if fault == "cut":
        path.write_bytes(data[:len(data) // 2])
    elif fault == "cut-end":
        path.write_bytes(data[:-1])
    elif fault == "other-build":
        tag = b"moony-paws-ui "
        at = data.index(tag)
        end = data.index(b"\0", at)
        path.write_bytes(data[:at] + tag + b"0" * (end - at - len(tag)) + data[end:])
    elif fault == "other-table":
        shutil.copy(build / "moony-paws-ui-other-table.so", path)
    return folder / "moony-paws-x11", path


def installed_module():
    arch = subprocess.run(["dpkg-architecture", "-qDEB_HOST_MULTIARCH"], capture_output=True,
                          text=True).stdout.strip() or "x86_64-linux-gnu"
    return "/usr/lib/%s/moony-paws/moony-paws-ui.so" % arch


def test_module_faults(pet):
    """The module cut short (at half its size, and by its last byte), of another build (its
    tag changed), with a table of another version behind a right tag, and missing: the
    program names it on standard error at the first right click, never dies of it, and the
    cat keeps its menu, the program's own: Continue closes it, the pet walks on, Exit ends it
    with 0."""
    skipped = None
    for fault in ("cut", "cut-end", "other-build", "other-table", "missing"):
        pet.new_run("module_faults-" + fault, ["Timer=1000"])
        program, module = module_case(pet, pet.build, fault)
        if fault == "missing":
            module = installed_module()
            if os.path.exists(module):
                skipped = "missing: a module is installed at %s" % module
                continue
        pet.start("--seed", 1, program=program)
        pet.read_pet(10)
        assert pet.open_menu(), "%s: no menu after a right click" % fault
        said = "moony-paws: the menu and dialogs cannot be shown: %s" % module
        assert wait_until(lambda: said in pet.output(), 3), \
            "%s: the module not named on standard error: %s" % (fault, pet.output()[:300])
        assert pet.choose("c"), "%s: Continue left the menu up" % fault
        assert pet.running(), "%s: the program ended after Continue: %s" % (fault, pet.output()[-300:])
        assert pet.moving(10), "%s: the pet walks on after Continue" % fault
        assert pet.open_menu(), "%s: no menu the second time" % fault
        pet.keys("e")
        expect_exit(pet, "%s: Exit" % fault)
        pet.stop()
    if skipped:
        pytest.skip(skipped)


def save_new_speed(pet):
    """The Option dialog opened, out of the way, its speed set to 300 and OK clicked; the
    length of the program's output before the click."""
    open_option(pet)
    dialog = pet.move_off_cat(OPTION_TITLE)
    pet.set_field(dialog, IDS["IDC_SPEED"], 300)
    said = len(pet.output())
    pet.click_control(dialog, IDS["IDOK"])
    return said


def test_option_save_through_link(pet):
    """A settings file kept elsewhere (a dotfiles folder) and linked into the settings folder:
    the dialog's save writes through the link to its target, which keeps its permissions, and
    the link stays a link."""
    run = pet.new_run("option_save_through_link", ["Mode=0", "Timer=1000"])
    path = pet.settings_path()
    with open(path, "a") as f:
        f.write("[Mine]\nkept=1\n")
    (run / "dotfiles").mkdir()
    target = run / "dotfiles" / "mpaws.ini"
    shutil.move(path, target)
    os.chmod(target, 0o600)
    os.symlink("../../dotfiles/mpaws.ini", path)
    pet.start("--seed", 1)
    pet.read_pet(10)
    save_new_speed(pet)
    assert pet.window_gone(OPTION_TITLE), "OK with a new speed left the dialog open"
    assert path.is_symlink(), "the settings file is no longer a link"
    assert os.readlink(path) == "../../dotfiles/mpaws.ini", "the link's target"
    lines = target.read_text().splitlines()
    assert "Timer=300" in lines, "the target lacks the new speed: %s" % " ".join(lines)
    assert "kept=1" in lines, "the target lost its other section"
    assert oct(target.stat().st_mode & 0o777) == oct(0o600), "the target's permissions"
    assert sorted(os.listdir(path.parent)) == ["mpaws.ini"], "files beside the link"
    assert sorted(os.listdir(run / "dotfiles")) == ["mpaws.ini"], "files beside the target"


def test_option_save_full_disk(pet):
    """A full disk: the save cannot write the temporary file, the old file stays as it was,
    and the dialog says so and stays open; with room again the same OK saves. The settings
    folder is a small tmpfs of its own, filled up (mounting one needs root)."""
    if os.geteuid() != 0:
        pytest.skip("mounting a small disk needs root")
    pet.new_run("option_save_full_disk", ["Mode=0", "Timer=1000"])
    path = pet.settings_path()
    with open(path, "a") as f:
        f.write("[Mine]\nkept=1\n")
    kept = path.read_bytes()
    folder = path.parent
    if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k,mode=0755", "moony-full-disk", str(folder)],
                      capture_output=True).returncode != 0:
        pytest.skip("no tmpfs could be mounted here")
    try:
        path.write_bytes(kept)
        try:
            with open(folder / "filler", "wb") as filler:
                while True:
                    filler.write(b"\0" * 4096)
                    filler.flush()
        except OSError:
            pass
        before = settings(pet)
        pet.start("--seed", 1)
        pet.read_pet(10)
        said = save_new_speed(pet)
        box = pet.read_box(5)
        assert box, "full disk: no message box"
        assert "Could not save the settings to mpaws.ini." in pet.output()[said:], \
            "full disk: message %r" % pet.output()[said:][-200:]
        assert pet.click_box_ok(box), "full disk: the message box stayed"
        assert pet.window_count(OPTION_TITLE) == 1, "dialog after the failed save"
        assert settings(pet) == before, "the file after the failed save"
        assert sorted(os.listdir(folder)) == ["filler", "mpaws.ini"], "files after the failed save"
        os.remove(folder / "filler")
        pet.click_control(pet.read_window(OPTION_TITLE), IDS["IDOK"])
        assert pet.window_gone(OPTION_TITLE), "OK with room on the disk left the dialog open"
        lines = path.read_text().splitlines()
        assert "Timer=300" in lines, "the saved file lacks the new speed"
        assert "kept=1" in lines, "the saved file lost its other section"
    finally:
        pet.stop()
        if subprocess.run(["umount", str(folder)], capture_output=True).returncode != 0:
            subprocess.run(["umount", "-l", str(folder)], capture_output=True)


def test_window_icons(pet):
    """The Option dialog, the About box and a message box carry the program's icon, every
    size of resources/moony-paws.ico pixel for pixel."""
    run_pet(pet, "window_icons", ["Mode=0", "Timer=1000"], "--seed", 1)
    expected = "icons 16x16 32x32 48x48"
    dialog = open_option(pet)
    assert pet.probe("icon", dialog.window, ICON) == expected, "the Option dialog's icon"
    dialog = pet.move_off_cat(OPTION_TITLE)
    pet.set_field(dialog, IDS["IDC_TOP_MARGIN"], -5)
    pet.click_control(dialog, IDS["IDOK"])
    box = pet.read_box(5)
    assert box, "no message box for a bad margin"
    assert pet.probe("icon", box.window, ICON) == expected, "the message box's icon"
    assert pet.click_box_ok(box), "the message box stayed"
    pet.click_control(pet.read_window(OPTION_TITLE), IDS["IDCANCEL"])
    assert pet.window_gone(OPTION_TITLE), "Cancel left the dialog open"
    pet.menu_on_cat("About")
    pet.keys("a")
    about = pet.read_window(ABOUT_TITLE, 5)
    assert about, "About: no box"
    assert pet.probe("icon", about.window, ICON) == expected, "the About box's icon"
