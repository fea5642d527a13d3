"""The Wayland program's driver: a headless sway of the case's own (run as nobody, in a
runtime folder of its own, one 1024x768 output and Xwayland), the program with its own
settings folder, the hands of tools/wayland/input.cpp (a virtual pointer and keyboard, a
window beneath the cat, a panel) over its pipes, and the screen read back with grim and
tests/wayland/picture.py. The tray's panel is tests/wayland/tray_panel.py on a private bus.

Facts this rests on (sway 1.7 on Debian 12), as scripts/lib/sway-env.sh has them:
- sway refuses to run as root: it runs as nobody, in a runtime folder of mode 700 that
  nobody owns; root can still connect clients to its socket.
- With WLR_BACKENDS=headless the seat has no input device until a client makes a virtual
  one; the pixman renderer needs no GPU.
- Each sway's sockets are in its own runtime folder, and its Xwayland takes a display
  number no other server holds, so cases run side by side.
- X clients of its Xwayland run as sway's user (there is no Xauthority).
- The pixman renderer draws the pointer into the shots; sway hides it 100 ms after its
  last move or button.
"""
import ctypes
import glob
import os
import pathlib
import pwd
import re
import select
import shutil
import signal
import subprocess
import tempfile
import time

from drivers.common import CELL, ROOT, RESOURCES, Driver, Grab, Pet, Program, Window, wait_until

PICTURE = ROOT / "tests" / "wayland" / "picture.py"
TRAY_PANEL = ROOT / "tests" / "wayland" / "tray_panel.py"
PYTHON = "/usr/bin/python3"
SHEET = RESOURCES / "sprites.bmp"
MASK = RESOURCES / "silhouette.bmp"
DESKTOP = "336699"    # the output's background
MENU_FACE = "f0f0f0"  # the pop-up menu's face
OPTION_TITLE = "Moony Paws - Option"
ABOUT_TITLE = "About Moony Paws"
BOX_TITLE = "Moony Paws"   # the toolkit's message boxes, through Xwayland
# The input client's keys, by the names the cases give them (xdotool's).
KEY_NAMES = {"Escape": "escape", "Return": "return", "Up": "up", "Down": "down", "space": "space"}
SWAY_USER = "nobody"
SWAY_GROUP = "nogroup"

SWAY_CONFIG = """xwayland enable
output HEADLESS-1 resolution 1024x768 position 0 0 bg #%s solid_color
default_border none
focus_follows_mouse no
seat * hide_cursor 100
""" % DESKTOP


def end_with_parent():
    """In a child before its program runs: a SIGTERM when the case's process goes, killed
    by a time limit say, so that no sway or cat outlives it."""
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


class Lines:
    """A child's pipes, one command a line and one answer line each, read with a deadline."""

    def __init__(self, process):
        self.process = process
        self.pending = b""

    def read(self, seconds):
        deadline = time.monotonic() + seconds
        while b"\n" not in self.pending:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.process.stdout], [], [], left)[0]:
                return None
            data = os.read(self.process.stdout.fileno(), 4096)
            if not data:
                return None
            self.pending += data
        line, self.pending = self.pending.split(b"\n", 1)
        return line.decode(errors="replace")

    def ask(self, command, seconds=10):
        """The answer to command, or None when none came within seconds."""
        try:
            self.process.stdin.write((command + "\n").encode())
            self.process.stdin.flush()
        except (BrokenPipeError, ValueError):
            return None
        return self.read(seconds)

    def quit(self):
        if self.process.poll() is None:
            try:
                self.process.stdin.write(b"quit\n")
                self.process.stdin.close()
            except (BrokenPipeError, ValueError):
                pass
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


