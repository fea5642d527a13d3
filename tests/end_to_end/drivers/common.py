"""What every driver shares: waits with deadlines, run folders with their settings file,
the program's process, the simulator's path, and the verbs each backend's driver gives the
cases (a verb a backend cannot do raises NotImplementedError, and the case is not marked
for that backend)."""
import os
import pathlib
import re
import shutil
import signal
import subprocess
import sys
import time
from dataclasses import dataclass

ROOT = pathlib.Path(__file__).resolve().parents[3]
RESOURCES = ROOT / "resources"
CELL = 42  # the built-in cat's cell, in pixels
PIXELS = ROOT / "tests" / "win32" / "e2e" / "pixels.py"  # questions about a rectangle of PPM shots

# Nested desktops (Xephyr inside a case's display): two heads side by side, top-aligned (an
# L-shaped desktop with a gap below the second), with RandR off so that programs read
# Xinerama's heads; and one head with RandR, whose mode a client can change.
XEPHYR_LAYOUTS = {
    "two": ["+xinerama", "-extension", "RANDR", "-screen", "1024x768+0+0", "-screen", "800x600+1024+0"],
    "changing": ["-screen", "1024x768"],
}


def resource_ids():
    """The program's resource and control ids by the header's names (IDC_SPEED, ...), and
    the Win32 buttons' beside them."""
    ids = {"IDOK": 1, "IDCANCEL": 2}
    for line in (RESOURCES / "resource_ids.h").read_text().splitlines():
        words = line.split()
        if len(words) >= 3 and words[0] == "#define":
            value = words[2].strip("()")
            if re.fullmatch(r"-?\d+", value):
                ids[words[1]] = int(value)
    return ids


IDS = resource_ids()


def wait_until(condition, seconds, what=None, step=0.05):
    """Calls condition until it gives something true, at most seconds long; returns that, or
    fails the case naming what was waited for (returns None when what is None)."""
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            if what is not None:
                raise AssertionError("waited %.1f s for %s" % (seconds, what))
            return None
        time.sleep(step)


@dataclass
class Pet:
    """A cat's window as the desktop shows it."""
    x: int
    y: int
    width: int
    height: int
    shown: bool = True


@dataclass
class Window:
    """A dialog or a message box: its title, its texts, its controls' labels."""
    title: str
    texts: list
    controls: list


@dataclass
class Grab:
    """A press on the cat that took: the pointer's point and the cat's window's corner then
    (their difference is the grab offset the held cat keeps)."""
    x: int
    y: int
    pet_x: int
    pet_y: int


def end_process(process):
    """Ends a helper process the case started (a window manager, a tray, a watcher): asked
    first, killed when it does not go within 5 s."""
    if process is not None and process.poll() is None:
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


