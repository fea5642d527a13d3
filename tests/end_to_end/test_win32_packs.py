"""Pet packs in the Windows program: --pack with a seed walks the simulator's path for that
pack in a window of its cell's size; a Pet the program cannot use gets one box and the
built-in cat; --check-pack answers in a box with exit code 0 or 1; --export-pack writes the
same pack as the simulator; a link inside a pack is refused."""
import filecmp
import os
import shutil
import subprocess

import pytest

from drivers.common import ROOT
from drivers.win32 import PET_TITLE, Checks, distinct_places, path_difference, watch_seconds

pytestmark = pytest.mark.backends("win32")

PIP = ROOT / "pets" / "pip"
PACK_TICKS = 150  # at least this many ticks of the program are compared
PIP_SIZE = 32


def pack_run(pet, check, name, seed, timer, settings):
    """The exe with --pack of pets\\pip beside it and --seed, its window's places watched
    from X and compared with the simulator's."""
    run = pet.new_run(name, settings)
    shutil.copytree(PIP, run / "pets" / "pip")
    expected = distinct_places(pet.simulate(seed, 5000, "0,0,0,0", ["--pack", PIP]))
    seconds, _ = watch_seconds(expected, PACK_TICKS, timer)
    places, _ = pet.trail(seconds, "--pack", "pets\\pip", "--seed", seed, size=PIP_SIZE)
    pet.stop()
    if len(places) < 2:
        check.fail("%s: a %dx%d window was seen at %d places in %d s"
                   % (name, PIP_SIZE, PIP_SIZE, len(places), seconds))
        return
    difference = path_difference(places, expected)
    if difference:
        check.fail("%s: the places differ from the simulator's (pip, seed %d), first difference: %s"
                   % (name, seed, difference))
        return
    check.range(PACK_TICKS, 999999, expected[len(places) - 1][1],
                "%s: ticks compared (%d places)" % (name, len(places)))
    check.eq("", pet.fault_in_log(), "%s: Wine reported a fault" % name)


def test_pack_pip(pet):
    assert pet.simulator().exists(), "%s is missing: build the native preset first" % pet.simulator()
    with Checks() as check:
        pack_run(pet, check, "pack_mode_1", 11, 60, ["Timer=60"])
        pack_run(pet, check, "pack_mode_0", 3, 60, ["Mode=0", "Timer=60"])
        pack_run(pet, check, "pack_mode_2", 4294967295, 60, ["Mode=2", "Timer=60"])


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
