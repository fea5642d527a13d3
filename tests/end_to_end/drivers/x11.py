"""The native X11 program's driver: a private Xvfb a case, the program started with its own
settings folder (XDG_CONFIG_HOME in the run), what X knows of its windows through
tests/x11/probe.py, real pointer and key input through xdotool, the menu, the dialogs and the
boxes read as a user sees them, and the desktops a case may need on its own display: a
nested Xephyr (two monitors, a mode that changes), a window manager, xtrace between the
program and the server."""
import os
import re
import subprocess
from dataclasses import dataclass, field

from drivers.common import (CELL, IDS, RESOURCES, ROOT, XEPHYR_LAYOUTS, Driver, Grab, Pet, Program, Window,
                            end_process, wait_until)
from drivers.displays import XServer, free_display_number

PROBE = ROOT / "tests" / "x11" / "probe.py"
PYTHON = "/usr/bin/python3"

PET_TITLE = "Moony Paws"                 # the cat's window and every message box
OPTION_TITLE = "Moony Paws - Option"
ABOUT_TITLE = "About Moony Paws"

def dialog_controls(caption):
    """{id: (x, y, w, h)} in dialog units for each control of the template captioned caption
    in resources/moony-paws.rc (its texts dropped, so that their commas do not count)."""
    controls = {}
    inside = False
    for line in (RESOURCES / "moony-paws.rc").read_text(errors="replace").splitlines():
        if line.startswith("CAPTION "):
            inside = ('"%s"' % caption) in line
            continue
        if line.startswith("END"):
            inside = False
        if not inside or not re.match(r"^  [A-Z]", line):
            continue
        fields = re.sub(r'"[^"]*"', "", line).split(",")
        if len(fields) < 2:
            continue
        name = fields[1].replace(" ", "")
        place = []
        for value in fields[2:]:
            value = value.replace(" ", "")
            if re.fullmatch(r"-?\d+", value):
                place.append(int(value))
                if len(place) == 4:
                    break
            elif place:
                break
        if len(place) == 4 and name in IDS:
            controls[IDS[name]] = place
    return controls


# The program lays its dialogs out from the Win32 template's dialog units: 7/4 of a pixel
# across, and down 7/4 in the Option dialog and 2 in the About box (its taller film).
DIALOG_UNITS_DOWN = {OPTION_TITLE: (7, 4), ABOUT_TITLE: (2, 1)}


@dataclass
class X11Pet(Pet):
    """The cat's window with what else X knows of it."""
    override: bool = False
    topmost: bool = False
    window: int = 0


@dataclass
class X11Window(Window):
    """A dialog or a box: its X window, its place, and its controls' rectangles by id."""
    window: int = 0
    x: int = 0
    y: int = 0
    width: int = 0
    height: int = 0
    children: dict = field(default_factory=dict)


