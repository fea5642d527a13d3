"""Pet packs in the Windows program: --check-pack answers in a box with exit code 0 or 1;
--export-pack writes the same pack as the simulator; a link inside a pack is refused."""
import filecmp
import os
import shutil
import subprocess

import pytest

from drivers.common import ROOT
from drivers.win32 import PET_TITLE, Checks

pytestmark = pytest.mark.backends("win32")

PIP = ROOT / "pets" / "pip"


def check_box(pet, check, *args):
    """Runs the exe with args, reads its box and answers it: (the box, the exit code), None
    when no box came."""
    pet.start(*args)
    box = pet.read_box(15)
    if not box:
        check.fail("%s: no box" % " ".join(args))
        pet.stop()
        return None
    check.true(pet.answer_box(), "%s: the box stayed" % " ".join(args))
    return box, pet.wait_exit(10)


def test_check_pack_exit_codes(pet):
    with Checks() as check:
        run = pet.new_run("check_pack")
        shutil.copytree(PIP, run / "pets" / "pip")
        answer = check_box(pet, check, "--check-pack", "pets\\pip")
        assert answer
        box, code = answer
        check.eq(0, code, "--check-pack of pip: exit code")
        if 'The pet pack "pets\\pip" would run' not in box.statics:
            check.fail("--check-pack of pip: box text '%s'" % box.statics)

        # A pack with its script missing and a line of pet.ini wrong: both named, exit code 1.
        (run / "broken").mkdir()
        ini = "".join("Cell Width=7\n" if line.startswith("Cell Width=") else line
                      for line in (PIP / "pet.ini").read_text().splitlines(True))
        (run / "broken" / "pet.ini").write_text(ini)
        shutil.copy(PIP / "sheet.png", run / "broken")
        answer = check_box(pet, check, "--check-pack", "broken")
        assert answer
        box, code = answer
        check.eq(1, code, "--check-pack of a broken pack: exit code")
        if "script.txt: error: missing" not in box.statics:
            check.fail("--check-pack of a broken pack: no line on script.txt in '%s'" % box.statics)
        at = box.statics.find("pet.ini:")
        if at < 0 or "Cell Width" not in box.statics[at:]:
            check.fail("--check-pack of a broken pack: no line on Cell Width in '%s'" % box.statics)
        if 'The pet pack "broken" cannot run.' not in box.statics:
            check.fail("--check-pack of a broken pack: box text '%s'" % box.statics)

        answer = check_box(pet, check, "--check-pack", "nowhere")
        assert answer
        check.eq(1, answer[1], "--check-pack of no folder: exit code")
        check.eq([], pet.search(PET_TITLE), "--check-pack: windows left")
        check.eq("", pet.fault_in_log(), "check-pack: Wine reported a fault")


def test_export_pack_matches_the_simulators(pet):
    """The exe's export, from its own bitmaps, is byte for byte the simulator's; it checks clean."""
    assert pet.simulator().exists(), "%s is missing: build the native preset first" % pet.simulator()
    with Checks() as check:
        run = pet.new_run("export_pack")
        if subprocess.run([str(pet.simulator()), "--export-pack", str(run / "sim-cat")]).returncode != 0:
            check.fail("the simulator's export")
        pet.start("--export-pack", "exe-cat")
        check.eq(0, pet.wait_exit(20), "--export-pack: exit code")
        for name in ("pet.ini", "script.txt", "sheet.png"):
            same = (run / "exe-cat" / name).exists() and \
                filecmp.cmp(run / "sim-cat" / name, run / "exe-cat" / name, shallow=False)
            check.true(same, "--export-pack: %s differs from the simulator's" % name)
        answer = check_box(pet, check, "--check-pack", "exe-cat")
        assert answer
        check.eq(0, answer[1], "--check-pack of the exported cat: exit code")

        # A folder that cannot be made: a box, exit code 1.
        (run / "a-file").write_bytes(b"")
        answer = check_box(pet, check, "--export-pack", "a-file\\cat")
        assert answer
        check.eq(1, answer[1], "--export-pack into a file: exit code")
        if "cannot" not in answer[0].statics:
            check.fail("--export-pack into a file: box text '%s'" % answer[0].statics)
        check.eq("", pet.fault_in_log(), "export-pack: Wine reported a fault")


def test_pack_link_refused(pet):
    """A pack whose sheet is a link to a file elsewhere: the sheet is refused, not read."""
    run = pet.new_run("pack_link")
    (run / "linked").mkdir()
    (run / "elsewhere").mkdir()
    shutil.copy(PIP / "pet.ini", run / "linked")
    shutil.copy(PIP / "script.txt", run / "linked")
    shutil.copy(PIP / "sheet.png", run / "elsewhere")
    # A link as Windows makes one (a reparse point); a link made on the Linux side would be
    # followed by Wine without a trace. Wine 8 answers the call but makes none: no case then.
    pet.probe("make-link", "linked\\sheet.png", "..\\elsewhere\\sheet.png", cwd=run)
    if not os.path.lexists(run / "linked" / "sheet.png"):
        pytest.skip("this Wine makes no symbolic links (CreateSymbolicLink made none)")
    with Checks() as check:
        answer = check_box(pet, check, "--check-pack", "linked")
        assert answer
        check.eq(1, answer[1], "--check-pack with a linked sheet: exit code")
        if "sheet.png: error: a link" not in answer[0].statics:
            check.fail("--check-pack with a linked sheet: box text '%s'" % answer[0].statics)
