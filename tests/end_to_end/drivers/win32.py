"""The Windows program's driver: the real moony-paws.exe under Wine on a private Xvfb a case,
a run folder per start holding a copy of the exe beside its settings file, the Win32 probe
(e2e-probe.exe) for what X cannot tell, pointer and keys through xdotool, screen shots,
the pop-up menu and the message boxes.

One Wine prefix serves every case: making one costs many seconds, so it is made once (under
the build folder, or MOONY_E2E_WINE_ROOT) while a lock is held. The cases using it take
turns (the same lock, and LOCK wine in CTest): a prefix has one wineserver, whose one
desktop holds every case's windows and is bound to the X display it started on, and cases
change its registry (the DPI, window management, the Run key). Each case starts the
server on its own display and stops it at the end.

    MOONY_E2E_EXE   the moony-paws.exe to test (default the build's), e.g. one unpacked from
                    a release zip; the probe and the floor program come from the build
    MOONY_E2E_SIM   the native simulator (default build/native/moony-paws-sim of the tree)
"""
import fcntl
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass, field

from drivers.common import (CELL, IDS, ROOT, XEPHYR_LAYOUTS, Driver, Grab, Pet, Program, Window, end_process,
                            wait_until)
from drivers.displays import XServer, answers, free_display_number

HELPERS = ROOT / "tests" / "win32" / "e2e"
PET_TITLE = "Moony Paws"             # the pet window's and every message box's title
OPTION_TITLE = "Moony Paws - Option"
ABOUT_TITLE = "About Moony Paws"
IDOK, IDCANCEL = 1, 2
RT_BITMAP = 2
DESKTOP_COLOUR = "204060"            # the desktop while a case runs (RRGGBB)
RUN_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Run"

def facts(line):
    """The key=value words of a probe line, as a dict of strings."""
    return dict(word.split("=", 1) for word in line.split() if "=" in word)


SEED_TICKS = 200  # at least this many ticks of a seeded walk are compared
PACK_TICKS = 150  # and of a pack's
CATS_TICKS = 100  # and of each of several cats


@dataclass
class Control:
    id: int
    cls: str
    x: int
    y: int
    w: int
    h: int
    checked: bool
    text: str


@dataclass
class Win32Window(Window):
    """A top-level window as the probe reads it: facts (x y w h client_x ...), controls by id
    (every one, in order, in all_children: statics share an id), and texts the static
    controls' texts ("statics" joins them with " | ")."""
    facts: dict = field(default_factory=dict)
    children: dict = field(default_factory=dict)
    all_children: list = field(default_factory=list)

    def __getitem__(self, key):
        return int(self.facts[key])

    @property
    def x(self):
        return self["x"]

    @property
    def y(self):
        return self["y"]

    @property
    def width(self):
        return self["w"]

    @property
    def height(self):
        return self["h"]

    @property
    def statics(self):
        return " | ".join(self.texts)


CHILD = re.compile(r"id=(-?\d+) class=(\S*) x=(-?\d+) y=(-?\d+) w=(\d+) h=(\d+) visible=[01] checked=([01]) text=(.*)$")


