"""The Wayland program's cats: cats whose surfaces cannot be made left out with one word
(three cats, pet packs and Full Screen are cases every backend shares: test_cats.py,
test_packs.py, test_full_screen.py)."""
import re

import pytest

from drivers.wayland import vm_size_kb

pytestmark = pytest.mark.backends("wayland")


def test_cats_left_out(pet):
    """Cats whose surfaces cannot be made (here: no address space left for their pictures,
    the program held a little above what one cat takes) are left out; those made live on,
    and the program says so once."""
    pet.new_run("one-cat", ["Timer=1000"])
    program = pet.start("--seed", 59)
    start = pet.sim_start(59)
    assert pet.wait_cell_at(*start) != "none", "no size of a program with one cat"
    one_cat = vm_size_kb(program.pid)
    pet.stop()
    assert one_cat > 0, "no size of a program with one cat"
    pet.write_settings(["Timer=1000", "Cats=16"])
    program = pet.start("--seed", 59, prefix=("prlimit", "--as=%d" % ((one_cat + 500) * 1024)))
    assert pet.wait_cell_at(*start) != "none", "no first cat"
    assert program.running(), "the program ended: " + program.output()
    pet.wait_output("cats could be shown")
    output = program.output()
    lines = sum("cats could be shown" in line for line in output.splitlines())
    assert lines == 1, "lines about the cats left out: " + output
    shown = re.findall(r"^moony-paws: Only ([0-9]*) of 16 cats could be shown\.$", output, re.M)
    assert shown and 2 <= int(shown[0]) < 16, "cats shown: %s of 16" % shown