class Program:
    """A started program: its process, standard output and error in files of the run."""

    def __init__(self, command, folder, env, log=None):
        # log: where the output goes when the run folder must hold nothing but the program's
        # own files (default out.log in the folder)
        self.out_path = log or folder / "out.log"
        with open(self.out_path, "wb") as out:
            self.process = subprocess.Popen(command, cwd=folder, env=env, stdout=out,
                                            stderr=subprocess.STDOUT, start_new_session=True)

    def running(self):
        return self.process.poll() is None

    def output(self):
        return self.out_path.read_text(errors="replace")

    def wait_exit(self, seconds):
        """The exit code once the program ended, or None when it still runs after seconds."""
        try:
            return self.process.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            return None

    def stop(self):
        if self.running():
            try:
                os.killpg(self.process.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            if self.wait_exit(5) is None:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait()


class Driver:
    """The verbs of the cases. A driver owns a display (or a desktop) of its own for one case,
    and a run folder per start."""

    backend = None
    screen = (1024, 768)     # the primary screen's size
    settings_name = "mpaws.ini"

    def __init__(self, folder, build):
        self.folder = pathlib.Path(folder)
        self.build = pathlib.Path(build)
        self.programs = []
        self.run = None

    def close(self):
        """Stops every program started and the display."""
        for program in self.programs:
            program.stop()
        self.programs = []

    # ---- runs and their settings

    def new_run(self, name="run", settings=None):
        """An empty run folder; settings (KEY=VALUE strings, or the file's whole text) written
        as the program writes its file. Returns the folder."""
        self.run = self.folder / name
        if self.run.exists():
            shutil.rmtree(self.run)
        self.run.mkdir(parents=True)
        self.prepare_run(self.run)
        if settings is not None:
            self.write_settings(settings)
        return self.run

    def prepare_run(self, run):
        """What the backend puts in a fresh run folder (a copy of the program, say)."""

    def settings_path(self):
        raise NotImplementedError

    def write_settings(self, settings):
        text = settings if isinstance(settings, str) else "[Setup]\n" + "".join(s + "\n" for s in settings)
        path = self.settings_path()
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(text.replace("\n", self.newline).encode())

    newline = "\n"

    def settings_text(self):
        """The settings file as the program left it, "" when there is none."""
        path = self.settings_path()
        return path.read_bytes().decode(errors="replace").replace("\r\n", "\n") if path.exists() else ""

    # ---- the program

    def start(self, *args):
        """Starts the program in the run folder with these arguments; returns its Program."""
        raise NotImplementedError

    def stop(self):
        """Stops the programs started."""
        for program in self.programs:
            program.stop()

    # ---- what the desktop shows

    def read_pet(self, wait=10, seed=None):
        """The first cat's window, waited for up to wait seconds; fails the case without one.
        seed: the run's --seed, where the backend finds the cat by the simulator's first place
        for it (Wayland: the screen's pixels cannot tell a cat from a window beneath). The
        pointer verbs (grab, open_menu) aim at the cat read last."""
        raise NotImplementedError

    def simulate(self, seed, ticks, margins=None, extra=()):
        """The simulator's life for seed on this backend's screen: a list of the fields of each
        tick's line (tick action frame state x y image mirrored ...); extra are more of its
        arguments (--pack DIR, --floors ...)."""
        command = [str(self.simulator()), "--seed", str(seed), "--screen", "%dx%d" % self.screen,
                   "--ticks", str(ticks)]
        if margins is not None:
            command += ["--margins", margins]
        command += [str(v) for v in extra]
        lines = subprocess.run(command, check=True, capture_output=True, text=True).stdout.splitlines()
        return [[int(v) for v in line.split()] for line in lines if line.strip()]

    def simulator(self):
        return self.build / "moony-paws-sim"

    def walk_seed_path(self, seed, timer):
        """Starts the program in the run with --seed (its tick timer ms long) and follows
        its cat against the simulator's path for seed on this screen, with what the backend
        can see of it: fails the case at the first difference, or when too little was seen."""
        raise NotImplementedError

    # ---- what a backend can tell (the shared cases ask these, never the backend's name)

    draws_mode_0 = True        # False: the program runs Mode=0 as mode 1 and says so once
    reads_controls = False     # True: a dialog's texts, fields and check boxes are read back
    work_area_changes = False  # True: the desktop's work area can change under a running program
    reads_tray_menu = False    # True: the tray icon's menu labels are read (tray_menu_labels)

    # ---- the pointer, keys, the menu and windows (screen points in the desktop's units)
    #
    # Every driver has these verbs with these signatures and meanings; the shared cases use
    # them the same way on every backend. Keys are named as xdotool names them (Escape,
    # Return, Down, a letter).

    def output(self):
        """What the program last started wrote on standard output and error."""
        return self.programs[-1].output() if self.programs else ""

    def screenshot(self, path=None):
        """A shot of the whole screen as a PPM file, at path where given (else a fresh file of
        the case's); its path."""
        raise NotImplementedError

    def pointer_to(self, x, y):
        """Moves the pointer to x, y."""
        raise NotImplementedError

    def click(self, button=1):
        """Presses and lets go a button where the pointer is: 1 the left one, 3 the right
        one (as X numbers them)."""
        raise NotImplementedError

    def grab(self, dx=None, dy=None):
        """Presses the left button on the cat read last and holds it: dx, dy from its window's
        corner, or without them at a point of its shape the driver finds. A press that took
        no hold (the cat may move between the look and the press) is let go and tried again
        where the backend can tell. A Grab, None when no press ever took."""
        raise NotImplementedError

    def drag(self, *points):
        """Moves the held pointer through the points, (x, y) each."""
        raise NotImplementedError

    def let_go(self):
        """Lets the held button go."""
        raise NotImplementedError

    def held_at(self, x, y, pointer):
        """Whether the cat held by the pointer, which is at the point pointer, shows with its
        window's corner at x, y within a few seconds."""
        raise NotImplementedError

    def stays_at(self, x, y, away):
        """Right after let_go: whether the cat let go with its window's corner at x, y stays
        there while the pointer goes on to away, instead of following it."""
        raise NotImplementedError

    def lives_within(self, bounds, seconds):
        """Fails the case unless the cat's window keeps its corner within bounds (least x,
        greatest x, least y, greatest y) for seconds, and the program runs on."""
        def inside():
            cat = self.read_pet(2)
            min_x, max_x, min_y, max_y = bounds
            assert min_x <= cat.x <= max_x, "x after the release: %d" % cat.x
            assert min_y <= cat.y <= max_y, "y after the release: %d" % cat.y
            return False
        wait_until(inside, seconds, step=0.3)
        assert self.running(), "running after the drag"

    def keys(self, *names):
        """Presses and lets go each key in turn (Escape, Return, Up, Down, a letter...)."""
        raise NotImplementedError

    def keys_over(self, window, *names):
        """Keys with the pointer over the middle of window (keys go to the window under the
        pointer: no window manager sets a focus)."""
        raise NotImplementedError

    def open_menu(self):
        """A right click on the cat read last until its pop-up menu shows beside it; the
        point clicked, None when no menu came."""
        raise NotImplementedError

    def choose(self, key):
        """Picks an item of the open menu by its underlined letter; True once it closed."""
        raise NotImplementedError

    def read_window(self, title, wait=0):
        """The window of that title (a dialog, a box), waited for up to wait seconds (0: one
        look), as a Window: its title, and where the backend reads them its place (x, y,
        width, height) and its controls by id in children; None when none came."""
        raise NotImplementedError

    def window_gone(self, title, wait=3):
        """True once no window titled title shows, waited for up to wait seconds."""
        raise NotImplementedError

    def read_box(self, wait=5):
        """The program's message box, waited for up to wait seconds; None when none came."""
        raise NotImplementedError

    def set_field(self, window, id, text):
        """Replaces the text of the edit control id of window, as a user types it."""
        raise NotImplementedError

    def answer_box(self, wait=5):
        """Answers the program's message box with Enter; True once it went."""
        raise NotImplementedError

    # ---- the menu, the dialogs and the boxes as the shared cases use them (test_menu.py,
    # test_dialogs.py, test_settings.py): one signature on every backend

    ids = {}  # the program's control ids by their header names, IDOK and IDCANCEL with them

    def running(self):
        """Whether the program started last still runs."""
        raise NotImplementedError

    def wait_exit(self, seconds=5):
        """The last program's exit code once it ended, None while it still runs after seconds."""
        raise NotImplementedError

    def menu_on_cat(self, what="menu"):
        """A right click on the cat until its pop-up menu shows, checked to stand where it was
        clicked (Win32: unless the screen's edge moved it); fails the case naming what when no
        menu came or it stood elsewhere. The point clicked."""
        raise NotImplementedError

    def menu_closed(self):
        """True once the pop-up menu no longer shows (waited for a few seconds)."""
        raise NotImplementedError

    def click_menu_item(self, label):
        """Clicks the item label (Continue, Option, About, Exit) of the open menu."""
        raise NotImplementedError

    def open_dialog(self, key, title):
        """The menu on the cat, the item of letter key chosen, and the window titled title
        read (waited for 5 s); None when it did not come."""
        raise NotImplementedError

    def move_off_cat(self, title):
        """The window titled title carried to the half of the screen the cat is not in, so that
        the cat can be right-clicked again; the window read again, None when it would not go."""
        raise NotImplementedError

    def window_count(self, title):
        """How many windows titled title show (the cat's own not counted)."""
        raise NotImplementedError

    def dialogs_open(self):
        """How many of the program's dialogs and message boxes show."""
        raise NotImplementedError

    def click_button(self, window, id):
        """Clicks the middle of the control id of window, as a user does."""
        raise NotImplementedError

    def box_says(self, box, text):
        """Whether the message box read as box said text (Win32: its texts are text; X11: the
        program wrote text on standard error, as it does for each box)."""
        raise NotImplementedError

    def box_text(self, box):
        """What the backend can read of the box's words, for a case's message."""
        raise NotImplementedError

    def close_box(self, box):
        """A click on the message box's OK (Win32: Enter over it); True once it went."""
        raise NotImplementedError

    def film_plays(self, window, seconds):
        """How many pixels of window (the About box) changed while nothing else happened,
        shots taken until 20 had or seconds passed: its film strip plays."""
        first = self.screenshot(self.folder / "film_a.ppm")
        second = self.folder / "film_b.ppm"
        counted = {"pixels": 0}

        def changed():
            self.screenshot(second)
            out = subprocess.run([sys.executable, str(PIXELS), "changed", *map(str, (
                first, second, window.x, window.y, window.width, window.height))],
                capture_output=True, text=True).stdout
            counted["pixels"] = int(out.strip().split("=")[1]) if "=" in out else 0
            return counted["pixels"] >= 20
        wait_until(changed, seconds)
        return counted["pixels"]

    def in_force(self, mode, top, bottom, left, right, timer):
        """For the program just started: fails the case unless its cat runs with these
        settings (Mode, the margins, Timer ms), as far as the backend sees them."""
        raise NotImplementedError

    def lives_on(self, seconds=10):
        """Whether the cat goes on living, as far as the backend sees it within seconds."""
        raise NotImplementedError

    expected_lines = ()  # texts the driver itself looked for in the program's output

    def unexpected_output(self, said=()):
        """What the program wrote that a user would not expect, "" when nothing: the lines of
        its standard output and error that carry none of the texts said (the words of boxes
        it showed, which the Linux programs write there too) nor of the lines the driver
        looked for (asked_for_window)."""
        parts = [part.strip() for text in (*said, *self.expected_lines) for part in text.splitlines()
                 if part.strip()]
        return "\n".join(line for line in self.output().splitlines()
                         if line.strip() and not any(part in line for part in parts))

    def stray_files(self):
        """Files the program left in its run folder besides its settings and what the driver
        put there; a case expects none."""
        raise NotImplementedError

    def window_beneath(self):
        """A window of another program beneath the cat, where the backend needs one to see the
        menu go; elsewhere nothing (X and Windows tell when a menu closed)."""

    def letters_not_underlined(self, x, y):
        """The items of the menu opened at x, y whose key shows no underline, where the
        backend looks at the menu's pixels (Wayland, whose program draws its menu itself with
        its own font code); none elsewhere, where Xlib and Windows draw the "&" labels."""
        return []

    def click_outside_and_double_click(self, x, y):
        """Fails the case unless a click outside the menu opened at x, y closes it reaching no
        window, and a double click on the cat opens it, where the case's window beneath
        counts the clicks (Wayland); nothing elsewhere: test_x11_desktops.py clicks outside
        the menu under each window manager and test_win32_menu.py opens it by double clicks."""

    def asked_for_window(self, title, wait=5):
        """Whether the program showed the window titled title within wait seconds (put away
        again with Escape over it, as a user does), or said it cannot (Wayland without an X
        server: the line on standard error naming it)."""
        window = self.read_window(title, wait)
        if window is None:
            return False
        self.keys_over(window, "Escape")
        return self.window_gone(title, 5)

    def sleeps_while_hidden(self, seconds=10):
        """With every cat hidden, whether the program hardly wakes: its voluntary context
        switches in seconds (a count over a span, not a wait for a condition), 10 at most,
        written to hidden-wakeups in the run."""
        pid = self.programs[-1].process.pid
        before = wakeups(pid)
        time.sleep(seconds)  # a count over a span, not a wait for a condition
        hidden = wakeups(pid) - before
        (self.run / "hidden-wakeups").write_text("%d\n" % hidden)
        return hidden <= 10

    def tray_icon_gone(self, wait=5):
        """Whether the program's tray icon went with it within wait seconds."""
        raise NotImplementedError

    def menu_drawn_at_scale(self, scale):
        """Starts the program in a run of its own and fails the case unless its pop-up menu is
        drawn at scale, as far as the backend sees it."""
        raise NotImplementedError

    def follows_scale_change(self, seed):
        """Fails the case unless a running program's cat follows the desktop's scaling changed
        to 2 and back to 1: drawn and shaped at the new size, living on."""
        raise NotImplementedError

    def pack_looks(self, pack, cell):
        """Fails the case unless the pack's cat (cell pixels square) is drawn as the pack
        draws it, as far as the backend sees it beyond its walk."""
        raise NotImplementedError

    def aim_at_cat(self, k, seed=None):
        """The pointer verbs (grab, open_menu, held_at) aim at cat k (from 0) of the running
        program from now on; seed: the run's --seed, where the backend finds cat k by the
        simulator's first place for seed plus k."""
        raise NotImplementedError

    def cat_places(self):
        """Every cat's window corner, in the order the cats were made (None for one not
        seen)."""
        raise NotImplementedError

    def cat_windows(self):
        """The cats' windows still shown (empty once the program ended with its cats)."""
        raise NotImplementedError

    def forget_login(self):
        """No record of starting at login before the case (put back as it was at its end)."""
        raise NotImplementedError

    def login_command(self):
        """What the desktop would run at login for the program started last: the autostart
        entry's Exec (X11), the Run value (Win32); None without a record."""
        raise NotImplementedError

    def expected_login_command(self):
        """The login command the program started last should record for itself."""
        raise NotImplementedError

    def answer_message(self, wait=15):
        """The program's word to the user before its cat: the text of its message box,
        answered with Enter as a user does (X11, Windows), or what it wrote on standard
        error (Wayland, where no X server shows a box). (text, gone): text None when no word
        came within wait seconds, gone False when the box stayed."""
        raise NotImplementedError

    def walk_pack_path(self, pack, seed, timer, cell, mirrored=False):
        """Starts the program in the run with --pack (the pack folder) and --seed (its tick
        timer ms long) and follows the pack's cat, cell pixels square, against the
        simulator's path for that pack and seed on this screen, with what the backend can see
        of it: fails the case at the first difference, or when too little was seen (with
        mirrored, also when the cat was never seen mirrored, where the backend counts it);
        returns what was seen."""
        raise NotImplementedError

    def walk_cats_paths(self, seed, timer, count):
        """Starts the program in the run (its settings ask for count cats) with --seed (its
        tick timer ms long) and follows every cat with what the backend can see of them, cat
        k against the simulator's path for seed plus k: fails the case at the first
        difference; returns the cats as the backend knows them."""
        raise NotImplementedError

    # ---- the desktop around the cat: its work area

    def announce_work_area(self, reserved):
        """The desktop says a panel reserves reserved pixels along an edge of the screen (X11:
        the bottom, in the root's _NET_WORKAREA; Wayland: the top, a layer surface's exclusive
        zone); the work area that leaves, (left, top, right, bottom)."""
        raise NotImplementedError

    def keeps_within(self, area, seed, what):
        """Fails the case (naming what) unless the cat of the program running with --seed
        keeps inside area ((left, top, right, bottom)): X11 carries it to the bottom edge and finds it held on
        area's, Wayland follows its seeded path on a screen of area's size at area's corner."""
        raise NotImplementedError

    # ---- full-screen windows

    def under_full_screen(self, seed, hides, cats=1):
        """Starts the program in the run (with --seed unless seed is None) and puts a
        full-screen window over its cats' screen, the backend's way; fails the case unless
        every cat hides under it and comes back when it ends (hides), or stays above it (not
        hides)."""
        raise NotImplementedError

    # ---- other programs' windows as floors

    def floor_window(self, x, y):
        """A window of another program under a window manager, its frame's top-left corner at
        x, y (X11: an xterm under openbox; Win32: display-tool's plank): its top edge as the
        simulator's --floors takes it, (left, right inclusive, top)."""
        raise NotImplementedError

    def walk_floor_path(self, seed, timer, floor):
        """Starts the program in the run with --seed (its tick timer ms long) and follows its
        cat against the simulator's path for seed with --floors floor, as the backend sees it;
        fails the case at the first difference or when too little was seen."""
        raise NotImplementedError

    # ---- the desktop's scaling

    def set_scale(self, scale):
        """The desktop's scaling, for the programs started from now on (X11: Xft.dpi, which
        a running program follows too; Win32: the prefix's DPI; Wayland: the output's scale,
        its mode as many times larger)."""
        raise NotImplementedError

    def drawn_at_scale(self, seed, scale):
        """Fails the case unless the running program's cat (started with --seed unless seed
        is None) is drawn at scale, as far as the backend can see: a window scale times the
        cell, each sprite pixel a scale by scale block of one colour."""
        raise NotImplementedError

    # ---- the tray icon

    def start_under_tray(self, *args):
        """The desktop's tray first (X11: a session bus of the case's with the test
        StatusNotifierWatcher; Wayland: the test panel's bus and watcher; Win32: the test
        XEmbed tray), then the program started in the run with args; its Program."""
        raise NotImplementedError

    def tray_icon_came(self):
        """Waits for the program's icon in the tray (its item registered with the watcher,
        or docked, once); fails the case when it does not come."""
        raise NotImplementedError

    def cats_shown(self, shown):
        """Whether the cat is shown (shown True) or hidden (False) within the backend's
        deadline (its window mapped or not, its surface on the screen or gone)."""
        raise NotImplementedError

    def tray_click(self):
        """A left click on the tray icon (its item's Activate)."""
        raise NotImplementedError

    def tray_menu_labels(self):
        """The labels of the tray icon's menu, in order ("separator" for a line)."""
        raise NotImplementedError

    def tray_choose(self, label):
        """Clicks the tray icon's menu item of that label (Win32: opened with a right click,
        the item picked by its first letter); fails the case when it cannot."""
        raise NotImplementedError


def wakeups(pid):
    """A process's voluntary context switches so far (every thread's)."""
    total = 0
    for status in pathlib.Path("/proc/%d/task" % pid).glob("*/status"):
        try:
            lines = status.read_text().splitlines()
        except OSError:
            continue
        for line in lines:
            if line.startswith("voluntary_ctxt_switches:"):
                total += int(line.split()[1])
    return total
