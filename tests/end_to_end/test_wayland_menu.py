"""The Wayland program's pop-up menu (its opening, closing and items are test_menu.py's):
its letters follow the keyboard's layout. Option and About show the toolkit's dialogs
through Xwayland, or say on standard error why they cannot: no X server, or the toolkit
module beside the program cut short."""
import shutil

import pytest

from drivers.wayland import MENU_FACE

pytestmark = pytest.mark.backends("wayland")


def test_menu_letters(pet):
    """The items' letters follow the keyboard's layout (the keymap the compositor sends): on
    French keys the one where US keys have q types a, and opens the About box."""
    for layout in ("us", "fr"):
        key_a, key_q = ("AD01", "AC01") if layout == "fr" else ("AC01", "AD01")
        pet.restart_desktop(layout)
        pet.new_run("letters-" + layout, ["Timer=1000"])
        pet.start("--seed", 18)
        x, y = pet.at_start(18, layout + ": pet")
        px, py = x + 21, y + 30
        assert pet.open_menu_at(px, py), "no menu after a right click (%s, for q)" % layout
        pet.keys(key_q)
        assert pet.holds(lambda: pet.pixel(px + 10, py + 14) == MENU_FACE, 0.3), "%s: q closed the menu" % layout
        assert pet.choose(key_a), "%s: a left the menu open" % layout
        assert pet.wait_output("About box cannot be shown"), "%s: a did not ask for the About box" % layout


def test_dialogs_without_x(pet):
    """Option and About without an X server: a line on standard error, and the cat goes on."""
    pet.new_run("no-x", ["Timer=1000"])
    program = pet.start("--seed", 18)
    x, y = pet.at_start(18)
    px, py = x + 21, y + 30
    assert pet.open_menu_at(px, py), "no menu after a right click (for Option)"
    pet.click_item(px, py, "Option")
    assert pet.open_menu_at(px, py), "no menu after a right click (for About)"
    pet.click_item(px, py, "About")
    pet.wait_output("About box cannot be shown without an X server")
    assert "Option dialog cannot be shown without an X server" in program.output(), \
        "no word on the Option dialog: " + program.output()
    assert "About box cannot be shown without an X server" in program.output(), \
        "no word on the About box: " + program.output()
    assert program.wait_exit(1) is None, "the program ended without its dialogs: " + program.output()


def test_module_cut(pet):
    """The toolkit module cut short beside the program: asked for the Option dialog, the
    program names the module on standard error and lives on; its own menu still ends it."""
    run = pet.new_run("module-cut", ["Timer=1000"])
    (run / "bin").mkdir()
    shutil.copy2(pet.program, run / "bin")
    module = (pet.build / "moony-paws-ui.so").read_bytes()
    (run / "bin" / "moony-paws-ui.so").write_bytes(module[:len(module) // 2])
    program = pet.start("--seed", 18, program=run / "bin" / "moony-paws-wayland")
    x, y = pet.at_start(18)
    px, py = x + 21, y + 30
    assert pet.open_menu_at(px, py), "no menu after a right click (for Option)"
    pet.click_item(px, py, "Option")
    assert pet.open_menu_at(px, py), "no menu after a right click (for Exit)"
    damaged = "cannot be shown: %s is damaged" % (run / "bin" / "moony-paws-ui.so")
    assert pet.wait_output(damaged), "the cut module not named: " + program.output()[:300]
    pet.click_item(px, py, "Exit")
    code = program.wait_exit(5)
    assert code is not None, "the program ended after Exit"
    assert code == 0, "exit status after Exit"


def test_dialogs_through_xwayland(pet):
    """Option and About through Xwayland: the toolkit's dialogs, opened from the menu."""
    pet.new_run("dialogs", ["Timer=1000"])
    pet.start("--seed", 18, with_x=True)
    x, y = pet.at_start(18)
    px, py = x + 21, y + 30
    assert pet.open_menu_at(px, py), "no menu after a right click (for Option)"
    pet.click_item(px, py, "Option")
    assert pet.read_window("Moony Paws - Option", 5), "the Option dialog on Xwayland"
    assert pet.open_menu_at(px, py), "no menu after a right click (for About)"
    pet.click_item(px, py, "About")
    assert pet.read_window("About Moony Paws", 5), "the About box on Xwayland"