class Sway:
    """A headless sway of its own, started and stopped by its process."""

    def __init__(self):
        self.runtime = tempfile.mkdtemp(prefix="moony-sway.")
        os.chmod(self.runtime, 0o700)
        with open(os.path.join(self.runtime, "config"), "w") as config:
            config.write(SWAY_CONFIG)
        user = pwd.getpwnam(SWAY_USER)
        self.uid, self.gid = user.pw_uid, user.pw_gid
        for path in (self.runtime, os.path.join(self.runtime, "config")):
            os.chown(path, self.uid, self.gid)
        env = {key: value for key, value in os.environ.items()
               if key not in ("SWAYSOCK", "WAYLAND_DISPLAY", "DISPLAY", "DBUS_SESSION_BUS_ADDRESS")}
        env.update(XDG_RUNTIME_DIR=self.runtime, HOME=self.runtime, WLR_BACKENDS="headless",
                   WLR_LIBINPUT_NO_DEVICES="1", WLR_RENDERER="pixman")
        self.log_path = os.path.join(self.runtime, "sway.log")
        with open(self.log_path, "wb") as log:
            self.process = subprocess.Popen(["sway", "-c", os.path.join(self.runtime, "config")],
                                            env=env, stdout=log, stderr=subprocess.STDOUT,
                                            user=self.uid, group=self.gid, extra_groups=[],
                                            start_new_session=True, preexec_fn=end_with_parent)
        self.socket = self.ipc = None
        if not wait_until(self.sockets, 5) or self.process.poll() is not None:
            tail = self.log()[-600:]
            self.stop()
            raise AssertionError("sway did not start: " + tail)

    def sockets(self):
        if self.process.poll() is not None:
            return True
        names = sorted(glob.glob(os.path.join(self.runtime, "wayland-?")))
        ipc = glob.glob(os.path.join(self.runtime, "sway-ipc.*.%d.sock" % self.process.pid))
        if names and ipc:
            self.socket, self.ipc = os.path.basename(names[0]), ipc[0]
            return True
        return False

    def log(self):
        try:
            with open(self.log_path, errors="replace") as log:
                return log.read()
        except OSError:
            return ""

    def msg(self, *args):
        """swaymsg on this sway; its output."""
        result = subprocess.run(["swaymsg", "-s", self.ipc, *map(str, args)], capture_output=True,
                                text=True)
        assert result.returncode == 0, "swaymsg %s: %s%s" % (" ".join(map(str, args)), result.stdout,
                                                             result.stderr)
        return result.stdout

    def x_display(self):
        """The Xwayland display (":N") sway gives the programs it starts; Xwayland itself
        starts with its first client."""
        path = os.path.join(self.runtime, "display")
        if os.path.exists(path):
            os.remove(path)
        self.msg("exec", "echo $DISPLAY > %s" % path)
        wait_until(lambda: os.path.exists(path) and os.path.getsize(path) > 0, 5,
                   "sway's Xwayland display")
        with open(path) as display:
            return display.read().strip()

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, 9)
                self.process.wait()
        shutil.rmtree(self.runtime, ignore_errors=True)


class WaylandProgram(Program):
    """A started program, as Program is, with the Wayland cases' ways of starting: standard
    input closed, or as sway's user (an X client of its Xwayland)."""

    def __init__(self, command, folder, env, stdin=subprocess.DEVNULL, user=None):
        self.out_path = folder / "out.log"
        more = {}
        if stdin is None:
            more["preexec_fn"] = lambda: (end_with_parent(), os.close(0))
        else:
            more.update(stdin=stdin, preexec_fn=end_with_parent)
        if user is not None:
            more.update(user=user[0], group=user[1], extra_groups=[])
        with open(self.out_path, "wb") as out:
            self.process = subprocess.Popen(command, cwd=folder, env=env, stdout=out,
                                            stderr=subprocess.STDOUT, start_new_session=True, **more)

    @property
    def pid(self):
        return self.process.pid


