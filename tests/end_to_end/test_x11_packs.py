"""Pet packs in the native X11 program: packs for some cats of one program, and
--check-pack and --export-pack of both Linux programs without a display."""
import filecmp
import os
import re
import shutil
import subprocess

import pytest

from drivers.common import ROOT
from x11_steps import PIP, SILHOUETTE, SPRITES, expect_pictures, run_pet

pytestmark = pytest.mark.backends("x11")


def test_pet_list(pet):
    """Pet names a pack for some cats: in mode 1, where the cats of one art and size share
    their kept pictures and shapes, each cat shows its own cells. The third cat's pack is the
    built-in cat in other colours, of its size and shapes, and made last, so that its
    pictures are the ones kept."""
    data = pet.folder / "pet-list-data"
    pets = data / "moony-paws" / "pets"
    pets.mkdir(parents=True)
    shutil.copytree(PIP, pets / "pip")
    other = pets / "other"
    assert subprocess.run([str(pet.simulator()), "--export-pack", str(other)]).returncode == 0, \
        "the simulator's --export-pack"
    subprocess.run(["convert", str(other / "sheet.png"), "-channel", "RGB", "-negate",
                    "PNG32:%s" % (other / "sheet.png")], check=True)
    run_pet(pet, "pet_list", ["Mode=1", "Cats=3", "Timer=150", "Pet=,pip,other"], "--seed", 10,
            env={"XDG_DATA_HOME": str(data)})
    cats = pet.wait_pets(3)
    assert pet.output() == "", "unexpected message: " + pet.output()[:200]
    sizes = [(c.width, c.height) for c in map(pet.read_window_info, cats[:2])]
    assert sizes[0] == (42, 42), "the built-in cat's window"
    assert sizes[1] == (32, 32), "Pip's window"
    sheets = [(SPRITES, SILHOUETTE), (PIP / "sheet.png", PIP / "sheet.png", "32x32"),
              (other / "sheet.png", other / "sheet.png", "42x42")]
    for k, sheet in enumerate(sheets):
        expect_pictures(pet, cats[k], 4, *sheet, what="cat %d's own cells" % (k + 1))


def test_pack_commands(pet):
    """--check-pack and --export-pack without a display, in both programs: the simulator's
    lines and exit codes; the built-in cat exported is the simulator's and checks clean."""
    folder = pet.folder / "pack-commands"
    folder.mkdir()
    broken = folder / "broken"
    shutil.copytree(PIP, broken)
    ini = broken / "pet.ini"
    text = re.sub(r"(?m)^Cell Width=32", "Cell Width=3x", ini.read_text())
    ini.write_text(re.sub(r"(?m)^Cells=16", "Cells=17", text))
    simulator = str(pet.simulator())
    assert subprocess.run([simulator, "--export-pack", str(folder / "sim-cat")]).returncode == 0, \
        "the simulator's --export-pack"
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)

    def run(program, *args, errors=True):
        result = subprocess.run([str(program), *map(str, args)], env=env, cwd=ROOT, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT if errors else subprocess.DEVNULL, text=True)
        return result.returncode, result.stdout.rstrip("\n")
    programs = [p for p in (pet.program, pet.build / "moony-paws-wayland") if os.access(p, os.X_OK)]
    for program in programs:
        name = program.name
        assert run(program, "--check-pack", "pets/pip") == (0, ""), "%s --check-pack pets/pip" % name
        code, out = run(program, "--check-pack", broken, errors=False)
        assert code == 1, "%s --check-pack of a broken pack" % name
        assert any(line.startswith("pet.ini:6: error: Cell Width") for line in out.splitlines()), \
            "%s --check-pack: no FILE:LINE line for the Cell Width: %s" % (name, out)
        assert out == run(simulator, "--check-pack", broken, errors=False)[1], \
            "%s --check-pack: the simulator's lines" % name
        code, out = run(program, "--check-pack", folder / "none", errors=False)
        assert code == 1, "%s --check-pack of a missing folder" % name
        assert out, "%s --check-pack of a missing folder says nothing" % name
        shutil.rmtree(folder / "cat", ignore_errors=True)
        assert run(program, "--export-pack", folder / "cat")[0] == 0, "%s --export-pack" % name
        for file in ("pet.ini", "script.txt", "sheet.png"):
            assert filecmp.cmp(folder / "sim-cat" / file, folder / "cat" / file, shallow=False), \
                "%s --export-pack: %s is not the simulator's" % (name, file)
        assert run(program, "--check-pack", folder / "cat") == (0, ""), "%s --check-pack of the exported cat" % name
        assert run(program, "--export-pack", folder / "no" / "such" / "folder", errors=False)[0] == 1, \
            "%s --export-pack where the folder cannot be made" % name
        assert run(program, "--pack", errors=False)[0] == 2, "%s --pack without a folder" % name
