"""The native X11 program's driver: a private Xvfb a case, the program started with its own
settings folder (XDG_CONFIG_HOME in the run), and what X knows of its windows through
tests/x11/probe.py."""
import os
import subprocess

from drivers.common import CELL, ROOT, Driver, Pet, Program, wait_until
from drivers.displays import XServer

PROBE = ROOT / "tests" / "x11" / "probe.py"


class X11Driver(Driver):
    backend = "x11"

    def __init__(self, folder, build):
        super().__init__(folder, build)
        self.program = self.build / "moony-paws-x11"
        assert self.program.exists(), "%s is missing: build the x11 preset first" % self.program
        self.server = XServer(*self.screen)
        self.display = self.server.name
        self.pet_window = None

    def close(self):
        super().close()
        self.server.stop()

    def env(self, **more):
        env = dict(os.environ, DISPLAY=self.display, **more)
        env.pop("WAYLAND_DISPLAY", None)  # the program would hand over to its Wayland sibling
        return env

    def settings_path(self):
        return self.run / "config" / "moony-paws" / self.settings_name

    def start(self, *args):
        (self.run / "config" / "moony-paws").mkdir(parents=True, exist_ok=True)
        program = Program([str(self.program), *map(str, args)], self.run,
                          self.env(XDG_CONFIG_HOME=str(self.run / "config")))
        self.programs.append(program)
        self.pet_window = None
        return program

    def probe(self, *args):
        """tests/x11/probe.py's answer on this display, as text."""
        result = subprocess.run(["/usr/bin/python3", str(PROBE), *map(str, args)], env=self.env(),
                                capture_output=True, text=True)
        return result.stdout.strip()

    def read_pet(self, wait=10):
        if self.pet_window is None:
            found = wait_until(lambda: self.probe("find"), wait, "the cat's window")
            self.pet_window = int(found.split()[0])
        fields = [int(v) for v in self.probe("info", self.pet_window).split()]
        return Pet(fields[0], fields[1], fields[2], fields[3], bool(fields[5]))

    def cell(self):
        return CELL