class WaylandDriver(Driver):
    backend = "wayland"
    draws_mode_0 = False    # the program cannot read the screen behind its cat
    reads_tray_menu = True  # the test panel reads the StatusNotifier menu's labels

    def __init__(self, folder, build):
        super().__init__(folder, build)
        self.program = self.build / "moony-paws-wayland"
        self.entry = self.build / "moony-paws-x11"
        self.input_program = self.build / "moony-wayland-input"
        for path in (self.program, self.input_program, self.simulator()):
            assert path.exists(), "%s is missing: build the x11 preset with the Wayland program" % path
        self.art = (SHEET, MASK)
        self.sway = self.hands = self.panel_lines = None
        self.bus = None
        self.shots = 0
        self.menu_at = None
        self.cat = None        # the cat read last (read_pet, aim_at_cat)
        self.cat_point = None  # where the pointer verbs press on it
        self.x_config = None
        self.begin_desktop()

    # ---- the desktop: sway and the hands

    def begin_desktop(self, layout=None):
        """A fresh sway and the input client (MOONY_INPUT_LAYOUT=layout for its keyboard)."""
        self.sway = Sway()
        env = self.env()
        if layout:
            env["MOONY_INPUT_LAYOUT"] = layout
        self.folder.mkdir(parents=True, exist_ok=True)
        self.input_log = open(self.folder / "input.log", "ab")
        process = subprocess.Popen([str(self.input_program)], env=env, stdin=subprocess.PIPE,
                                   stdout=subprocess.PIPE, stderr=self.input_log,
                                   preexec_fn=end_with_parent)
        self.hands = Lines(process)
        ready = self.hands.read(10)
        assert ready == "ready", "the input client did not start: %s" % (
            (self.folder / "input.log").read_text(errors="replace"))
        self.say("move", 1020, 5)  # out of the way; sway hides it 100 ms later

    def end_desktop(self):
        """Stops the programs, the panel, the hands and sway."""
        Driver.close(self)
        self.end_panel()
        if self.hands is not None:
            self.hands.quit()
            self.hands = None
            self.input_log.close()
        if self.sway is not None:
            self.sway.stop()
            self.sway = None

    def restart_desktop(self, layout=None):
        self.end_desktop()
        self.begin_desktop(layout)

    def close(self):
        self.end_desktop()

    def env(self, **more):
        env = {key: value for key, value in os.environ.items()
               if key not in ("DISPLAY", "SWAYSOCK", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS")}
        env.update(XDG_RUNTIME_DIR=self.sway.runtime, WAYLAND_DISPLAY=self.sway.socket)
        if self.bus:
            env["DBUS_SESSION_BUS_ADDRESS"] = self.bus
        env.update(more)
        return env

    def sway_msg(self, *args):
        return self.sway.msg(*args)

    def say(self, *words):
        """One command to the input client; fails the case unless it answers ok."""
        command = " ".join(map(str, words))
        reply = self.hands.ask(command)
        assert reply == "ok", "input client: '%s' answered '%s'" % (command, reply)

    def ask(self, *words):
        """The input client's answer to a command."""
        return self.hands.ask(" ".join(map(str, words)))

    def window_beneath(self, fullscreen=False):
        """A window of the input client's own, beneath the cat (full screen if asked), that
        counts the clicks it gets."""
        if fullscreen:
            self.say("window", "fullscreen")
        else:
            self.say("window")

    def clicks(self):
        """The presses the window beneath got: (count, x, y of the last)."""
        count, x, y = (int(v) for v in self.ask("clicks").split())
        return count, x, y

    def panel_zone(self, height):
        """A panel along the top edge reserving height."""
        self.say("panel", height)

    # ---- runs and the program

    def settings_path(self):
        return (self.x_config or self.run / "config") / "moony-paws" / self.settings_name

    def prepare_run(self, run):
        (run / "config" / "moony-paws").mkdir(parents=True, exist_ok=True)
        self.x_config = None

    def start(self, *args, program=None, env=None, stdin=subprocess.DEVNULL, with_x=False, prefix=()):
        """The program (default the Wayland one) in the run folder with its settings folder;
        env: more variables; stdin None: started with standard input closed; with_x: as sway's
        user with DISPLAY its Xwayland's, where the toolkit's dialogs show; prefix: a command
        the program runs under (prlimit ...)."""
        config = self.run / "config"
        user = None
        more = dict(env or {})
        if with_x:
            # sway's user reaches no folder of pytest's: the settings folder is copied to
            # sway's own, where settings_path then points.
            config = pathlib.Path(self.sway.runtime) / ("config-" + self.run.name)
            if self.x_config != config:
                shutil.rmtree(config, ignore_errors=True)
                shutil.copytree(self.run / "config", config)
            for folder, _, files in os.walk(config):
                os.chown(folder, self.sway.uid, self.sway.gid)
                for name in files:
                    os.chown(os.path.join(folder, name), self.sway.uid, self.sway.gid)
            self.x_config = config
            # Nor, wherever the tree was cloned (in root's home folder, say), the build's
            # folder: the program runs from a copy there too.
            program = self.copy_for_sway(program or self.program)
            user = (self.sway.uid, self.sway.gid)
            more["DISPLAY"] = self.sway.x_display()
        command = [*prefix, str(program or self.program), *map(str, args)]
        started = WaylandProgram(command, self.run, self.env(XDG_CONFIG_HOME=str(config), **more),
                                 stdin=stdin, user=user)
        self.programs.append(started)
        return started

    def copy_for_sway(self, program):
        """A copy of the program, with the toolkit module from beside it (where the program
        looks for it), in a folder of sway's runtime folder, where sway's user can run it."""
        folder = pathlib.Path(self.sway.runtime) / "bin"
        folder.mkdir(mode=0o755, exist_ok=True)
        for path in (pathlib.Path(program), pathlib.Path(program).parent / "moony-paws-ui.so"):
            if path.exists():
                shutil.copy2(path, folder / path.name)
        return folder / pathlib.Path(program).name

    def wait_output(self, text, seconds=5):
        """Whether the last program's output has text within seconds."""
        return bool(wait_until(lambda: text in self.output(), seconds))

    # ---- the screen

    def screenshot(self, path=None):
        """A shot of the whole layout (grim, PPM), by default a fresh file of the run; its path."""
        self.shots += 1
        path = path or (self.run or self.folder) / ("shot-%d.ppm" % self.shots)
        subprocess.run(["grim", "-t", "ppm", str(path)], env=self.env(), check=True)
        return path

    def picture(self, *args):
        """tests/wayland/picture.py's answer, as text."""
        result = subprocess.run([PYTHON, str(PICTURE), *map(str, args)], capture_output=True, text=True)
        return result.stdout.strip(), result.returncode

    def with_shot(self, *args_before, after=()):
        path = self.screenshot()
        try:
            return self.picture(*args_before, path, *after)[0]
        finally:
            path.unlink()

    def cell_at(self, x, y, scale=1, ignored=None):
        """The cell the screen shows at x, y ("IMAGE MIRRORED" or "none"), the rectangle
        ignored (x, y, w, h: the pointer's) left out."""
        return self.with_shot("cell", *self.art, scale, x, y, after=tuple(ignored or ()))

    def wait_cell_at(self, x, y, scale=1, ignored=None, seconds=5, shown=True):
        """As cell_at, looking again until there is one (the pointer drawn over the cat goes
        100 ms after its last move), or with shown False until there is none."""
        seen = ["none"]

        def done():
            seen[0] = self.cell_at(x, y, scale, ignored)
            return (seen[0] != "none") == shown
        wait_until(done, seconds, step=0.1)
        return seen[0]

    def pixel(self, x, y):
        return self.with_shot("pixel", after=(x, y))

    def wait_pixel(self, x, y, colour, seconds=5):
        """Whether the screen shows colour at x, y within seconds."""
        return bool(wait_until(lambda: self.pixel(x, y) == colour, seconds, step=0.1))

    def box(self):
        """Where the screen shows anything but the desktop ((x, y, w, h)), or None."""
        answer = self.with_shot("box", after=(DESKTOP,))
        return None if answer == "none" else tuple(int(v) for v in answer.split())

    def holds(self, condition, seconds):
        """Whether condition stays true from now until seconds have passed (looked at again
        and again, the last time after the span)."""
        deadline = time.monotonic() + seconds
        while True:
            if not condition():
                return False
            if time.monotonic() >= deadline:
                return True
            time.sleep(0.05)

    def wait_box(self, wanted, seconds=5):
        """Waits until the screen shows something ("some") or nothing ("none"); returns
        the last box seen."""
        seen = []

        def done():
            seen[:] = [self.box()]
            return (seen[0] is None) == (wanted == "none")
        wait_until(done, seconds, step=0.1)
        return seen[0]

    def silhouette(self):
        """The silhouette picture.py reads: the built-in cat's, or the pack's folder."""
        return self.art[0] if self.art[1] == "-" else self.art[1]

    def mask(self, image, mirrored, x, y):
        """1 when pixel x, y of the cell is the cat's, else 0."""
        return int(self.picture("mask", self.silhouette(), image, mirrored, x, y)[0])

    def inner(self, image, mirrored):
        """A point of the cell that is the cat's, with the cat's pixels all round it."""
        answer, _ = self.picture("inner", self.silhouette(), image, mirrored)
        gx, gy = (int(v) for v in answer.split())
        return gx, gy

    def read_pet(self, wait=10, seed=None):
        """The first cat the screen shows (the top-most), found by its cell's pixels; with
        seed, the cat at the simulator's first place for seed (a window beneath would be
        taken for the first cat), waited for 5 s. The pointer verbs press 21, 30 into it."""
        if seed is not None:
            x, y = self.at_start(seed)
        else:
            def found():
                answer = self.with_shot("find", *self.art, 1, after=(DESKTOP,))
                return answer != "none" and answer
            x, y, _, _ = (int(v) for v in wait_until(found, wait, "the cat on the screen", step=0.1).split())
        self.cat = Pet(x, y, self.cell(), self.cell(), True)
        self.cat_point = (x + 21, y + 30)
        return self.cat

    def cell(self):
        return CELL

    def sim_start(self, seed, screen="1024x768", pack=None):
        """The simulator's first place for seed on a screen: (x, y)."""
        command = [str(self.simulator()), "--seed", str(seed), "--screen", screen, "--ticks", "1"]
        if pack:
            command += ["--pack", str(pack)]
        line = subprocess.run(command, check=True, capture_output=True, text=True).stdout.split()
        return int(line[4]), int(line[5])

    def at_start(self, seed, what="pet", scale=1):
        """The simulator's first place for seed, once the screen shows a cell there (drawn
        at scale); fails the case naming what when none comes."""
        x, y = self.sim_start(seed, pack=self.art[0] if self.art[1] == "-" else None)
        assert self.wait_cell_at(scale * x, scale * y, scale) != "none", "no %s at its start, %d,%d" % (what, x, y)
        return x, y

    def simulate_to(self, seed, screen, path, pack=None):
        command = [str(self.simulator()), "--seed", str(seed), "--screen", screen, "--ticks", "2000"]
        if pack:
            command += ["--pack", str(pack)]
        path.write_text(subprocess.run(command, check=True, capture_output=True, text=True).stdout)
        return path

    def walk_shots(self, paths, scale, dx, dy, pack=None):
        """The screen, shot 60 times over some 3 s, against each of the simulator's paths
        (files of simulate_to), drawn at scale from dx, dy: the built-in cat's, or pack's.
        Fails the case at a path a shot does not fit; returns what picture.py saw of each."""
        art = (pack, "-") if pack else (SHEET, MASK)
        shots = []
        for _ in range(60):
            shots.append(self.screenshot())
            time.sleep(0.05)  # the pace of the shots, not a wait for anything
        results = []
        for path in paths:
            result, code = self.picture("walk", path, *art, scale, dx, dy, *shots)
            assert code == 0, "%s: walk: %s (shots kept in %s)" % (path.name, result, self.run)
            results.append(result)
        for shot in shots:
            shot.unlink()
        return results

    def walk(self, seed, screen, scale, dx, dy, pack=None):
        """The cat on the simulator's path for seed on a logical screen, drawn at scale from
        dx, dy, seen at three places at least; returns what the shots saw ("states SEEN
        places PLACES mirrored MIRRORED")."""
        path = self.simulate_to(seed, screen, self.run / "sim.txt", pack)
        walked = self.walk_shots([path], scale, dx, dy, pack)[0]
        places = int(walked.split()[3])
        assert places >= 3, "the walk saw too few places: " + walked
        return walked

    def walk_seed_path(self, seed, timer):
        """The screen's pixels: every shot over some 3 s shows the cat's cell where the
        simulator's path puts it, at three places at least."""
        self.start("--seed", seed)
        self.walk(seed, "%dx%d" % self.screen, 1, 0, 0)

    # ---- the pointer, keys and the menu

    def pointer_to(self, x, y):
        self.say("move", x, y)

    def click(self, button=1):
        """button 1 or 3 (as X numbers them), or the input client's left or right."""
        self.say("click", {1: "left", 3: "right"}.get(button, button))

    def grab(self, dx=None, dy=None):
        """The left button pressed dx, dy into the cat read last, or without them at a point
        of its cell's cat with the cat all round it. The screen cannot tell a press that took
        from one that missed: the Grab of the press."""
        if dx is None:
            cell = self.wait_cell_at(self.cat.x, self.cat.y)
            assert cell != "none", "no cat at %d,%d to press on" % (self.cat.x, self.cat.y)
            dx, dy = self.inner(*cell.split())
        x, y = self.cat.x + dx, self.cat.y + dy
        self.press_at(x, y)
        return Grab(x, y, self.cat.x, self.cat.y)

    def press_at(self, x, y):
        """The left button pressed at the screen point x, y (and held)."""
        self.say("move", x, y)
        self.say("down", "left")

    def drag(self, *points):
        """The held pointer moved through points."""
        for x, y in points:
            self.say("move", x, y)

    def let_go(self):
        self.say("up", "left")

    def stays_at(self, x, y, away):
        """The pointer goes on to away; the screen shows the cat's cell at x, y."""
        self.pointer_to(*away)
        return self.wait_cell_at(x, y) != "none"

    def pace(self, seconds):
        """A hand's pause between moves (the pace of a drag), not a wait for anything."""
        time.sleep(seconds)

    def keys(self, *names):
        """Each key by the input client's name for it (Escape is escape; AD01, a key by its
        place, as it is)."""
        for name in names:
            self.say("key", KEY_NAMES.get(name, name))

    def open_menu(self):
        """A right click on the cat read last (its point 21, 30 in, or the point aim_at_cat
        found); the point, None when the menu did not show beside it within 5 s."""
        x, y = self.cat_point
        return (x, y) if self.open_menu_at(x, y) else None

    def open_menu_at(self, x, y, scale=1):
        """A right click at x, y; whether the menu shows beside it within 5 s."""
        self.say("move", x, y)
        self.say("click", "right")
        self.menu_at = (x, y, scale)
        return self.menu_shown(x, y, scale)

    def menu_shown(self, x, y, scale=1, seconds=5):
        """Whether the menu opened at x, y shows within seconds (its face below the corner)."""
        if scale == 1:
            return self.wait_pixel(x + 10, y + 14, MENU_FACE, seconds)
        mx, my = scale * x + 2, scale * y + 2
        return self.wait_pixel(mx + 20, my + 28, MENU_FACE, seconds)

    # The menu's rows from its corner (a pixel from the click): Continue, Option, About, Exit;
    # a click 40 pixels in and 11 into the row picks one.
    MENU_ROWS = {"Continue": 3, "Option": 34, "About": 56, "Exit": 87}

    def click_item(self, x, y, label):
        """Clicks the item label of the menu opened at x, y."""
        self.say("move", x + 40, y + 1 + self.MENU_ROWS[label] + 11)
        self.say("click", "left")

    def choose(self, key):
        """Picks an item of the menu last opened by its key; whether the menu then closed.
        The input client types keys by their place (AD01...), not letters: an item's letter
        (c, o, a, e) is its item clicked, as a hand that does not type it picks it."""
        letters = {label[0].lower(): label for label in self.MENU_ROWS}
        if key in letters:
            x, y, _ = self.menu_at
            self.click_item(x, y, letters[key])
        else:
            self.keys(key)
        x, y, scale = self.menu_at
        return bool(wait_until(lambda: not self.menu_shown(x, y, scale, seconds=0), 3))

    def read_window(self, title, wait=0):
        """The X window of that title as sway shows it (its title only), or None."""
        def shown():
            return ('"name": "%s"' % title) in self.sway.msg("-t", "get_tree")
        return Window(title, [], []) if wait_until(shown, wait, step=0.1) else None

    # ---- the tray's panel: a private session bus with a watcher (tests/wayland/tray_panel.py)

    def begin_panel(self):
        """The bus and its watcher; the programs started from now on use that bus."""
        self.panel_log = open(self.folder / "panel.log", "ab")
        process = subprocess.Popen([PYTHON, str(TRAY_PANEL)], stdin=subprocess.PIPE,
                                   stdout=subprocess.PIPE, stderr=self.panel_log, start_new_session=True,
                                   preexec_fn=end_with_parent)
        self.panel_lines = Lines(process)
        line = self.panel_lines.read(10) or ""
        assert line.startswith("bus "), "the panel did not start: %s" % (
            (self.folder / "panel.log").read_text(errors="replace"))
        self.bus = line[4:]

    def end_panel(self):
        if self.panel_lines is not None:
            self.panel_lines.quit()
            self.panel_lines = None
            self.panel_log.close()
        self.bus = None

    def panel(self, *words):
        """The panel's answer to a command."""
        return self.panel_lines.ask(" ".join(map(str, words)), 15)

    def panel_ok(self, *words):
        reply = self.panel(*words)
        assert reply == "ok", "panel: '%s' answered '%s'" % (" ".join(map(str, words)), reply)

    def answer_message(self, wait=15):
        """No box without an X server: what the program wrote on standard error by the time
        its cat shows (fails the case when none does)."""
        self.read_pet(wait)
        return self.output() or None, True

    def held_at(self, x, y, pointer):
        """The pointer stays drawn while a button is down: the grab cursor, hot spot 16, 17,
        is left out of the look."""
        px, py = pointer
        return self.wait_cell_at(x, y, 1, (px - 16, py - 17, 32, 32)) != "none"

    def walk_pack_path(self, pack, seed, timer, cell, mirrored=False):
        """The screen's pixels: every shot over some 3 s shows the pack's cell where the
        simulator's path for the pack puts it, at three places at least (with mirrored, some
        of them mirrored: a walk right). What the shots saw ("states SEEN places PLACES
        mirrored MIRRORED")."""
        self.start("--pack", pack, "--seed", seed)
        seen = self.walk(seed, "%dx%d" % self.screen, 1, 0, 0, pack)
        if mirrored:
            assert int(seen.split()[5]) > 0, "no mirrored cat seen (walking right): " + seen
        return seen

    def walk_cats_paths(self, seed, timer, count):
        """The screen's pixels: every shot over some 3 s fits each cat's path, cat k's the
        simulator's for seed plus k. What the shots saw of each."""
        self.start("--seed", seed)
        paths = [self.simulate_to(seed + k, "%dx%d" % self.screen, self.run / ("sim-%d.txt" % (seed + k)))
                 for k in range(count)]
        return self.walk_shots(paths, 1, 0, 0)


    # ---- the shared cases' verbs (common.Driver says what each does)

    BENEATH = "a03030"  # the colour of window_beneath's window

    def running(self):
        return bool(self.programs) and self.programs[-1].running()

    def wait_exit(self, seconds=5):
        return self.programs[-1].wait_exit(seconds)

    def menu_on_cat(self, what="menu"):
        """At the point read_pet found; the menu's face beside it."""
        point = self.open_menu()
        assert point, "%s: no menu after a right click" % what
        return point

    def menu_closed(self):
        """The window beneath the cat (window_beneath) shows again where the menu was."""
        x, y, _ = self.menu_at
        return self.wait_pixel(x + 10, y + 14, self.BENEATH)

    def click_menu_item(self, label):
        x, y, _ = self.menu_at
        self.click_item(x, y, label)

    def window_count(self, title):
        """The X windows of that title sway shows (through Xwayland)."""
        return self.sway.msg("-t", "get_tree").count('"name": "%s"' % title)

    def window_gone(self, title, wait=3):
        return bool(wait_until(lambda: self.window_count(title) == 0, wait, step=0.1))

    def read_box(self, wait=5):
        """A message box of the toolkit's, through Xwayland (a start with_x)."""
        return self.read_window(BOX_TITLE, wait)

    def dialogs_open(self):
        return sum(self.window_count(title) for title in (OPTION_TITLE, ABOUT_TITLE, BOX_TITLE))

    def lives_on(self, seconds=10):
        """The screen still shows the cat's cell where it was read (the cases' seeded cat
        stands there; the screen cannot tell a resting cat from a stopped program)."""
        return self.wait_cell_at(self.cat.x, self.cat.y, seconds=seconds) != "none"

    def stray_files(self):
        """The run folder holds the settings folder, the driver's out.log and its own shots
        and simulator paths, nothing else."""
        return sorted(name for name in os.listdir(self.run) if name not in ("config", "out.log")
                      and not name.endswith(".ppm") and not (name.startswith("sim") and name.endswith(".txt")))

    def letters_not_underlined(self, x, y):
        """Each item's key underlined, as on X11: a line under the first letter, below the
        text's baseline (12 pixels down a label 15 high, centred in a row of 22; the menu's
        corner a pixel from the click, its text 24 pixels in)."""
        shot = self.screenshot()
        missing = [label for label, row in self.MENU_ROWS.items()
                   if self.picture("line", shot, x + 1 + 25, y + 1 + row + 15, 4, 5)[0] != "yes"]
        shot.unlink()
        return missing

    def click_outside_and_double_click(self, x, y):
        """A click outside closes the menu and reaches no window (the window beneath counts
        the clicks); a double click on the cat at x, y opens it too."""
        assert self.menu_on_cat("a click outside")
        self.pointer_to(700, 500)
        self.click("left")
        assert self.menu_closed(), "a click outside: the menu stayed up"
        assert self.clicks()[0] == 0, "clicks the window got from a click that closed the menu"
        self.pointer_to(x, y)
        self.click("left")
        self.click("left")
        assert self.menu_shown(x, y), "no menu after a double click"
        self.keys("Escape")
        assert self.menu_closed(), "Escape after a double click: the menu stayed up"

    def asked_for_window(self, title, wait=5):
        """Without an X server (a start without with_x) the program says on standard error
        why it cannot show the window: that line, waited for; with one, the window."""
        if self.x_config is not None:
            return self.read_window(title, wait) is not None
        name = {OPTION_TITLE: "Option dialog", ABOUT_TITLE: "About box"}[title]
        line = "%s cannot be shown without an X server" % name
        # The first such line comes with one saying where the settings can be edited instead.
        self.expected_lines = (*self.expected_lines, line, "the boxes and dialogs need an X server")
        return self.wait_output(line, wait)

    def tray_icon_gone(self, wait=5):
        """The item is a name of the program's on the panel's bus, which goes with its
        connection when it ends: nothing more to see."""
        return True

    def menu_drawn_at_scale(self, scale):
        """A run of its own at Timer=1000, seed 18 (standing at its start): the menu opened on
        the cat; the label "Continue" from its row's left: at scale its strokes are not
        scale by scale blocks (the text drawn at the output's scale, not enlarged)."""
        self.new_run("menu", ["Timer=1000"])
        self.start("--seed", 18)
        x, y = self.at_start(18, "pet at scale %d" % scale, scale=scale)
        assert self.open_menu_at(x + 21, y + 30, scale=scale), "no menu at scale %d" % scale
        mx, my = scale * (x + 21) + 2, scale * (y + 30) + 2
        blocks = self.with_shot("blocks", after=(mx + 48, my + 6, 100, 44, scale))
        assert blocks.split()[0] == "no", "the menu's text drawn at %dx: %s" % (scale, blocks)

    def follows_scale_change(self, seed):
        """Not looked at: sway changes an output's scale with its mode, and the cases' looks
        at the screen are made for one mode a run."""

    def pack_looks(self, pack, cell):
        """The pack's surface is its cell, not the built-in 42, at scale 1 and at scale 2
        (pictures twice the cell at buffer scale 2); clicks beside the cat in its cell reach
        the window beneath, clicks on it do not. Seed 12 stands at its start for 37 ticks (a
        fact of Pip's)."""
        self.art = (pack, "-")
        self.window_beneath()
        self.new_run("scale-1", ["Timer=1000"])
        program = self.start("--pack", pack, "--seed", 12, env={"WAYLAND_DEBUG": "client"})
        x, y = self.at_start(12, "the pack's cat")
        size = "%dx%d" % (cell, cell)
        assert sizes(program.output(), SURFACE_SIZE) == {size}, "the surface's sizes at scale 1"
        assert sizes(program.output(), BUFFER_SIZE) == {size}, "the pictures' sizes at scale 1 (the cursors' too)"
        # A point inside the cat in every cell it shows while it stands, and a clear corner.
        gx, gy = self.inner(0, 0)
        lines = subprocess.run([str(self.simulator()), "--seed", "12", "--ticks", "30", "--pack", str(pack)],
                               check=True, capture_output=True, text=True).stdout.splitlines()
        for image in sorted({line.split()[6] for line in lines if line.strip()}):
            assert (self.mask(image, 0, 0, 0), self.mask(image, 0, gx, gy)) == (0, 1), \
                "the case's points in cell %s: clear, then the cat's" % image
        self.pointer_to(x, y)
        self.click("left")
        count, cx, cy = self.clicks()
        assert (count, cx - x, cy - y) == (1, 0, 0), \
            "a click on the cell's clear corner reaches the window at its place: %d at %d,%d" % (count, cx, cy)
        self.pointer_to(x + gx, y + gy)
        self.click("left")
        assert self.clicks()[0] == 1, "clicks on the window after one on the cat"
        self.stop()
        self.sway_msg("output", "HEADLESS-1", "resolution", "2048x1536", "scale", "2")
        self.new_run("scale-2", ["Timer=1000"])
        program = self.start("--pack", pack, "--seed", 12, env={"WAYLAND_DEBUG": "client"})
        assert self.wait_cell_at(2 * x, 2 * y, 2) != "none", "no cat of the pack at its start at scale 2"
        assert sizes(program.output(), SURFACE_SIZE) == {size}, "the surface's sizes in units at scale 2"
        assert re.search(r"wl_surface@[0-9]*\.set_buffer_scale\(2\)", program.output()), "no buffer scale 2"
        assert sizes(program.output(), BUFFER_SIZE) == {"%dx%d" % (2 * cell, 2 * cell)}, \
            "the pictures' sizes at scale 2 (the cursors' too)"
        self.stop()
        self.sway_msg("output", "HEADLESS-1", "resolution", "1024x768", "scale", "1")

    def aim_at_cat(self, k, seed=None):
        """Cat k of a run with --seed seed stands at the simulator's first place for seed
        plus k: its cell there, waited for, and a point of its cat with the cat all round it."""
        x, y = self.sim_start(seed + k)
        cell = self.wait_cell_at(x, y)
        assert cell != "none", "no cat %d at its start, %d,%d" % (k + 1, x, y)
        gx, gy = self.inner(*cell.split())
        self.cat = Pet(x, y, self.cell(), self.cell(), True)
        self.cat_point = (x + gx, y + gy)

    def cat_windows(self):
        """Where the screen shows anything but the desktop once it settled (5 s at most)."""
        box = self.wait_box("none")
        return [] if box is None else [box]

    def announce_work_area(self, reserved):
        """A panel along the top edge, its exclusive zone reserved rows."""
        self.panel_zone(reserved)
        return 0, reserved, self.screen[0], self.screen[1]

    def keeps_within(self, area, seed, what):
        """The screen's pixels: the cat walks the simulator's path for seed on a screen of
        area's size, drawn from area's corner."""
        left, top, right, bottom = area
        self.walk(seed, "%dx%d" % (right - left, bottom - top), 1, left, top)

    def under_full_screen(self, seed, hides, cats=1):
        """A full-screen window of the input client's beneath (made once, before the first
        start); the screen at the simulator's first place: the cat shows there over it and
        goes when its program ends, or none shows for a second."""
        if not getattr(self, "full_screen_window", False):
            self.window_beneath(fullscreen=True)
            self.full_screen_window = True
        x, y = self.sim_start(seed)
        self.start("--seed", seed)
        if hides:
            assert self.holds(lambda: self.cell_at(x, y) == "none", 1), \
                "Full Screen=1: the pet under a full-screen window"
        else:
            assert self.wait_cell_at(x, y) != "none", "Full Screen=0: no pet over a full-screen window"
            self.stop()
            assert self.wait_cell_at(x, y, shown=False) == "none", "the pet stayed after its program ended"

    def set_scale(self, scale):
        self.sway_msg("output", "HEADLESS-1", "resolution", "%dx%d" % (self.screen[0] * scale, self.screen[1] * scale),
                      "scale", scale)

    def drawn_at_scale(self, seed, scale):
        """The screen's pixels: every shot over some 3 s shows the cat's cell on the
        simulator's path for seed, each sprite pixel an exact scale by scale block."""
        self.walk(seed, "%dx%d" % self.screen, scale, 0, 0)

    def start_under_tray(self, *args):
        """The test panel's bus and watcher, the program on it."""
        self.begin_panel()
        return self.start(*args)

    def tray_icon_came(self):
        """The panel says the item registered."""
        assert self.panel("registered", self.programs[-1].pid) == "yes", "the item registered with the watcher"

    def cats_shown(self, shown):
        """The screen shows something (or nothing) within 5 s."""
        return (self.wait_box("some" if shown else "none") is not None) == shown

    def tray_click(self):
        self.panel_ok("activate", self.programs[-1].pid)

    def tray_menu_labels(self):
        return self.panel("labels", self.programs[-1].pid).split("|")

    def tray_choose(self, label):
        self.panel_ok("click", self.programs[-1].pid, label)


def vm_size_kb(pid):
    with open("/proc/%d/status" % pid) as lines:
        for line in lines:
            if line.startswith("VmSize:"):
                return int(line.split()[1])
    return 0


def sizes(output, pattern):
    return {"%sx%s" % size for size in re.findall(pattern, output)}


SURFACE_SIZE = r"zwlr_layer_surface_v1@[0-9]*\.set_size\(([0-9]*), ([0-9]*)\)"
BUFFER_SIZE = r"wl_shm_pool@[0-9]*\.create_buffer\(new id wl_buffer@[0-9]*, [0-9]*, ([0-9]*), ([0-9]*),"
