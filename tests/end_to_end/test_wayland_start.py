"""How the Wayland program is started: the X11 program hands over to it under Wayland, and
--backend names one with a clear word when it cannot be had; started with standard input
closed it lives on."""
import shutil
import subprocess

import pytest

pytestmark = pytest.mark.backends("wayland")


def run_entry(pet, program, *args, **env):
    """A short run of a program to its end: (exit code, what it wrote, as $(...) gives it)."""
    result = subprocess.run([str(program), *args], env=pet.env(XDG_CONFIG_HOME=str(pet.run / "config"), **env),
                            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                            text=True, timeout=30)
    return result.returncode, result.stdout.rstrip("\n")


def test_backend_choice(pet):
    """The one program chooses: started under Wayland the X11 program hands over to the
    Wayland one; --backend names one, with a clear word when it cannot be had."""
    run = pet.new_run("choice")
    pet.start("--seed", 18, program=pet.entry)
    pet.at_start(18, "pet from the X11 program on Wayland")
    pet.stop()
    code, out = run_entry(pet, pet.entry, "--backend", "wayland", WAYLAND_DISPLAY="")
    assert code == 1, "--backend wayland without Wayland: " + out
    assert out == "moony-paws-x11: --backend wayland: WAYLAND_DISPLAY is not set", "its message: " + out
    code, out = run_entry(pet, pet.entry, "--backend", "x11", DISPLAY="")
    assert code == 1, "--backend x11 without X: " + out
    code, out = run_entry(pet, pet.entry, "--backend", "mir")
    assert code == 2, "--backend mir: " + out
    assert "needs x11 or wayland, not 'mir'" in out, "--backend mir: " + out
    # WAYLAND_DISPLAY set but empty names no compositor: X11, the Wayland program not tried
    # (here a stand-in beside a copy of the X11 one, which tells when it is started).
    (run / "bin").mkdir()
    shutil.copy2(pet.entry, run / "bin" / "moony-paws-x11")
    stand_in = run / "bin" / "moony-paws-wayland"
    stand_in.write_text('#!/bin/sh\necho started > "%s"\n' % (run / "wayland-started"))
    stand_in.chmod(0o755)
    code, out = run_entry(pet, run / "bin" / "moony-paws-x11", WAYLAND_DISPLAY="", DISPLAY="")
    assert out == "moony-paws-x11: cannot open the X display", "WAYLAND_DISPLAY empty, without X: " + out
    assert not (run / "wayland-started").exists(), "WAYLAND_DISPLAY empty: the Wayland program was started"


def test_started_without_standard_input(pet):
    """Started with standard input closed, the program's first file (its connection) is fd
    0, which none of its own closings may take for a file never opened."""
    pet.new_run("no-stdin")
    program = pet.start("--seed", 18, stdin=None)
    pet.at_start(18)
    code = program.wait_exit(1)
    assert code is None, "the program ended with status %s (%s)" % (code, program.output())
