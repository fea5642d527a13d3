"""The end-to-end cases' common ground: which backends run (--backend, every one when not
given), each case run once per backend it is marked for, and the driver of that backend,
fresh for each case and stopped with it, whatever the case's end.

    python3 -m pytest tests/end_to_end --backend x11 --build build/x11
"""
import os
import sys

import pytest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from drivers import BACKENDS, open_driver  # noqa: E402


def pytest_addoption(parser):
    parser.addoption("--backend", action="append", choices=sorted(BACKENDS),
                     help="a backend to run the cases on (repeatable; default: every one)")
    parser.addoption("--build", action="append", default=[], metavar="[BACKEND=]DIR",
                     help="the build folder of a backend's program (default: build/<preset>)")


def pytest_generate_tests(metafunc):
    if "backend" not in metafunc.fixturenames:
        return
    chosen = metafunc.config.getoption("backend") or list(BACKENDS)
    marker = metafunc.definition.get_closest_marker("backends")
    allowed = marker.args if marker else BACKENDS
    metafunc.parametrize("backend", [name for name in chosen if name in allowed])


def pytest_collection_modifyitems(config, items):
    # A case for none of the chosen backends is left out, not reported as skipped.
    items[:] = [item for item in items
                if "backend" not in getattr(item, "fixturenames", ()) or
                getattr(getattr(item, "callspec", None), "params", {}).get("backend") in BACKENDS]


def build_folders(config):
    folders = {}
    for word in config.getoption("build"):
        name, _, folder = word.rpartition("=")
        folders[name or "*"] = os.path.abspath(folder)
    return folders


@pytest.fixture
def pet(request, backend, tmp_path):
    """The driver of the case's backend: its own display (or desktop) and run folders under
    the case's temporary folder; everything it started stops when the case ends."""
    folders = build_folders(request.config)
    driver = open_driver(backend, tmp_path, folders.get(backend) or folders.get("*"))
    try:
        yield driver
    finally:
        driver.close()