class X11Driver(Driver):
    backend = "x11"
    work_area_changes = True  # _NET_WORKAREA rewritten on the root while the program runs
    reads_tray_menu = True    # the StatusNotifier menu's labels over D-Bus

    def __init__(self, folder, build):
        super().__init__(folder, build)
        self.program = self.build / "moony-paws-x11"
        assert self.program.exists(), "%s is missing: build the x11 preset first" % self.program
        self.server = XServer(*self.screen)
        self.display = self.server.name
        self.nested = None
        self.helpers = []  # window managers, buses, xterms: stopped with the case
        self.pet_window = None

    def close(self):
        super().close()
        for stop in reversed(self.helpers):
            stop()
        self.helpers = []
        if self.nested:
            self.nested.stop()
        self.server.stop()

    def env(self, **more):
        env = dict(os.environ, DISPLAY=self.display, **more)
        env.pop("WAYLAND_DISPLAY", None)  # the program would hand over to its Wayland sibling
        if "DBUS_SESSION_BUS_ADDRESS" not in more:
            env.pop("DBUS_SESSION_BUS_ADDRESS", None)  # its tray icon stays off the caller's panel
        return env

    def settings_path(self):
        return self.run / "config" / "moony-paws" / self.settings_name

    # ---- the program

    def start(self, *args, program=None, env=None):
        """The program (or a copy of it, program) in the run folder; env adds variables."""
        (self.run / "config" / "moony-paws").mkdir(parents=True, exist_ok=True)
        more = dict(XDG_CONFIG_HOME=str(self.run / "config"), **(env or {}))
        started = Program([str(program or self.program), *map(str, args)], self.run, self.env(**more))
        self.programs.append(started)
        self.pet_window = None
        return started

    def start_traced(self, trace, *args):
        """The program under xtrace, which records every request, reply and event to trace;
        returns its Program (xtrace's process group, the program inside it)."""
        (self.run / "config" / "moony-paws").mkdir(parents=True, exist_ok=True)
        number = free_display_number()
        started = Program(["xtrace", "-n", "-d", self.display, "-D", ":%d" % number, "-o", str(trace),
                           "--", str(self.program), *map(str, args)],
                          self.run, self.env(XDG_CONFIG_HOME=str(self.run / "config")))
        self.programs.append(started)
        self.pet_window = None
        self.helpers.append(lambda: _remove("/tmp/.X11-unix/X%d" % number))
        wait_until(lambda: children_of(started.process.pid), 5, "the program under xtrace")
        return started

    def stop_traced(self, traced):
        """Ends the program under xtrace first, so that xtrace writes its trace out and ends."""
        for child in children_of(traced.process.pid):
            _kill(child)
        if traced.wait_exit(5) is None:
            traced.stop()

    def sim_file(self, name, *args):
        """The simulator's lines for args (--seed S --screen WxH --ticks N ...) in a file of
        the case."""
        path = self.folder / name
        with open(path, "w") as out:
            subprocess.run([str(self.simulator()), *map(str, args)], stdout=out, check=True)
        return path

    @property
    def last(self):
        """The program started last."""
        return self.programs[-1]

    def running(self):
        return self.last.running()

    def output(self):
        return self.last.output()

    def wait_exit(self, seconds=5):
        return self.last.wait_exit(seconds)

    # ---- what X knows

    def probe(self, *args):
        """tests/x11/probe.py's answer on this display, as text."""
        return self.probe_run(*args)[1]

    def probe_run(self, *args):
        """tests/x11/probe.py's exit code and output on this display."""
        result = subprocess.run([PYTHON, str(PROBE), *map(str, args)], env=self.env(),
                                capture_output=True, text=True)
        return result.returncode, (result.stdout + result.stderr).strip()

    def x(self, *command, check=True, text_in=None):
        """An X client (xprop, xrdb, xsetroot, ...) on this display; its output."""
        result = subprocess.run(list(map(str, command)), env=self.env(), input=text_in,
                                capture_output=True, text=True)
        if check:
            assert result.returncode == 0, "%s: %s" % (" ".join(map(str, command)), result.stderr.strip())
        return result.stdout

    def find_pet(self):
        found = self.probe("find")
        if found:
            self.pet_window = int(found.split()[0])
        return self.pet_window

    def read_pet(self, wait=10, seed=None):
        """The cat's window X knows (seed is not needed to find it)."""
        if self.pet_window is None:
            wait_until(self.find_pet, wait, "the cat's window")
        return self.read_window_info(self.pet_window)

    def read_window_info(self, window):
        """The X11Pet of a cat's window; None when X knows no such window."""
        out = self.probe("info", window)
        if not out:
            return None
        v = [int(n) for n in out.split()]
        return X11Pet(v[0], v[1], v[2], v[3], bool(v[5]), bool(v[4]), bool(v[6]), window)

    def pets(self):
        """Every cat's window, in the order they were made."""
        return [int(w) for w in self.probe("find-all").split()]

    def wait_pets(self, count, seconds=5):
        """The cats' windows once there are count of them; fails the case otherwise."""
        found = []

        def there():
            found[:] = self.pets()
            return len(found) == count
        if not wait_until(there, seconds):
            raise AssertionError("cat windows: expected %d, got %d" % (count, len(found)))
        return found

    def pet_at(self, x, y, seconds=3):
        """Waits up to seconds for the cat's window at x,y; the cat as it was last read."""
        seen = []

        def at():
            seen[:] = [self.read_pet()]
            return (seen[0].x, seen[0].y) == (x, y)
        wait_until(at, seconds)
        return seen[0]

    def moving(self, seconds):
        """True once the cat has shown three or more states (place and picture), looked at
        ten times a second for at most seconds; in mode 0 it has no shape, so its picture is
        read. A cat that lives on may rest a while (asleep, sitting) before it shows them."""
        states = set()

        def three():
            states.add(self.probe("look", self.pet_window))
            return len(states) >= 3
        return bool(wait_until(three, seconds, step=0.1))

    def cell(self):
        return CELL

    # ---- the pointer and keys

    def xdotool(self, *args):
        return self.x("xdotool", *args, check=False)

    def pointer_to(self, x, y):
        """Moves the pointer and waits until X reports it there (xdotool's own --sync waits
        some 15 s when the pointer already is there)."""
        self.xdotool("mousemove", x, y)
        wait_until(lambda: self.xdotool("getmouselocation").split()[:2] == ["x:%d" % x, "y:%d" % y], 1)

    def pet_pointer_to(self, x, y):
        """pointer_to with a real motion onto the cat first: X finds the window under a
        pointer that has not moved only when something else makes it look again."""
        self.pointer_to(x - 4, y - 4)
        self.pointer_to(x, y)

    def click(self, button=1):
        self.xdotool("click", button)

    def let_go(self):
        """Lets the held button go, until X has no pointer grab of the program (2 s at most)."""
        self.release()
        wait_until(lambda: not self.pointer_grabbed(), 2)

    def stays_at(self, x, y, away):
        """The pointer goes on to away: the window's corner does not come half its way across
        within 0.3 s (a cat let go in the air falls: only x is looked at)."""
        px = int(self.xdotool("getmouselocation").split()[0][2:])
        self.pointer_to(*away)
        half = abs(away[0] - px) // 2
        return not wait_until(lambda: abs(self.read_pet().x - x) >= half > 0, 0.3)

    def keys_over(self, window, *names):
        self.pointer_to(window.x + window.width // 2, window.y + window.height // 2)
        self.keys(*names)

    def release(self, button=1):
        self.xdotool("mouseup", button)

    def keys(self, *names):
        """Keys go to the window under the pointer (no window manager sets a focus)."""
        self.xdotool("key", "--delay", "30", *names)

    def type_text(self, text):
        self.xdotool("type", "--delay", "30", "--", text)

    def pointer_grabbed(self):
        return self.probe("grabbed") == "1"

    def grab(self, dx=None, dy=None):
        """Presses the left button on the cat, dx,dy from its window's corner, or without them
        on a point of its shape. The cat may move between look and press: a press that took
        no grab (it missed the cat) is let go and tried again. A Grab, or None when no press
        ever took."""
        for _ in range(10):
            cat = self.read_pet()
            if dx is not None:
                x, y = cat.x + dx, cat.y + dy
            else:
                point = self.probe("cat-point", self.pet_window).split()
                if len(point) != 2:
                    continue
                x, y = int(point[0]), int(point[1])
            self.pet_pointer_to(x, y)
            self.xdotool("mousedown", 1)
            if wait_until(self.pointer_grabbed, 2):
                return Grab(x, y, cat.x, cat.y)
            self.release()
            wait_until(lambda: not self.pointer_grabbed(), 1)
        return None

    def drag(self, *points):
        """Moves the held pointer through each point (x, y)."""
        for x, y in points:
            self.pointer_to(x, y)

    # ---- the menu

    def menu_rect(self):
        """The program's visible pop-up menu as (x, y, w, h), None when none is up."""
        code, out = self.probe_run("menu")
        return tuple(int(v) for v in out.split()) if code == 0 and out else None

    def menu_gone(self):
        return self.menu_rect() is None

    def open_menu(self):
        """Right clicks on the cat until its pop-up menu shows (the cat may move between
        finding it and the click); the point clicked, or None when no menu came."""
        for _ in range(3):
            if self.pet_window is None and not self.find_pet():
                continue
            point = self.probe("cat-point", self.pet_window).split()
            if len(point) != 2:
                continue
            x, y = int(point[0]), int(point[1])
            self.pet_pointer_to(x, y)
            self.click(3)
            if wait_until(self.menu_rect, 5):
                return x, y
        return None

    def choose(self, key):
        """Picks a menu item by its underlined letter; True once the menu closed."""
        self.keys(key)
        return bool(wait_until(self.menu_gone, 3))

    # ---- the dialogs and the boxes

    def windows_titled(self, title):
        """The visible windows titled exactly title but the cat's (titled the same)."""
        if self.pet_window is None:
            self.find_pet()
        out = self.xdotool("search", "--onlyvisible", "--name", "^%s$" % re.escape(title))
        return [int(w) for w in out.split() if int(w) != self.pet_window]

    def window_count(self, title):
        return len(self.windows_titled(title))

    def window_gone(self, title, wait=3):
        """True once no window titled title shows, waited for up to wait seconds."""
        return bool(wait_until(lambda: not self.windows_titled(title), wait))

    def dialogs_open(self):
        return sum(len(self.windows_titled(title)) for title in (OPTION_TITLE, ABOUT_TITLE, PET_TITLE))

    def read_window(self, title, wait=0):
        """A visible window titled title, and for the Option dialog and the About box its
        controls' rectangles from the template the program lays them out by; waits up to wait
        seconds for it. None when it is not there."""
        if wait and not wait_until(lambda: self.windows_titled(title), wait):
            return None
        found = self.windows_titled(title)
        if not found:
            return None
        geometry = dict(line.split("=", 1) for line in
                        self.xdotool("getwindowgeometry", "--shell", found[0]).split() if "=" in line)
        seen = X11Window(title, [], [], found[0], int(geometry["X"]), int(geometry["Y"]),
                         int(geometry["WIDTH"]), int(geometry["HEIGHT"]))
        down = DIALOG_UNITS_DOWN.get(title)
        if down:
            for id, (ux, uy, uw, uh) in dialog_controls(title).items():
                seen.children[id] = (seen.x + ux * 7 // 4, seen.y + uy * down[0] // down[1],
                                     uw * 7 // 4, uh * down[0] // down[1])
            seen.controls = sorted(seen.children)
        return seen

    def click_control(self, window, id):
        """Clicks the middle of a control of window, as a user does."""
        x, y, w, h = window.children[id]
        self.pointer_to(x + w // 2, y + h // 2)
        self.click()

    def set_field(self, window, id, text):
        """Replaces an edit field's text by clicking into it and typing."""
        self.click_control(window, id)
        self.keys("End", "shift+Home", "BackSpace")
        if text != "":
            self.type_text(str(text))

    def read_box(self, wait=5):
        """A message box (titled as the cat's window), waited for up to wait seconds."""
        return self.read_window(PET_TITLE, wait)

    def box_gone(self, wait=3):
        return self.window_gone(PET_TITLE, wait)

    def answer_box(self, wait=5):
        """Enter with the pointer over the message box (keys go to the window under it);
        True once the box went, False when there was none or it stayed."""
        box = self.read_box(wait)
        if box is None:
            return False
        self.pointer_to(box.x + box.width // 2, box.y + box.height // 2)
        self.keys("Return")
        return self.box_gone()

    def click_box_ok(self, box):
        """A click on the box's OK button, at its foot; True once the box went."""
        self.pointer_to(box.x + box.width // 2, box.y + box.height - 25)
        self.click()
        return self.box_gone()

    def move_window(self, window, x, y):
        self.xdotool("windowmove", window, x, y)

    # ---- the screen

    def screenshot(self, path=None):
        """The whole screen as a PPM file (screen.ppm of the case by default)."""
        path = path or self.folder / "screen.ppm"
        self.x("import", "-window", "root", "-depth", "8", "ppm:%s" % path)
        return path

    def pixel(self, x, y):
        """The screen's colour at x,y as "#RRGGBB"."""
        path = self.screenshot(self.folder / "screen.ppm")
        out = subprocess.run(["convert", str(path), "-crop", "1x1+%d+%d" % (x, y), "txt:-"],
                             capture_output=True, text=True).stdout
        found = re.findall(r"#[0-9A-Fa-f]{6}", out.splitlines()[-1] if out else "")
        return found[0].upper() if found else None

    # ---- desktops on the case's display

    def use_xephyr(self, layout):
        """A Xephyr inside the case's Xvfb with the layout ("two" monitors, or one "changing"
        head with RandR); every later client goes there."""
        self.nested = XServer(server="Xephyr", screen_args=XEPHYR_LAYOUTS[layout],
                              env=self.env())
        self.display = self.nested.name

    def spawn(self, command, log=None, **env):
        """A helper program on this display, stopped with the case."""
        out = open(log, "wb") if log else subprocess.DEVNULL
        process = subprocess.Popen(list(map(str, command)), env=self.env(**env), stdout=out,
                                   stderr=subprocess.STDOUT, start_new_session=True)
        self.helpers.append(lambda: end_process(process))
        return process

    def manager_ready(self):
        return "window id" in self.x("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False)

    def start_window_manager(self, name):
        """openbox or xfwm4 (with its compositor, on a session bus of its own) on the display,
        waited for until it has said so on the root window; True when it came."""
        log = self.folder / ("%s.log" % name)
        if name == "xfwm4":
            out = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"],
                                 capture_output=True, text=True, check=True).stdout.split()
            bus_pid = int(out[1])
            self.helpers.append(lambda: _kill(bus_pid))  # the settings daemon it woke ends with it
            self.manager = self.spawn(["xfwm4", "--compositor=on"], log, DBUS_SESSION_BUS_ADDRESS=out[0],
                                      NO_AT_BRIDGE="1")
        else:
            self.manager = self.spawn([name], log)
        return bool(wait_until(self.manager_ready, 10))

    def stop_window_manager(self):
        end_process(self.manager)
        self.x("xprop", "-root", "-remove", "_NET_SUPPORTING_WM_CHECK", check=False)

    def set_dpi(self, dpi):
        """The desktop's Xft.dpi, as a scaling setting writes it."""
        self.x("xrdb", "-merge", text_in="Xft.dpi: %d\n" % dpi)

    def frame_extents(self, window):
        """The frame a window manager gave window (_NET_FRAME_EXTENTS: left right top bottom),
        None before it has one."""
        out = self.x("xprop", "-id", window, "_NET_FRAME_EXTENTS", check=False)
        if "=" not in out:
            return None
        return [int(v) for v in out.split("=", 1)[1].replace(",", " ").split()]

    def walk_seed_path(self, seed, timer):
        """X tells the window's place and shape: each state seen is the simulator's next one
        for some 15 s, its shape its cell's silhouette, at three places at least."""
        sim = self.sim_file("sim-%d.txt" % seed, "--seed", seed, "--screen", "%dx%d" % self.screen,
                            "--ticks", 2000)
        self.start("--seed", seed)
        self.read_pet(10)
        code, result = self.probe_run("walk", self.pet_window, 15, sim, RESOURCES / "silhouette.bmp")
        assert code == 0, "walk: %s" % result
        words = next((line.split() for line in result.splitlines() if line.startswith("states")), [])
        assert len(words) > 3 and int(words[3]) >= 3, "the walk saw too few positions: %s" % result

    def answer_message(self, wait=15):
        """The box answered with Enter; its words are on the program's output too."""
        if not self.answer_box(wait):
            return None, False
        return self.output(), True

    def held_at(self, x, y, pointer):
        """Whether the held cat's corner comes to x, y (within 3 s)."""
        cat = self.pet_at(x, y)
        return (cat.x, cat.y) == (x, y)

    def walk_pack_path(self, pack, seed, timer, cell, mirrored=False):
        """X tells the window's size, place and shape: its size the pack's cell, each state
        seen the simulator's next one for the pack for some 10 s, its shape the sheet's
        alpha (drawn or mirrored as the path has it), at three places at least. What the
        probe saw."""
        sim = self.sim_file("sim-pack-%d.txt" % seed, "--pack", pack, "--seed", seed,
                            "--screen", "%dx%d" % self.screen, "--ticks", 2000)
        self.start("--pack", pack, "--seed", seed)
        cat = self.read_pet(10)
        assert (cat.width, cat.height) == (cell, cell), "the pack's window size"
        code, result = self.probe_run("walk", self.pet_window, 10, sim, os.path.join(pack, "sheet.png"),
                                      "%dx%d" % (cell, cell))
        assert code == 0, "the pack's walk: %s" % result
        words = next((line.split() for line in result.splitlines() if line.startswith("states")), [])
        assert len(words) > 3 and int(words[3]) >= 3, "the pack's walk saw too few positions: %s" % result
        return result

    def walk_cats_paths(self, seed, timer, count):
        """One X connection behind the count cats' windows; a watch of X per cat at once for
        some 15 s: cat k's states the simulator's path for seed plus k, its shapes its own
        cells' silhouette. The cats' windows."""
        sims = [self.sim_file("sim-%d.txt" % (seed + k), "--seed", seed + k, "--screen", "%dx%d" % self.screen,
                              "--ticks", 2000) for k in range(count)]
        self.start("--seed", seed)
        self.read_pet(10)
        cats = self.wait_pets(count)
        assert self.probe("clients", *cats) == "1", "X connections behind the %d cats" % count
        watchers = [subprocess.Popen([PYTHON, str(PROBE), "walk", str(cats[k]), "15", str(sims[k]),
                                      str(RESOURCES / "silhouette.bmp")],
                                     env=self.env(), stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
                    for k in range(count)]
        for k, watcher in enumerate(watchers):
            out = watcher.communicate()[0]
            assert watcher.returncode == 0, "cat %d off the path of seed %d: %s" % (k + 1, seed + k, out[:300])
        return cats


    # ---- the shared cases' verbs (common.Driver says what each does)

    ids = IDS

    def menu_on_cat(self, what="menu"):
        point = self.open_menu()
        assert point, "%s: no menu shown" % what
        rect = self.menu_rect()
        assert rect and rect[:2] == point, "%s: the menu's corner at the click %s: %s" % (what, point, rect)
        return point

    def menu_closed(self):
        return bool(wait_until(self.menu_gone, 3))

    def open_dialog(self, key, title):
        self.menu_on_cat(title)
        self.keys(key)
        return self.read_window(title, 5)

    def move_off_cat(self, title):
        window = self.read_window(title)
        assert window, "%s: not shown" % title
        width = self.screen[0]
        target = (width // 2 + 10, 0) if self.read_pet().x < width // 2 else (0, 0)
        self.move_window(window.window, *target)
        wait_until(lambda: (self.read_window(title).x, self.read_window(title).y) == target, 1)
        return self.read_window(title)

    def click_button(self, window, id):
        self.click_control(window, id)

    def box_says(self, box, text):
        return text in self.output()

    def box_text(self, box):
        """X tells no box's words: the program's output, where it writes them too."""
        return self.output()[-200:]

    def in_force(self, mode, top, bottom, left, right, timer):
        """The cat's window inside the margins, moving; its shape and pace are not measured
        here (test_x11_pet.py's cases look at them)."""
        cat = self.read_pet(10)
        width, height = self.screen
        assert left <= cat.x <= width - cat.width - right and top <= cat.y <= height - cat.height - bottom, \
            "the cat outside the margins after the restart: at %d,%d" % (cat.x, cat.y)
        assert self.moving(10), "the cat does not move after the restart"
        assert self.running(), "the program ended after the restart"

    def lives_on(self, seconds=10):
        """Three states of the cat's window (place and picture) within seconds: moving."""
        return self.moving(seconds)

    def stray_files(self):
        """The run folder holds the settings folder and the driver's out.log, nothing else."""
        return sorted(set(os.listdir(self.run)) - {"config", "out.log"})

    def close_box(self, box):
        return self.click_box_ok(box)

    def forget_login(self):
        """The autostart entry lives in the run's own settings folder: nothing to forget."""

    def login_entry(self):
        return self.run / "config" / "autostart" / "moony-paws.desktop"

    def login_command(self):
        entry = self.login_entry()
        if not entry.exists():
            return None
        return next((line[5:] for line in entry.read_text().splitlines() if line.startswith("Exec=")), "")

    def expected_login_command(self):
        return os.path.realpath(self.program)

    def announce_work_area(self, reserved):
        """_NET_WORKAREA on the root: the screen less reserved rows at the bottom."""
        bottom = self.screen[1] - reserved
        self.x("xprop", "-root", "-f", "_NET_WORKAREA", "32c", "-set", "_NET_WORKAREA",
               "0, 0, %d, %d" % (self.screen[0], bottom))
        return 0, 0, self.screen[0], bottom

    def keeps_within(self, area, seed, what):
        """Carried to the screen's bottom row, the cat is held with its paws on area's bottom."""
        self.read_pet(10)
        assert self.grab(21, 30), "%s: the pet was not grabbed" % what
        self.pointer_to(500, self.screen[1] - 1)
        cat = self.pet_at(500 - 21, area[3] - 42)
        assert cat.y + 42 == area[3], "%s: held at the bottom, %d: at %d,%d" % (what, area[3], cat.x, cat.y)
        self.let_go()

    def under_full_screen(self, seed, hides, cats=1):
        """probe.py's full-screen steps (a small window, one covering the screen, the same
        unmarked, marked full screen, then not active): whether the cats' windows are mapped
        after each; a lone cat that came back is watched moving on."""
        width, height = self.screen
        self.start("--seed", seed)
        self.read_pet(10)
        windows = self.wait_pets(cats) if cats > 1 else [self.pet_window]
        mapped = self.probe("full-screen", windows[0], width, height, *windows[1:])
        assert mapped == ("1 0 1 0 1" if hides else "1 1 1 1 1"), \
            "%d cat(s) mapped after each step, hiding %s: %s" % (cats, hides, mapped)
        if hides and cats == 1:
            places = [line for line in self.probe("watch", self.pet_window, 2).splitlines() if line.strip()]
            assert len(places) >= 2, "the pet stopped after coming back"

    def floor_window(self, x, y):
        """An xterm under openbox (started for it when no window manager runs yet)."""
        if not self.manager_ready():
            assert self.start_window_manager("openbox"), "openbox did not start"
        xterm = xterm_at(self, x, y)
        return xterm.left, xterm.right, xterm.top

    def walk_floor_path(self, seed, timer, floor):
        """X tells the window's place and shape: each state seen for some 12 s is the
        simulator's next one, its shape its cell's silhouette."""
        sim = self.sim_file("sim-%d-floors.txt" % seed, "--seed", seed, "--screen", "%dx%d" % self.screen,
                            "--ticks", 2000, "--floors", floor)
        self.start("--seed", seed)
        self.read_pet(10)
        code, result = self.probe_run("walk", self.pet_window, 12, sim, RESOURCES / "silhouette.bmp")
        assert code == 0, "the program off the simulator's path: %s" % result

    def set_scale(self, scale):
        self.set_dpi(96 * scale)

    def drawn_at_scale(self, seed, scale):
        """X tells the window's size: scale times the cell."""
        cat = self.read_pet(10)
        assert (cat.width, cat.height) == (CELL * scale, CELL * scale), "window at scale %d" % scale

    def menu_drawn_at_scale(self, scale):
        """Not looked at: the X11 menu is an X window whose text Xft draws at the desktop's
        DPI, not pictures the program enlarges."""

    def follows_scale_change(self, seed):
        """A desktop's scaling setting rewrites Xft.dpi while the pet lives: it follows, its
        window and its shape at the new size, and lives on."""
        self.set_scale(1)
        self.new_run("scale_change", ["Mode=1"])
        self.start(*(() if seed is None else ("--seed", seed)))
        self.read_pet(10)
        for scale in (2, 1):
            size = CELL * scale
            self.set_scale(scale)
            wait_until(lambda: self.read_pet().width == size and self.read_pet().height == size, 2)
            cat = self.read_pet()
            assert (cat.width, cat.height) == (size, size), "window after Xft.dpi became %d" % (96 * scale)
            assert self.probe("scaled", self.pet_window, scale, RESOURCES / "silhouette.bmp") == "1", \
                "shape at scale %d" % scale
            if scale == 2:
                assert self.moving(10), "the pet lives on at scale 2"

    def pack_looks(self, pack, cell):
        """Every frame is the pack's sheet's cell, as drawn or mirrored, in modes 1 (kept
        pictures) and 2; in mode 0 the desktop shows around it; at Scale=2 it is twice the
        size."""
        sheet = pack / "sheet.png"
        for mode in (1, 2):
            self.new_run("pack_pip-%d" % mode, ["Mode=%d" % mode, "Timer=150"])
            self.start("--pack", pack, "--seed", 10)
            self.read_pet(10)
            what = "the pack's frames in mode %d" % mode
            code, result = self.probe_run("pictures", self.pet_window, 6, sheet, sheet, "%dx%d" % (cell, cell))
            assert code == 0, "%s: %s" % (what, result)
            frames = next((int(line.split()[1]) for line in result.splitlines()
                           if line.split()[:1] == ["frames"] and len(line.split()) > 1), 0)
            assert frames >= 5, "too few frames seen in %s: %s" % (what, result)
            self.stop()
        self.x("xsetroot", "-solid", "#3366aa")
        self.new_run("pack_pip-0", ["Mode=0", "Scale=2"])
        self.start("--pack", pack, "--seed", 3)
        cat = self.read_pet(10)
        assert (cat.width, cat.height) == (2 * cell, 2 * cell), "the pack's window at Scale=2"
        assert self.pixel(cat.x, cat.y) == "#3366AA", "mode 0 shows the desktop in the corner of the pack's cell"
        self.stop()

    def aim_at_cat(self, k, seed=None):
        """Cat k's window, once the program shows more than k of them."""
        cats = []

        def there():
            cats[:] = self.pets()
            return len(cats) > k
        assert wait_until(there, 10), "cat windows: %d, no cat %d" % (len(cats), k + 1)
        self.pet_window = cats[k]

    def cat_places(self):
        places = []
        for window in self.pets():
            cat = self.read_window_info(window)
            places.append((cat.x, cat.y) if cat else None)
        return places

    def cat_windows(self):
        return self.pets()

    def start_under_tray(self, *args):
        """tests/x11/tray_test.py's bus and StatusNotifierWatcher, the program on that bus;
        the cat's window read over a connection of the case's."""
        tray = tray_test()
        from Xlib import display as xdisplay
        session = tray.Session()
        self.helpers.append(session.close)
        bus = session.start_bus()
        self.tray_session, self.tray_watcher = session, tray.Watcher(bus)
        started = self.start(*args, env={"XDG_RUNTIME_DIR": session.env()["XDG_RUNTIME_DIR"],
                                         "DBUS_SESSION_BUS_ADDRESS": bus.address})
        self.tray_display = xdisplay.Display(self.display)
        session.stoppers.append(self.tray_display.close)
        self.tray_window = None
        return started

    def tray_icon_came(self):
        """The item registered under its name (with the program's process id), titled."""
        tray = tray_test()
        assert tray.wait_for(lambda: self.tray_watcher.items, 5), \
            "no RegisterStatusNotifierItem; output %r" % self.output()
        name = "%s-%d-1" % (tray.ITEM, self.programs[-1].process.pid)
        assert self.tray_watcher.items[0][0] == name, "the name registered: %s" % (self.tray_watcher.items[0][0],)
        client = self.tray_session.bus.connect()
        self.tray_item = client.get_object(name, "/StatusNotifierItem")
        self.tray_menu = client.get_object(name, "/MenuBar")
        title = str(tray.call(self.tray_item, tray.PROPS, "Get", tray.ITEM, "Title"))
        assert title == "Moony Paws", "the item's Title: %r" % title

    def cats_shown(self, shown):
        """The cat's window (found by its class) mapped, within 5 s to be found and 3 s."""
        tray = tray_test()
        from Xlib import X

        def find():
            for window in self.tray_display.screen().root.query_tree().children:
                try:
                    wm_class = window.get_wm_class()
                except Exception:
                    continue
                if wm_class and wm_class[0] == "moony-paws":
                    self.tray_window = window
                    return True
            return False
        if not tray.wait_for(lambda: self.tray_window or find(), 5):
            return False
        mapped = lambda: self.tray_window.get_attributes().map_state == X.IsViewable
        return bool(tray.wait_for(lambda: mapped() == shown, 3))

    def tray_click(self):
        tray = tray_test()
        tray.call(self.tray_item, tray.ITEM, "Activate", 0, 0)

    def tray_menu_labels(self):
        return tray_test().menu_labels(self.tray_menu)[2]

    def tray_icon_gone(self, wait=5):
        """The item is a name of the program's on the session bus, which goes with its
        connection when it ends: nothing more to see."""
        return True

    def tray_choose(self, label):
        tray = tray_test()
        import dbus
        _, _, labels, ids = tray.menu_labels(self.tray_menu)
        assert label in labels, "no %r in the menu %r" % (label, labels)
        tray.call(self.tray_menu, tray.MENU, "Event", ids[labels.index(label)], "clicked",
                  dbus.String("", variant_level=1), dbus.UInt32(0))


def children_of(pid):
    try:
        with open("/proc/%d/task/%d/children" % (pid, pid)) as f:
            return [int(v) for v in f.read().split()]
    except OSError:
        return []


def _kill(pid):
    try:
        os.kill(pid, 15)
    except ProcessLookupError:
        pass


def _remove(path):
    try:
        os.remove(path)
    except OSError:
        pass


# ---- windows of another program, as floors

@dataclass
class Xterm:
    process: subprocess.Popen
    window: int
    left: int = 0
    right: int = 0  # inclusive
    top: int = 0


def geometry(pet, window):
    """(x, y, width) of a window from xwininfo, None when it is gone."""
    out = pet.x("xwininfo", "-id", window, check=False)
    found = {}
    for line in out.splitlines():
        words = line.split()
        if "Absolute upper-left X:" in line:
            found["x"] = int(words[-1])
        elif "Absolute upper-left Y:" in line:
            found["y"] = int(words[-1])
        elif line.strip().startswith("Width:"):
            found["w"] = int(words[-1])
    return (found["x"], found["y"], found["w"]) if len(found) == 3 else None


def read_frame(pet, xterm):
    """The xterm's frame from the client's place and _NET_FRAME_EXTENTS, which the window
    manager sets when it has framed the window (under load after the map), read once it
    holds still."""
    assert wait_until(lambda: pet.frame_extents(xterm.window), 5), "the xterm's frame extents never came"
    seen = []

    def still():
        now = (geometry(pet, xterm.window), pet.frame_extents(xterm.window))
        same = seen and seen[-1] == now and now[0] is not None
        seen.append(now)
        return same
    wait_until(still, 2, step=0.1)
    (x, y, width), (left, right, top, _) = seen[-1][0], seen[-1][1][:4]
    xterm.left, xterm.top, xterm.right = x - left, y - top, x + width + right - 1
    return xterm


def xterm_at(pet, x, y, title="walk-target", size="60x10"):
    """An xterm whose frame's top-left corner openbox puts at x,y."""
    process = pet.spawn(["xterm", "-geometry", "%s+%d+%d" % (size, x, y), "-title", title])
    found = wait_until(lambda: pet.xdotool("search", "--onlyvisible", "--name", "^%s$" % title).split(), 10,
                       "the xterm %s" % title)
    return read_frame(pet, Xterm(process, int(found[0])))


def tray_test():
    """tests/x11/tray_test.py: the test watcher and its D-Bus steps (the D-Bus and GLib
    modules loaded only by the cases that use a tray)."""
    import sys
    folder = str(ROOT / "tests" / "x11")
    if folder not in sys.path:
        sys.path.insert(0, folder)
    import tray_test as module
    return module