class Win32Driver(Driver):
    backend = "win32"
    newline = "\r\n"
    reads_controls = True  # the probe reads a dialog's static texts, fields and check boxes

    def __init__(self, folder, build):
        super().__init__(folder, build)
        exe = os.environ.get("MOONY_E2E_EXE")
        self.exe = self.build / "moony-paws.exe"
        if exe:  # a relative name is taken from where the case runs, else from the tree's root
            self.exe = pathlib.Path(exe).resolve() if os.path.exists(exe) else ROOT / exe
        self.probe_exe = self.build / "e2e-probe.exe"
        self.floor_exe = self.build / "e2e-floor.exe"
        self.display_tool = self.build / "display-tool.exe"
        for tool in (self.exe, self.probe_exe):
            assert tool.exists(), "%s is missing: build the win64 preset first, or check MOONY_E2E_EXE" % tool
        self.program = None       # the program started last
        self.helpers = []         # other processes of the case (a window manager, a tray)
        self.xephyr = None
        self.registry_changed = set()
        self.pet_size = CELL      # the side of the pet window looked for on the X side
        self.pet_xid = None
        self.pet = {}             # the probe's last facts of the pet window
        self.window = None        # the last window read
        self.cat_xids = {}        # the cats' X windows by number (walk_cats_paths)
        self.aimed = None         # the cat the pointer verbs aim at (aim_at_cat), None: the first
        self.shot_xy = None
        self.last_place = None    # settled_under's last look
        self.wine_root = pathlib.Path(os.environ.get("MOONY_E2E_WINE_ROOT") or self.build / "e2e-wine")
        self.wine_root.mkdir(parents=True, exist_ok=True)
        slot = self.take_prefix()
        try:
            self.server = XServer(*self.screen)
            self.display = self.server.name
            self.host_display = self.display
            self.prefix = self.wine_root / ("prefix" if slot == 0 else "prefix-%d" % slot)
            self.wineserver("-k")  # one left by a case that was killed
            self.make_prefix()
            self.wineserver("-p")  # one server kept alive between the programs of the case
            self.set_desktop()
        except BaseException:
            self.close()
            raise

    def take_prefix(self):
        """A prefix of the cases' own for this case, waited for while every one is in use:
        one prefix has one wineserver and one Windows desktop, so two cases never share one.
        MOONY_E2E_WINE_PREFIXES of them (default 2) let that many cases run side by side."""
        count = max(1, int(os.environ.get("MOONY_E2E_WINE_PREFIXES", "2")))
        while True:
            for slot in range(count):
                self.lock = open(self.wine_root / ("prefix-%d.lock" % slot), "w")
                try:
                    fcntl.flock(self.lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
                    return slot
                except BlockingIOError:
                    self.lock.close()
            time.sleep(0.2)

    # ---- Wine and the display

    def env(self, **more):
        env = dict(os.environ, DISPLAY=self.display, WINEPREFIX=str(self.prefix), WINEDEBUG="-all",
                   WINEDLLOVERRIDES="mscoree=;mshtml=", **more)
        env.pop("WAYLAND_DISPLAY", None)
        return env

    def wineserver(self, *args):
        subprocess.run(["wineserver", *args], env=self.env(), stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)

    def wine(self, *args, cwd=None):
        """A Wine program run to its end: (exit code, output with Unix line ends)."""
        result = subprocess.run(["wine", *map(str, args)], env=self.env(), cwd=cwd,
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        return result.returncode, result.stdout.decode(errors="replace").replace("\r", "")

    def reg(self, *args):
        self.wine("reg", *args)

    def make_prefix(self):
        """The prefix, made once: no crash dialog (a crash must fail a case, not hang it), no
        gamepad polling (it costs more than the pet) and no wait for a window manager."""
        if (self.prefix / ".moony-ready").exists():
            return
        shutil.rmtree(self.prefix, ignore_errors=True)
        subprocess.run(["wineboot", "-i"], env=self.env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.wineserver("-w")
        self.reg("add", r"HKCU\Software\Wine\WineDbg", "/v", "ShowCrashDialog", "/t", "REG_DWORD", "/d", "0", "/f")
        self.reg("add", r"HKLM\System\CurrentControlSet\Services\winebus", "/v", "Enable SDL", "/t", "REG_DWORD",
                 "/d", "0", "/f")
        self.reg("add", r"HKCU\Software\Wine\X11 Driver", "/v", "Managed", "/d", "N", "/f")
        self.reg("add", r"HKCU\Software\Wine\X11 Driver", "/v", "Decorated", "/d", "N", "/f")
        self.wineserver("-w")
        (self.prefix / ".moony-ready").touch()

    def close(self):
        super().close()
        for process in self.helpers:
            end_process(process)
        self.helpers = []
        if getattr(self, "server", None) is not None:
            # What a case changed in the prefix is put back for the next one.
            if "dpi" in self.registry_changed:
                self.set_dpi(96)
            if "managed" in self.registry_changed:
                self.set_managed(False)
            if "run" in self.registry_changed:
                self.reg("delete", RUN_KEY, "/v", PET_TITLE, "/f")
            self.wineserver("-k")
            self.wineserver("-w")
            self.desktop_stop(restart=False)
            self.server.stop()
            self.server = None
        if self.lock is not None:
            self.lock.close()
            self.lock = None

    def set_dpi(self, dpi):
        """The prefix's screen DPI (96 is Windows' 100 %, 192 its 200 %), read by each Wine
        program as it starts."""
        self.reg("add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t", "REG_DWORD", "/d", str(dpi), "/f")
        self.registry_changed.add("dpi")

    def set_managed(self, managed):
        """Wine's windows managed by the window manager (its default) or not (as cases run)."""
        self.reg("add", r"HKCU\Software\Wine\X11 Driver", "/v", "Managed", "/d", "Y" if managed else "N", "/f")
        self.registry_changed.add("managed")

    def desktop_start(self, layout):
        """Xephyr inside the case's display with a layout of LAYOUTS or "WxH", and Wine moved
        there: a running wineserver keeps the desktop it has, so it is stopped first."""
        self.wineserver("-k")
        self.wineserver("-w")
        arguments = XEPHYR_LAYOUTS.get(layout) or ["-screen", layout]
        for _ in range(10):
            name = ":%d" % free_display_number()
            process = subprocess.Popen(["Xephyr", name, *arguments, "-nolisten", "tcp", "-noreset"],
                                       env=self.env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            if wait_until(lambda: process.poll() is not None or answers(name), 10) and process.poll() is None:
                self.xephyr = process
                self.display = name
                self.wineserver("-p")
                return True
            if process.poll() is None:
                process.terminate()
            process.wait()
        return False

    def desktop_stop(self, restart=True):
        """Stops the Wine programs on Xephyr, then Xephyr; the case's own display again."""
        if self.xephyr is None:
            return
        self.stop()
        self.wineserver("-k")
        self.wineserver("-w")
        self.xephyr.terminate()
        self.xephyr.wait()
        self.xephyr = None
        self.display = self.host_display
        if restart:
            self.wineserver("-p")

    def run_tool(self, *args):
        """display-tool.exe run to its end: its output."""
        return self.wine(self.display_tool, *args)[1]

    def start_tool(self, log, *args, cwd=None):
        """display-tool.exe in the background, its output straight into the file log."""
        with open(log, "wb") as out:
            process = subprocess.Popen(["wine", str(self.display_tool), *map(str, args)], env=self.env(),
                                       cwd=cwd, stdout=out, stderr=subprocess.DEVNULL)
        self.helpers.append(process)
        return process

    def start_helper(self, command, log=None, **popen):
        """Another program of the case on its display (a window manager, a window of another
        program, a test tray), stopped at the case's end."""
        out = open(log, "wb") if log else subprocess.DEVNULL
        process = subprocess.Popen(list(map(str, command)), env=self.env(), stdout=out,
                                   stderr=subprocess.STDOUT, **popen)
        if log:
            out.close()
        self.helpers.append(process)
        return process

    def start_window_manager(self):
        """openbox on the case's display; True once it manages the screen."""
        self.start_helper(["openbox"], self.folder / "openbox.log")

        def managing():
            out = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env(),
                                 capture_output=True, text=True).stdout
            return "window id" in out
        return bool(wait_until(managing, 10))

    def stop_helper(self, process):
        if process.poll() is None:
            process.terminate()
            process.wait()
        if process in self.helpers:
            self.helpers.remove(process)

    def simulator(self):
        return pathlib.Path(os.environ.get("MOONY_E2E_SIM") or ROOT / "build" / "native" / "moony-paws-sim")

    # ---- runs: the settings file lives beside the exe, so each run has a folder

    def prepare_run(self, run):
        shutil.copyfile(self.exe, run / "moony-paws.exe")

    def use_run_folder(self, folder):
        """folder with a fresh copy of the exe, keeping what else it holds."""
        self.run = pathlib.Path(folder)
        self.run.mkdir(parents=True, exist_ok=True)
        self.prepare_run(self.run)
        return self.run

    def settings_path(self):
        return self.run / self.settings_name

    def log_path(self):
        return self.run.parent / (self.run.name + ".log")

    def stray_files(self):
        """Files in the run folder besides the exe and the settings file (a case expects none)."""
        return sorted(set(os.listdir(self.run)) - {"moony-paws.exe", self.settings_name})

    def fault_in_log(self):
        """Wine's report of a fault of the program in its output, "" when none."""
        for line in self.log_path().read_text(errors="replace").splitlines():
            if "unhandled" in line.lower() or "page fault" in line.lower():
                return line
        return ""

    def windows_path(self, path):
        return subprocess.run(["winepath", "-w", str(path)], env=self.env(), capture_output=True,
                              text=True).stdout.strip()

    # ---- the program

    def start(self, *args):
        program = Program(["wine", "moony-paws.exe", *map(str, args)], self.run, self.env(), log=self.log_path())
        self.programs.append(program)
        self.program = program
        self.pet_xid = None
        return program

    def running(self):
        return self.program.running()

    def wait_exit(self, seconds):
        """The last program's exit code once it ended, or None while it runs after seconds."""
        return self.program.wait_exit(seconds)

    def stop(self):
        super().stop()
        self.programs = []

    # ---- the probe

    def probe(self, *args, cwd=None):
        """The probe's (exit code, output); cwd for the commands that take file names."""
        return self.wine(self.probe_exe, *args, cwd=cwd)

    def read_pet(self, wait=10, seed=None):
        """The pet window as the probe sees it (self.pet holds every fact), waited for; fails
        the case without one (seed is not needed to find it)."""
        pet = self.find_pet(wait)
        assert pet, "no pet window within %g s (exit code %s)" % (wait, self.wait_exit(0))
        return pet

    def find_pet(self, wait=0):
        """The pet window, or None when there is none (after waiting up to wait seconds)."""
        if wait:
            code, out = self.probe("wait-pet", int(wait * 1000))
        else:
            code, out = self.probe("pet")
        self.pet = facts(out.split("\n", 1)[0])
        if code != 0 or self.pet.get("pet", "none") == "none":
            return None
        p = self.pet
        return Pet(int(p["x"]), int(p["y"]), int(p["w"]), int(p["h"]), p.get("visible") == "1")

    def probe_lines(self, *args):
        return self.probe(*args)[1].splitlines()

    def read_window(self, title, wait=0):
        """A visible top-level window by its title (waited for up to wait seconds): a
        Win32Window, or None when it is not there."""
        if not wait:
            code, out = self.probe("window", title)
        else:
            code, out = self.probe("wait-window", title, int(wait * 1000))
        lines = out.splitlines()
        first = facts(lines[0]) if lines else {}
        if code != 0 or first.get("window", "none") == "none":
            self.window = None
            return None
        window = Win32Window(title, [], [], first, {}, [])
        for line in lines[1:]:
            match = CHILD.search(line) if line.startswith("child ") else None
            if not match:
                continue
            control = Control(int(match[1]), match[2], int(match[3]), int(match[4]), int(match[5]),
                               int(match[6]), match[7] == "1", match[8])
            window.children[control.id] = control
            window.all_children.append(control)
            window.controls.append(control.text)
            if control.cls == "Static" and control.text:
                window.texts.append(control.text)
        self.window = window
        return window

    def window_gone(self, title, wait=3):
        return self.probe("wait-gone", title, int(wait * 1000))[0] == 0

    def window_destroyed(self, title, wait=5):
        """No window at all has the title: a dialog closed is hidden first and destroyed a
        moment later, when it lets go of what it made."""
        return self.probe("wait-destroyed", title, int(wait * 1000))[0] == 0

    def press(self, title, control):
        """The probe presses a window's button (no pointer)."""
        self.probe("press", title, control)

    def read_box(self, wait=5):
        """The program's message box (captioned like the pet), waited for; None when none."""
        return self.read_window(PET_TITLE, wait)

    def box_gone(self):
        return self.window_gone(PET_TITLE, 0)

    def answer_box(self, wait=5):
        """Enter with the pointer over the program's message box (keys go to the window under
        it); True when there was a box and it went."""
        box = self.read_box(wait)
        if box is None:
            return False
        self.pointer_to(box["x"] + box["w"] // 2, box["y"] + box["h"] // 2)
        self.keys("Return")
        return bool(wait_until(self.box_gone, 3))

    def gdi_objects(self):
        for line in self.probe_lines("objects"):
            match = re.search(r"gdi_objects=(-?\d+)", line)
            if match:
                return int(match[1])
        return None

    # ---- the screen, the pointer and keys

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *map(str, args)], env=self.env(), capture_output=True,
                              text=True).stdout

    def set_desktop(self, colour=DESKTOP_COLOUR):
        subprocess.run(["xsetroot", "-solid", "#" + colour], env=self.env())

    def set_patterned_desktop(self):
        """A desktop with a fine pattern, so that a stale or misplaced backdrop shows up."""
        subprocess.run(["xsetroot", "-mod", "5", "3", "-fg", "#" + DESKTOP_COLOUR, "-bg", "#c0c8d0"], env=self.env())

    def screenshot(self, path=None):
        path = path or self.folder / "screen.ppm"
        subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:%s" % path], env=self.env(), check=True)
        return path

    def pixels(self, *args):
        """tests/win32/e2e/pixels.py's answer, as a dict of its key=value words."""
        out = subprocess.run([sys.executable, str(HELPERS / "pixels.py"), *map(str, args)],
                             capture_output=True, text=True).stdout
        return facts(out)

    def geometry(self, xid):
        """(x, y, width, height) of an X window, None when it is gone."""
        out = self.xdotool("getwindowgeometry", "--shell", xid)
        values = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
        try:
            return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])
        except (KeyError, ValueError):
            return None

    def search(self, name, visible=False):
        """The X windows named exactly name."""
        extra = ["--onlyvisible"] if visible else []
        return [int(v) for v in self.xdotool("search", *extra, "--name", "^%s$" % re.escape(name)).split()]

    def find_pet_xid(self):
        """The pet's X window (pet-sized and titled like the boxes), found once per start."""
        self.pet_xid = None
        for xid in self.search(PET_TITLE):
            geometry = self.geometry(xid)
            if geometry and geometry[2:] == (self.pet_size, self.pet_size):
                self.pet_xid = xid
                return xid
        return None

    def pet_xy(self):
        """The pet window's place as X has it, None when there is none."""
        if self.pet_xid is None and self.find_pet_xid() is None:
            return None
        geometry = self.geometry(self.pet_xid)
        return geometry[:2] if geometry else None

    def pet_mapped(self):
        out = subprocess.run(["xwininfo", "-id", str(self.pet_xid)], env=self.env(), capture_output=True,
                             text=True).stdout
        return "Map State: IsViewable" in out

    def pointer(self):
        out = self.xdotool("getmouselocation", "--shell")
        values = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
        return int(values["X"]), int(values["Y"])

    def pointer_to(self, x, y):
        """Moves the pointer and waits until X reports it there (xdotool's own --sync waits
        long when the pointer already is at the target)."""
        self.xdotool("mousemove", int(x), int(y))
        wait_until(lambda: self.pointer() == (int(x), int(y)), 1, step=0.02)

    def click(self, button=1):
        self.xdotool("click", button)

    def mousedown(self, button=1):
        self.xdotool("mousedown", button)

    def mouseup(self, button=1):
        self.xdotool("mouseup", button)

    def keys(self, *keys):
        """Keys go to the window under the pointer (no window manager sets a focus)."""
        self.xdotool("key", "--delay", 30, *keys)

    def type_text(self, text):
        self.xdotool("type", "--delay", 30, "--", text)

    # ---- the cat under the pointer

    def pet_shot(self, path):
        """A screen shot taken while the pet window stood still (its X place the same just
        before and after), retried until it did: (x, y, rects) of the pet in it, rects its
        region's "l,t,r,b" strips (self.pet holds the probe's facts). None when there is no
        pet or it never stood still."""
        if self.pet_xy() is None:
            return None
        for _ in range(40):
            before = self.pet_xy()
            self.screenshot(path)
            after = self.pet_xy()
            if before is not None and before == after:
                code, out = self.probe("region")
                if code != 0:
                    return None
                lines = out.splitlines()
                self.pet = facts(lines[0]) if lines else {}
                rects = [tuple(int(v) for v in line[5:].split(",")) for line in lines if line.startswith("rect=")]
                self.shot_xy = after
                return after[0], after[1], rects
        return None

    def cat_point(self, rects):
        """A point on the cat in window coordinates: the middle of the region's longest strip
        (the window's centre when it has no region, or one strip the whole window wide, as in
        mode 0, not its left edge, which a cat stepping right leaves before the press)."""
        best, length = (self.pet_size // 2, self.pet_size // 2), 0
        for left, top, right, bottom in rects:
            if bottom - top > length:
                length, best = bottom - top, ((left + right - 1) // 2, (top + bottom) // 2)
        return best

    def look_at_cat(self, shot):
        """The window's place and a point on the cat in screen coordinates, the place read
        from X just before it is used: the probe's look at the region takes long enough for a
        walking cat to step on. None when there is no still cat."""
        found = self.pet_shot(shot)
        place = found and self.pet_xy()
        if not place:
            return None
        point = self.cat_point(found[2])
        return place, (place[0] + point[0], place[1] + point[1])

    def pet_at(self, x, y):
        pet = self.find_pet()
        return pet is not None and (pet.x, pet.y) == (x, y)

    def grab(self, dx=None, dy=None):
        """Presses the left button on the cat and nudges it twice (3, 2 each): the Grab once
        the held cat follows, the pointer and the corner after the nudges. A press that missed
        is let go and tried again; None when none took. Aimed at one of several cats
        (aim_at_cat), the press goes where no other cat's window is."""
        if self.aimed is not None:
            return self.grab_cat(self.aimed, dx, dy)
        shot = self.folder / "grab.ppm"
        for _ in range(10):
            look = self.look_at_cat(shot)
            if look is None:
                continue
            (start_x, start_y), (grab_x, grab_y) = look
            if dx is not None:
                grab_x, grab_y = start_x + dx, start_y + dy
            self.pointer_to(grab_x, grab_y)
            self.mousedown(1)
            # The cat may step on between the look and the press: held, it keeps its offset
            # to the pointer from wherever the press caught it. So it is held once it stands
            # still under the nudged pointer and follows a second nudge exactly.
            self.pointer_to(grab_x + 3, grab_y + 2)
            self.last_place = None
            caught = wait_until(lambda: self.settled_under(grab_x + 3, grab_y + 2), 2)
            if caught:
                self.pointer_to(grab_x + 6, grab_y + 4)
                if wait_until(lambda: self.pet_at(caught[0] + 3, caught[1] + 2), 2):
                    return Grab(grab_x + 6, grab_y + 4, caught[0] + 3, caught[1] + 2)
            self.mouseup(1)
            time.sleep(0.2)  # a pause between tries, not a wait for anything
        return None

    def settled_under(self, x, y):
        """The pet window's corner when it covers x, y and stood there at the last look too
        (called over and over by wait_until); None otherwise."""
        place = self.pet_xy()
        last, self.last_place = self.last_place, place
        if place is None or place != last:
            return None
        return place if 0 <= x - place[0] < self.pet_size and 0 <= y - place[1] < self.pet_size else None

    def drag(self, *points):
        """The held cat carried: the pointer through each point (x, y)."""
        for x, y in points:
            self.pointer_to(x, y)

    def let_go(self):
        """Lets the held button go."""
        self.release()

    def release(self):
        self.mouseup(1)

    def stays_at(self, x, y, away):
        """The probe finds the window at x, y right after the release; the pointer then goes
        on to away."""
        here = self.aimed_place()
        self.pointer_to(*away)
        return here == (x, y)

    # ---- one of several cats: its X window (walk_cats_paths found them)

    def place_of(self, k):
        geometry = self.geometry(self.cat_xids[k])
        return geometry[:2] if geometry else None

    def aimed_place(self):
        """The corner of the cat aimed at, None when it is not there."""
        if self.aimed is not None:
            return self.place_of(self.aimed)
        cat = self.find_pet()
        return (cat.x, cat.y) if cat else None

    def clear_point(self, k):
        """The middle of cat k's window when it is on no other cat's window (a press there
        reaches cat k), None otherwise."""
        here = self.place_of(k)
        if here is None:
            return None
        x, y = here[0] + 21, here[1] + 21
        for j in self.cat_xids:
            other = self.place_of(j) if j != k else None
            if other and other[0] - 2 <= x < other[0] + 42 + 2 and other[1] - 2 <= y < other[1] + 42 + 2:
                return None
        return x, y

    def grab_cat(self, k, dx=None, dy=None):
        """Presses the left button on cat k, where no other cat's window is, and nudges it:
        the Grab once held (still there a moment later: held, not walking)."""
        for _ in range(20):
            point = wait_until(lambda: self.clear_point(k), 0.1)
            if not point:
                continue
            px, py = point
            if dx is not None:
                corner = self.place_of(k)
                if corner is None:
                    continue
                px, py = corner[0] + dx, corner[1] + dy
            self.pointer_to(px, py)
            self.mousedown(1)
            self.pointer_to(px + 3, py + 2)

            # The cat may have moved between the look and the press: the held one keeps
            # its offset to the pointer, wherever it was; it comes under the nudged pointer.
            def under_pointer():
                now = self.place_of(k)
                return now if now and 0 <= px + 3 - now[0] < 42 and 0 <= py + 2 - now[1] < 42 else None
            now = wait_until(under_pointer, 0.3) or self.place_of(k)
            if now and 0 <= px + 3 - now[0] < 42 and 0 <= py + 2 - now[1] < 42 and \
                    wait_until(lambda: self.place_of(k) == now, 1):
                if not wait_until(lambda: self.place_of(k) != now, 0.4):
                    return Grab(px + 3, py + 2, now[0], now[1])
            self.mouseup(1)
            time.sleep(0.2)  # a pause between tries, not a wait for anything
        return None

    # ---- the pop-up menu

    def menu_rect(self):
        """The program's visible pop-up menu (class #32768): (x, y, w, h), None when none."""
        for line in self.probe_lines("windows"):
            if "class=#32768" in line:
                f = facts(line)
                return int(f["x"]), int(f["y"]), int(f["w"]), int(f["h"])
        return None

    def menu_shown(self):
        return self.menu_rect() is not None

    def menu_gone(self):
        return self.menu_rect() is None

    def open_menu(self):
        """Right clicks on the cat until its pop-up menu shows; the point clicked (the menu's
        top-left corner unless the screen's edge moved it), None when no menu came."""
        return self.open_menu_by(3)

    def open_menu_by(self, *click):
        """As open_menu, with the xdotool click arguments given (a double click, say)."""
        shot = self.folder / "menu.ppm"
        for _ in range(10 if self.aimed is not None else 6):
            if self.aimed is not None:
                point = wait_until(lambda: self.clear_point(self.aimed), 0.1)
            else:
                look = self.look_at_cat(shot)
                point = look and look[1]
            if not point:
                continue
            self.pointer_to(*point)
            self.xdotool("click", *click)
            if wait_until(self.menu_shown, 2):
                return self.pointer()
        return None

    def choose(self, key):
        """Picks a menu item by its underlined letter; True when the menu closed."""
        self.keys(key)
        return bool(wait_until(self.menu_gone, 3))

    def open_dialog(self, key, title):
        """The menu on the cat, KEY chosen, and the window TITLE read; None when it did not come."""
        if not self.open_menu() or not self.choose(key):
            return None
        return self.read_window(title, 5)

    # ---- dialogs and boxes

    def click_control(self, control, window=None):
        """Clicks the centre of a control of window (the window last read by default), as a
        user does."""
        c = (window or self.window).children[control]
        self.pointer_to(c.x + c.w // 2, c.y + c.h // 2)
        self.click(1)

    def set_field(self, window, id, text):
        """Replaces an edit field's text by clicking into it and typing."""
        self.click_control(id, window)
        self.keys("End", "shift+Home", "BackSpace")
        if text != "":
            self.type_text(str(text))

    def keys_over(self, window, *keys):
        """Keys with the pointer over the middle of a window."""
        self.pointer_to(window["x"] + window["w"] // 2, window["y"] + window["h"] // 2)
        self.keys(*keys)

    def drag_window_to(self, title, x, y, steps=8, keep_y=False):
        """Drags a window by its caption until its corner is at x, y (only x when keep_y),
        as a user moves a window; True when it got there."""
        window = self.read_window(title)
        if window is None:
            return False
        grab_x, grab_y = window["x"] + window["w"] // 2, window["y"] + 8
        if keep_y:
            y = window["y"]
        self.pointer_to(grab_x, grab_y)
        self.mousedown(1)
        for step in range(1, steps + 1):
            self.pointer_to(grab_x + (x - window["x"]) * step // steps, grab_y + (y - window["y"]) * step // steps)
        self.mouseup(1)

        def there():
            w = self.read_window(title)
            return w is not None and (w["x"], w["y"]) == (x, y)
        return bool(wait_until(there, 3))

    # ---- watching from the X side

    def xwatch(self, *args):
        """tests/win32/e2e/xwatch.py run to its end on the display: its output."""
        return subprocess.run([sys.executable, str(HELPERS / "xwatch.py"), *map(str, args)], env=self.env(),
                              capture_output=True, text=True).stdout

    def watch_pet(self, seconds):
        """What xwatch.py saw of the pet window in seconds, as a dict of numbers."""
        return {k: int(v) for k, v in facts(self.xwatch(self.pet_xid, seconds)).items()}

    def walk_seed_path(self, seed, timer):
        """X tells the window's places from the program's first one: in order, the
        simulator's (margins 0, as the run's settings have them), over 200 ticks at least."""
        assert self.simulator().exists(), "%s is missing: build the native preset first" % self.simulator()
        expected = distinct_places(self.simulate(seed, 5000, "0,0,0,0"))
        seconds, _ = watch_seconds(expected, SEED_TICKS, timer)
        places, _ = self.trail(seconds, "--seed", seed)
        self.stop()
        assert len(places) >= 2, "the window was seen at %d places in %d s" % (len(places), seconds)
        difference = path_difference(places, expected)
        assert not difference, "the places differ from the simulator's (seed %d), first difference: %s" % (
            seed, difference)
        reached = expected[len(places) - 1][1]
        assert reached >= SEED_TICKS, "ticks compared (%d places): %d" % (len(places), reached)

    def trail(self, seconds, *args, count=0, size=None):
        """Starts the program with args while xwatch.py follows its windows from their first
        place for seconds: the places in order, ("x y" strings; with count, that many
        windows' lists of them) and the watcher's messages."""
        size = size or self.pet_size
        log = tempfile.NamedTemporaryFile("w+", dir=self.folder, suffix=".xwatch", delete=False)
        if count:
            command = ["--trails", count, PET_TITLE, size, size, seconds]
        else:
            command = ["--trail", PET_TITLE, size, size, seconds]
        watcher = subprocess.Popen([sys.executable, str(HELPERS / "xwatch.py"), *map(str, command)],
                                   env=self.env(), stdout=subprocess.PIPE, stderr=log, text=True)
        self.helpers.append(watcher)
        messages = lambda: pathlib.Path(log.name).read_text()
        assert wait_until(lambda: "xwatch: watching" in messages(), 10), \
            "the X watcher did not start: %s" % messages()
        self.start(*args)
        out, _ = watcher.communicate()
        self.helpers.remove(watcher)
        lines = out.splitlines()
        if not count:
            return lines, messages()
        places = [[] for _ in range(count)]
        for line in lines:
            k, x, y = line.split()
            places[int(k)].append("%s %s" % (x, y))
        return places, messages()

    def answer_message(self, wait=15):
        """The box's texts, read before it is answered with Enter."""
        box = self.read_box(wait)
        if not box:
            return None, False
        return box.statics, self.answer_box()

    def held_at(self, x, y, pointer):
        """Whether the pet window (the one aimed at) comes to x, y (within 3 s)."""
        return bool(wait_until(lambda: self.aimed_place() == (x, y), 3))

    def walk_pack_path(self, pack, seed, timer, cell, mirrored=False):
        """The pack copied into the run's pets folder and named by --pack; X tells the places
        of a window of the cell's size from the first one: in order, the simulator's for the
        pack (margins 0), over 150 ticks at least, and Wine reports no fault. The places
        tell nothing of a mirrored picture (mirrored is not looked at)."""
        assert self.simulator().exists(), "%s is missing: build the native preset first" % self.simulator()
        name = pathlib.Path(pack).name
        shutil.copytree(pack, self.run / "pets" / name)
        expected = distinct_places(self.simulate(seed, 5000, "0,0,0,0", ["--pack", pack]))
        seconds, _ = watch_seconds(expected, PACK_TICKS, timer)
        places, _ = self.trail(seconds, "--pack", "pets\\" + name, "--seed", seed, size=cell)
        self.stop()
        what = self.run.name
        assert len(places) >= 2, "%s: a %dx%d window was seen at %d places in %d s" % (
            what, cell, cell, len(places), seconds)
        difference = path_difference(places, expected)
        assert not difference, "%s: the places differ from the simulator's (%s, seed %d), first difference: %s" % (
            what, name, seed, difference)
        reached = expected[len(places) - 1][1]
        assert reached >= PACK_TICKS, "%s: ticks compared (%d places): %d" % (what, len(places), reached)
        assert self.fault_in_log() == "", "%s: Wine reported a fault" % what
        return places

    def walk_cats_paths(self, seed, timer, count):
        """X tells each cat's window's places from its first one: one process behind the
        count windows, and cat k's places in order the simulator's for seed plus k (margins
        0), over 100 ticks at least. The program runs on; the cats' X windows by number."""
        assert self.simulator().exists(), "%s is missing: build the native preset first" % self.simulator()
        expected = [distinct_places(self.simulate(seed + k, 3000, "0,0,0,0")) for k in range(count)]
        seconds = max(watch_seconds(e, CATS_TICKS, timer)[0] for e in expected)
        places, messages = self.trail(seconds, "--seed", seed, count=count)
        xids = {int(k): int(xid, 16)
                for k, xid in re.findall(r"^xwatch: window (\d+) (0x[0-9a-f]+)$", messages, re.M)}
        assert len(xids) == count, "cats: %d of %d pet windows seen: %s" % (
            len(xids), count, messages.strip().splitlines()[-1:])
        # One process: every pet window's process is the program's.
        objects = [line for line in self.probe_lines("objects") if line.startswith("pid=")]
        pids = {line.split()[0] for line in objects}
        assert len(pids) == 1, "cats: processes of the pet windows (%s)" % " ".join(sorted(pids))
        assert len(objects) == count, "cats: pet windows: %d" % len(objects)
        # Each cat's places, in order, are the first ones of its seed's path.
        for k in range(count):
            assert len(places[k]) >= 2, "cats: cat %d was seen at %d places in %d s" % (k, len(places[k]), seconds)
            difference = path_difference(places[k], expected[k])
            assert not difference, "cats: cat %d's places differ from seed %d's, first difference: %s" % (
                k, seed + k, difference)
            reached = expected[k][len(places[k]) - 1][1]
            assert reached >= CATS_TICKS, "cats: ticks of cat %d compared (%d places): %d" % (
                k, len(places[k]), reached)
        self.cat_xids = xids
        return xids


    # ---- the shared cases' verbs (common.Driver says what each does)

    ids = dict(IDS, IDOK=IDOK, IDCANCEL=IDCANCEL)

    def menu_on_cat(self, what="menu"):
        point = self.open_menu()
        assert point, "%s: no pop-up menu after right clicks on the cat" % what
        px, py = point
        mx, my, mw, mh = self.menu_rect()
        # The menu opens with its top-left corner at the pointer, unless the screen edge
        # made the system move it.
        if px + mw <= self.screen[0] and py + mh <= self.screen[1]:
            assert (px, py) == (mx, my), "%s: the menu's top-left corner at the pointer %s: %s" % (
                what, (px, py), (mx, my))
        return px, py

    def menu_closed(self):
        return bool(wait_until(self.menu_gone, 3))

    def click_menu_item(self, label):
        """Only Exit, the last item: at the menu's foot."""
        assert label == "Exit", "the Win32 driver clicks only Exit"
        mx, my, mw, mh = self.menu_rect()
        self.pointer_to(mx + mw // 2, my + mh - 10)
        self.click(1)

    def move_off_cat(self, title):
        """Dragged by its caption, as a user clears the view."""
        window = self.read_window(title)
        cat = self.find_pet()
        if window is None or cat is None:
            return None
        to_x = self.screen[0] - window["w"] - 4 if cat.x < self.screen[0] // 2 else 4
        return self.read_window(title) if self.drag_window_to(title, to_x, window["y"], keep_y=True) else None

    def window_count(self, title):
        return sum(line.endswith("title=" + title) for line in self.probe_lines("windows"))

    def click_button(self, window, id):
        self.click_control(id, window)

    def box_says(self, box, text):
        return box.statics == text

    def box_text(self, box):
        return box.statics

    def close_box(self, box):
        return self.answer_box()

    def dialogs_open(self):
        return sum("class=#32770" in line for line in self.probe_lines("windows"))

    def in_force(self, mode, top, bottom, left, right, timer):
        """The probe finds the window (shaped in mode 2); watched from the X side for 20 s, a
        thousand looks a second, it stays inside the margins, at three places at least, and
        a tick under 60 ms moves it 15 times within some second (a 150 ms tick at most 7)."""
        width, height = self.screen
        assert self.find_pet(15), "no pet window after the restart"
        if mode == 2:
            assert self.pet.get("region") == "complex", "shaped window (mode 2) after the restart"
        min_x, max_x, min_y, max_y = left, width - CELL - right, top, height - CELL - bottom
        assert self.find_pet_xid(), "no X window of the pet"
        seen = self.watch_pet(20)
        assert seen.get("gone") == 0, "window gone during the watch (%s)" % seen
        for key, what in (("min_x", "least x"), ("max_x", "greatest x"), ("min_y", "least y"),
                          ("max_y", "greatest y")):
            low, high = (min_x, max_x) if key.endswith("x") else (min_y, max_y)
            assert low <= seen.get(key, low - 1) <= high, "%s in 20 s: %s not in %d..%d" % (
                what, seen.get(key), low, high)
        assert seen.get("positions", 0) >= 3, "distinct positions in 20 s (%s)" % seen
        if timer < 60:
            assert seen.get("max_moves_per_second", 0) >= 15, "most moves within a second (%s)" % seen
        assert self.running(), "running after 20 s at a %d ms tick" % timer

    def lives_on(self, seconds=10):
        """The probe finds the pet window shown; its steps are not counted: at a 700 ms tick
        a cat may rest longer than seconds."""
        self.find_pet()
        return self.pet.get("visible") == "1"

    def unexpected_output(self, said=()):
        """Wine's log of the run carries Wine's lines, not the program's: the line reporting
        a fault of the program (unhandled exception, page fault), "" when none."""
        return self.fault_in_log()

    def sleeps_while_hidden(self, seconds=10):
        """Not counted: Wine's own threads and its server's calls wake the process, so its
        count says nothing of the program's timers."""
        return True

    def tray_icon_gone(self, wait=5):
        """The test tray saw the docked icon go."""
        return bool(wait_until(self.tray_host.gone, wait))

    def menu_drawn_at_scale(self, scale):
        """Not looked at: Windows (Wine) draws the pop-up menu, not the program."""

    def follows_scale_change(self, seed):
        """Nothing to follow: a Wine program reads the prefix's DPI as it starts."""

    def pack_looks(self, pack, cell):
        """Its walks in each display mode look at the pack's window size and places; the
        probe reads no pictures of a pack."""

    def aim_at_cat(self, k, seed=None):
        """Cat k's X window, as walk_cats_paths found them."""
        assert k in self.cat_xids, "no X window of cat %d" % (k + 1)
        self.aimed = k

    def cat_places(self):
        return [self.place_of(k) for k in sorted(self.cat_xids)]

    def cat_windows(self):
        return self.search(PET_TITLE)

    def forget_login(self):
        self.reg("delete", RUN_KEY, "/v", PET_TITLE, "/f")
        self.registry_changed.add("run")

    def login_command(self):
        _, out = self.wine("reg", "query", RUN_KEY, "/v", PET_TITLE)
        for line in out.splitlines():
            match = re.match(r"^ *Moony Paws *REG_[A-Z_]* *(.*)$", line)
            if match:
                return match[1]
        return None

    def expected_login_command(self):
        """This copy's path, quoted."""
        return '"%s"' % self.windows_path(self.run / "moony-paws.exe")

    def desktop_tools_ready(self):
        """Skips the case where display-tool.exe is not built or Xephyr is not installed."""
        import pytest
        if not self.display_tool.exists():
            pytest.skip("display-tool.exe is not built")
        if not shutil.which("Xephyr"):
            pytest.skip("Xephyr is not installed")

    def under_full_screen(self, seed, hides, cats=1):
        """display-tool's full-screen window for 4 s: X sees the pet's window unmapped within
        a second, not moving while hidden, mapped again where it was once the window closed."""
        assert hides and cats == 1, "under Wine only one cat under Full Screen=1 is looked at"
        self.desktop_tools_ready()
        with Checks() as check:
            self.start(*(() if seed is None else ("--seed", seed)))
            self.read_pet(20)
            assert self.find_pet_xid(), "no pet X window"
            log = self.folder / "pet-full.log"
            popup = self.start_tool(log, "fullscreen", 0, 4)
            text = lambda: log.read_bytes().decode(errors="replace") if log.exists() else ""
            check.true(wait_until(lambda: "fullscreen=" in text(), 15), "the full-screen window did not come")
            check.true(wait_until(lambda: not self.pet_mapped(), 1),
                       "the pet still shows a second after the full-screen window came")
            before = self.pet_xy()
            check.true(not wait_until(lambda: self.pet_xy() != before, 1), "a hidden pet does not move")
            popup.wait()
            check.true(wait_until(self.pet_mapped, 2), "the pet did not come back after the full-screen window closed")
            check.eq(before, self.pet_xy(), "the pet comes back where it was")

    def floor_window(self, x, y):
        """display-tool's plank, 366 by 200, under openbox (the case skipped without them)."""
        walk_ready(self)
        plank = Plank(self, x, y, 366, 200)
        return plank.left, plank.right, plank.top

    def walk_floor_path(self, seed, timer, floor):
        """X tells the window's places from the program's first one: in order, the
        simulator's, until it should have gone 150 ticks, reaching tick 100 at least."""
        _, reached = walk_trail(self, "walk_seeded", seed, timer, ["--floors", floor])
        with Checks() as check:
            check.range(100, 999999, reached, "ticks compared")

    def set_scale(self, scale):
        self.set_dpi(96 * scale)

    def drawn_at_scale(self, seed, scale):
        """The probe tells the window's size and X its place, on the scaled grid; a shot
        taken while it stood still, each sprite pixel a block of one colour in it."""
        assert scale == 2, "only 2 by 2 blocks are looked for"
        with Checks() as check:
            cat = self.find_pet(20)
            if not cat:
                check.fail("no pet at 192 DPI")
                return
            check.eq((84, 84), (cat.width, cat.height), "pet window at 192 DPI")
            check.eq(0, cat.x % 2, "x on the doubled grid")
            self.pet_size = 84
            # At 30 ms a tick a shot may catch the window between two frames' pixels: a shot
            # whose blocks are all whole settles it, a doubling fault spoils every shot.
            found = None
            try:
                for _ in range(3):
                    found = self.pet_shot(self.folder / "dpi192.ppm")
                    if not found:
                        break
                    bad, colours = blocks_of_two(self.folder / "dpi192.ppm", found[0], found[1], 84)
                    if bad == 0 and colours >= 3:
                        break
            finally:
                self.pet_size = CELL  # the next run's window is looked for at its own size
            if found:
                check.true(bad == 0 and colours >= 3, "each sprite pixel a 2x2 block: bad_blocks=%d colours=%d"
                           % (bad, colours))
            else:
                check.fail("no still shot of the pet at 192 DPI")

    def start_under_tray(self, *args):
        """The test XEmbed tray owning the selection, then the program."""
        self.tray_host = TestTrayHost(self)
        assert self.tray_host.ready, "the test tray did not start: %s" % self.tray_host.text()
        return self.start(*args)

    def tray_icon_came(self):
        """Wine docks one icon into the test tray within 10 s."""
        assert wait_until(self.tray_host.docked, 10), \
            "Wine did not dock the icon into the XEmbed tray: %s" % self.tray_host.text().replace("\n", " ")
        docked = len(re.findall(r"^docked", self.tray_host.text(), re.M))
        assert docked == 1, "icons docked: %d" % docked

    def cats_shown(self, shown):
        """X sees the pet's window mapped (or not) within 5 s (read first, up to 15 s)."""
        if self.pet_xid is None:
            self.read_pet(15)
            assert self.find_pet_xid(), "the cat's X window not found"
        return bool(wait_until(lambda: self.pet_mapped() == shown, 5))

    def tray_click(self):
        click_icon(self, self.tray_host.docked(), 1)

    def tray_choose(self, label):
        click_icon(self, self.tray_host.docked(), 3)
        assert wait_until(self.menu_shown, 5), "no menu after a right click on the icon"
        assert self.choose(label[0].lower()), "the tray menu stayed open after %s" % label


def distinct_places(rows):
    """The simulator's rows (tick action frame state x y ...) as "x y" places with their first
    tick, each run of one place collapsed to its first tick."""
    places, last = [], None
    for row in rows:
        place = "%d %d" % (row[4], row[5])
        if place != last:
            places.append((place, row[0]))
            last = place
    return places


class Checks:
    """Checks that go on after one fails, as a user's session goes on: each failed check adds
    a line, and the case fails at the end of the with block naming every one."""

    def __init__(self):
        self.failures = []

    def __enter__(self):
        return self

    def __exit__(self, kind, value, traceback):
        if kind is None and self.failures:
            raise AssertionError("\n".join(self.failures))
        if kind is AssertionError and self.failures:
            raise AssertionError("\n".join(self.failures + [str(value)])) from value
        return False

    def fail(self, what):
        self.failures.append(what)

    def eq(self, expected, actual, what):
        if expected != actual:
            self.fail("%s: expected %r, got %r" % (what, expected, actual))

    def range(self, low, high, actual, what):
        """low <= actual <= high, actual a number."""
        if not isinstance(actual, int) or not low <= actual <= high:
            self.fail("%s: expected %d..%d, got %r" % (what, low, high, actual))

    def true(self, value, what):
        if not value:
            self.fail(what)
        return value


def path_difference(places, expected):
    """The program's places in order against the simulator's first ones ((place, tick) pairs):
    "" when they agree, else the first difference."""
    shown = [place for place, _ in expected[:len(places)]]
    for k, (want, got) in enumerate(zip(shown + [None] * len(places), places)):
        if want != got:
            return "place %d: simulator %s, program %s" % (k + 1, want, got)
    return ""


def watch_seconds(expected, ticks, timer):
    """How long to watch for the program to reach the first place of tick ticks or later, with
    room for a slow timer: (seconds, that tick)."""
    target = next(tick for _, tick in expected if tick >= ticks)
    return (target * timer * 15 // 10 + 999) // 1000 + 4, target


# ---- another program's window as a floor

class Plank:
    """display-tool's plank window: its rectangle as Windows reports it (right inclusive), and
    orders written for it to a file it takes within 50 ms."""

    def __init__(self, pet, x, y, w, h):
        self.pet = pet
        self.log = pet.folder / "plank.log"
        self.orders = pet.folder / "plank-orders"
        self.process = pet.start_tool(self.log, "plank", x, y, w, h, "plank-orders", cwd=pet.folder)
        assert wait_until(lambda: "plank=" in self.text(), 15), "the plank window did not come"
        self.read()

    def text(self):
        return self.log.read_bytes().decode(errors="replace").replace("\r", "") if self.log.exists() else ""

    def read(self):
        rect = re.findall(r"rect=([-0-9,]*)", self.text())[-1]
        self.left, self.top, right, _ = (int(v) for v in rect.split(","))
        self.right = right - 1

    def order(self, check, *words):
        self.orders.write_text(" ".join(map(str, words)) + "\n")
        check.true(wait_until(lambda: not self.orders.exists(), 5), "the plank did not take the order '%s'"
                   % " ".join(map(str, words)))


def walk_ready(pet):
    """Skips the case without display-tool.exe or openbox; openbox started."""
    import pytest
    if not pet.display_tool.exists():
        pytest.skip("display-tool.exe is not built")
    assert pet.simulator().exists(), "%s is missing: build the native preset first" % pet.simulator()
    if not shutil.which("openbox"):
        pytest.skip("openbox is not installed")
    assert pet.start_window_manager(), "openbox did not start"


def walk_trail(pet, name, seed, timer, sim_args=()):
    """The program's places with --seed, watched from X until it should have gone 150 ticks,
    against the simulator's with sim_args; the simulator's places and the tick reached."""
    expected = distinct_places(pet.simulate(seed, 2000, extra=sim_args))
    seconds = (150 * timer * 15 // 10 + 999) // 1000 + 4
    places, _ = pet.trail(seconds, "--seed", seed)
    pet.stop()
    assert len(places) >= 5, "%s: the window was seen at %d places" % (name, len(places))
    difference = path_difference(places, expected)
    assert not difference, "%s: the places differ from the simulator's: %s" % (name, difference)
    return expected, expected[len(places) - 1][1]


# ---- shots

def blocks_of_two(shot, x0, y0, size):
    """Every aligned 2 by 2 block of the window's pixels is one colour: (bad blocks, colours)."""
    data = shot.read_bytes()
    header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+\d+\s", data)  # one blank, then the pixels
    width, pixels = int(header.group(1)), data[header.end():]

    def at(x, y):
        i = (y * width + x) * 3
        return pixels[i:i + 3]
    bad = sum(1 for by in range(y0, y0 + size, 2) for bx in range(x0, x0 + size, 2)
              if len({at(bx, by), at(bx + 1, by), at(bx, by + 1), at(bx + 1, by + 1)}) > 1)
    colours = len({at(x, y) for y in range(y0, y0 + size) for x in range(x0, x0 + size)})
    return bad, colours


# ---- the test tray

class TestTrayHost:
    """The test tray, owning the selection before the program starts."""
    __test__ = False

    def __init__(self, pet):
        self.log = pet.folder / "tray-host.log"
        # Debian's python: the test tray's module needs python3-xlib.
        pet.start_helper([sys.executable, HELPERS / "xembed_tray.py", 300], self.log)
        self.ready = wait_until(lambda: re.search(r"^ready", self.text(), re.M), 10)

    def text(self):
        return self.log.read_text(errors="replace") if self.log.exists() else ""

    def docked(self):
        """The X window of the icon docked last, None when none is."""
        icons = re.findall(r"^docked (\d+)$", self.text(), re.M)
        return int(icons[-1]) if icons else None

    def gone(self):
        icon = self.docked()
        return icon is not None and re.search(r"^gone %d$" % icon, self.text(), re.M)


def click_icon(pet, icon, button):
    pet.xdotool("mousemove", "--window", icon, 12, 12, "click", button)
