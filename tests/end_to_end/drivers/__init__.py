"""The drivers of the real programs, one a backend, each a Driver (common.py) with the same
verbs for the same jobs."""
import importlib

# backend -> (module, class, the preset whose build it runs by default)
BACKENDS = {
    "win32": ("drivers.win32", "Win32Driver", "win64"),
    "x11": ("drivers.x11", "X11Driver", "x11"),
    "wayland": ("drivers.wayland", "WaylandDriver", "x11"),
}


def open_driver(backend, folder, build=None):
    """The backend's driver, its display started, runs under folder; build is the build
    folder of its program (default: build/PRESET in the tree)."""
    module, name, preset = BACKENDS[backend]
    cls = getattr(importlib.import_module(module), name)
    if build is None:
        from drivers.common import ROOT
        build = ROOT / "build" / preset
    return cls(folder, build)
