"""A seed on the command line: a bad seed is refused with a box (the seeded paths are
cases every backend shares, in test_seed_path.py, as are several cats of one program, in
test_cats.py)."""
import pytest

from drivers.win32 import Checks

pytestmark = pytest.mark.backends("win32")


def test_bad_seed_refused(pet):
    with Checks() as check:
        for value in ("4294967296", "-3", "", "seven"):
            pet.new_run("bad_seed")
            pet.start("--seed", value)
            box = pet.read_box(15)
            if not box:
                check.fail("--seed '%s': no box" % value)
                continue
            if "'%s' is not a seed." % value not in box.statics:
                check.fail("--seed '%s': box text '%s'" % (value, box.statics))
            if "Usage: moony-paws.exe [--seed N]" not in box.statics:
                check.fail("--seed '%s': no usage in '%s'" % (value, box.statics))
            check.true(pet.answer_box(), "--seed '%s': the box stayed" % value)
            check.eq(2, pet.wait_exit(10), "--seed '%s': exit code" % value)
            check.eq([], pet.stray_files(), "--seed '%s': files written beside the exe" % value)
