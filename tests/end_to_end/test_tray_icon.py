"""The tray icon (Tray Icon=1, the default), on each backend's test tray: the icon comes, a
left click hides the cat and a second shows it, and while hidden the program hardly wakes;
the menu's Hide and Bring back hide the cat and put it back on the screen; its Option and
About ask for their windows (on Wayland without an X server: their lines on standard error);
its Exit ends the program with status 0, the icon going with it and nothing unexpected on its
output. Where the driver reads the menu's labels (the X11 and Wayland programs'
StatusNotifier menu) they are checked too, the first one saying Show while the cat hides."""
from drivers.common import wait_until

ABOUT_TITLE = "About Moony Paws"
OPTION_TITLE = "Moony Paws - Option"
LABELS = "Hide|Bring back|separator|Option...|About...|separator|Exit"

# Each backend's settings (None: no file), seed (None: no --seed), how long the menu's first
# item may take to say Show, and how long the program may take to end after Exit.
RUNS = {
    "x11": (None, 3, 3, 3),
    "wayland": (["Timer=150"], 18, 0, 5),
    "win32": (["Timer=700"], None, None, 10),
}


def test_tray_icon(pet):
    settings, seed, show_label, exit_wait = RUNS[pet.backend]
    pet.new_run("tray_icon", settings)
    program = pet.start_under_tray(*(() if seed is None else ("--seed", seed)))
    assert pet.cats_shown(True), "no cat at the start"
    pet.tray_icon_came()
    if pet.reads_tray_menu:
        labels = "|".join(pet.tray_menu_labels())
        assert labels == LABELS, "the menu: " + labels

    pet.tray_click()
    assert pet.cats_shown(False), "a left click on the icon did not hide the cat"
    if pet.reads_tray_menu:
        assert wait_until(lambda: pet.tray_menu_labels()[0] == "Show", show_label), \
            "the menu's first item while hidden: %s" % pet.tray_menu_labels()
    # No timer while hidden: voluntary context switches in 10 s, a generous bound on a count.
    assert pet.sleeps_while_hidden(10), "the program woke while hidden (hidden-wakeups in the run)"
    pet.tray_click()
    assert pet.cats_shown(True), "a second left click did not show the cat"
    if pet.reads_tray_menu:
        assert pet.tray_menu_labels()[0] == "Hide", "the first item once shown"

    pet.tray_choose("Hide")
    assert pet.cats_shown(False), "the menu's Hide did not hide the cat"
    pet.tray_choose("Bring back")
    assert pet.cats_shown(True), "Bring back did not show the hidden cat"
    cat = pet.read_pet()
    width, height = pet.screen
    assert 0 <= cat.x <= width - cat.width and 0 <= cat.y <= height - cat.height, \
        "Bring back puts the cat on the screen: at %d,%d" % (cat.x, cat.y)
    # Option and About as the cat's menu opens them.
    pet.tray_choose("Option...")
    assert pet.asked_for_window(OPTION_TITLE), "the tray's Option... did not ask for the dialog: " + pet.output()
    pet.tray_choose("About...")
    assert pet.asked_for_window(ABOUT_TITLE), "the tray's About... did not ask for the box: " + pet.output()

    pet.tray_choose("Exit")
    code = program.wait_exit(exit_wait)
    assert code is not None, "the program did not end after the tray menu's Exit"
    assert code == 0, "exit status after the tray menu's Exit"
    assert pet.tray_icon_gone(5), "the icon stayed in the tray after Exit"
    assert pet.unexpected_output() == "", "tray icon: unexpected output: %s" % pet.unexpected_output()[:300]
