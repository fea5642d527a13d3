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
import time
from dataclasses import dataclass

ROOT = pathlib.Path(__file__).resolve().parents[3]
RESOURCES = ROOT / "resources"
CELL = 42  # the built-in cat's cell, in pixels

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

    def read_pet(self, wait=10):
        """The first cat's window, waited for up to wait seconds; fails the case without one."""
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

    # ---- the pointer, keys, the menu and windows (screen points in the desktop's units)
    #
    # Every driver has these verbs for these jobs. Where the backends still name a point
    # differently, the docstring says how each does; the cases that share a file use them
    # the same way on every backend.

    def output(self):
        """What the program last started wrote on standard output and error."""
        return self.programs[-1].output() if self.programs else ""

    def screenshot(self, path=None):
        """A shot of the whole screen as a PPM file, at path where given; its path."""
        raise NotImplementedError

    def pointer_to(self, x, y):
        """Moves the pointer to x, y."""
        raise NotImplementedError

    def click(self, button=None):
        """Presses and lets go a button where the pointer is (the left one by default)."""
        raise NotImplementedError

    def grab(self, *point):
        """Presses the left button on the cat and holds it: at a point of its shape the
        driver finds, or (X11) dx, dy from the window's corner, (Wayland) the screen point
        x, y. What was pressed; None when no press took."""
        raise NotImplementedError

    def drag(self, *points):
        """Moves the held pointer through the points ((x, y) each; Win32: one x, y)."""
        raise NotImplementedError

    def let_go(self):
        """Lets the held button go."""
        raise NotImplementedError

    def keys(self, *names):
        """Presses and lets go each key in turn (Escape, Return, Up, Down...)."""
        raise NotImplementedError

    def open_menu(self, *point):
        """A right click on the cat (Wayland: at the screen point x, y) until its pop-up menu
        shows beside it; what was clicked, None (or False) when no menu came."""
        raise NotImplementedError

    def choose(self, key):
        """Picks an item of the open menu by its underlined letter; True once it closed."""
        raise NotImplementedError

    def read_window(self, title, wait=5):
        """The window of that title (a dialog, a box), waited for up to wait seconds, as a
        Window; None when none came."""
        raise NotImplementedError

    def set_field(self, *control_and_text):
        """Replaces the text of an edit control, as a user types it: (window, id, text) on
        X11, (control, text) under Wine."""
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

    def click_button(self, window, id):
        """Clicks the middle of the control id of window, as a user does."""
        raise NotImplementedError

    def type_into(self, window, id, text):
        """Replaces the text of the edit control id of window, as a user types it."""
        raise NotImplementedError

    def box_says(self, box, text):
        """Whether the message box read as box said text (Win32: its texts are text; X11: the
        program wrote text on standard error, as it does for each box)."""
        raise NotImplementedError

    def close_box(self, box):
        """A click on the message box's OK (Win32: Enter over it); True once it went."""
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

    def held_at(self, x, y, pointer):
        """Whether the cat held by the pointer, which is at the point pointer, shows with its
        window's corner at x, y within a few seconds."""
        raise NotImplementedError

    def walk_pack_path(self, pack, seed, timer, cell):
        """Starts the program in the run with --pack (the pack folder) and --seed (its tick
        timer ms long) and follows the pack's cat, cell pixels square, against the
        simulator's path for that pack and seed on this screen, with what the backend can see
        of it: fails the case at the first difference, or when too little was seen; returns
        what was seen."""
        raise NotImplementedError

    def walk_cats_paths(self, seed, timer, count):
        """Starts the program in the run (its settings ask for count cats) with --seed (its
        tick timer ms long) and follows every cat with what the backend can see of them, cat
        k against the simulator's path for seed plus k: fails the case at the first
        difference; returns the cats as the backend knows them."""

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
