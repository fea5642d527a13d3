"""The Wayland program's pop-up menu: a right click or a double click opens it beside the
pointer, each item's letter underlined; Escape, a click outside it and Continue close it;
Exit ends the program. The letters follow the keyboard's layout. Option and About show the
toolkit's dialogs through Xwayland, or say on standard error why they cannot: no X server,
or the toolkit module beside the program cut short."""
import shutil

import pytest

from drivers.wayland import MENU_FACE

pytestmark = pytest.mark.backends("wayland")

CLOSED = "a03030"  # the window beneath, where the menu was


def menu_closed(pet, px, py, how):
    assert pet.wait_pixel(px + 10, py + 14, CLOSED), "the menu stayed open (%s)" % how


def test_menu(pet):
    pet.window_beneath()
    pet.new_run("menu", ["Timer=1000"])
    program = pet.start("--seed", 18)
    x, y = pet.at_start(18)
    px, py = x + 21, y + 30
    assert pet.open_menu(px, py), "no menu after a right click (first)"
    # Each item's key underlined, as on X11: a line under the first letter, below the text's
    # baseline (12 pixels down a label 15 high, centred in a row of 22; the menu's corner a
    # pixel from the click, its text 24 pixels in).
    shot = pet.screenshot()
    for label, row in pet.MENU_ROWS.items():
        top = py + 1 + row
        assert pet.picture("line", shot, px + 1 + 25, top + 15, 4, 5)[0] == "yes", \
            "%s: its letter underlined" % label
    shot.unlink()
    pet.keys("escape")
    menu_closed(pet, px, py, "Escape")
    assert pet.open_menu(px, py), "no menu after a right click (second)"
    pet.pointer_to(700, 500)
    pet.click("left")
    menu_closed(pet, px, py, "a click outside")
    assert pet.clicks()[0] == 0, "clicks the window got from a click that closed the menu"
    # A double click opens it too.
    pet.pointer_to(px, py)
    pet.click("left")
    pet.click("left")
    assert pet.menu_shown(px, py), "no menu after a double click"
    pet.keys("escape")
    menu_closed(pet, px, py, "Escape after a double click")
    assert pet.open_menu(px, py), "no menu after a right click (third)"
    pet.keys("down", "return")
    menu_closed(pet, px, py, "Continue by the keyboard")
    assert program.wait_exit(1) is None, "the program ended after Continue: " + program.output()
    assert pet.open_menu(px, py), "no menu after a right click (fourth)"
    pet.click_item(px, py, "Exit")
    code = program.wait_exit(5)
    assert code is not None, "the program ended after Exit"
    assert code == 0, "exit status after Exit"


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
        assert pet.open_menu(px, py), "no menu after a right click (%s, for q)" % layout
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
    assert pet.open_menu(px, py), "no menu after a right click (for Option)"
    pet.click_item(px, py, "Option")
    assert pet.open_menu(px, py), "no menu after a right click (for About)"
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
    assert pet.open_menu(px, py), "no menu after a right click (for Option)"
    pet.click_item(px, py, "Option")
    assert pet.open_menu(px, py), "no menu after a right click (for Exit)"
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
    assert pet.open_menu(px, py), "no menu after a right click (for Option)"
    pet.click_item(px, py, "Option")
    assert pet.read_window("Moony Paws - Option"), "the Option dialog on Xwayland"
    assert pet.open_menu(px, py), "no menu after a right click (for About)"
    pet.click_item(px, py, "About")
    assert pet.read_window("About Moony Paws"), "the About box on Xwayland"
