"""The tray icon (Tray Icon=1, the default), on each backend's test tray: the icon comes, a
left click hides the cat and a second shows it, and the menu's Exit ends the program with
status 0. The menu's Hide and Bring back where the driver reads its labels (the X11 and
Wayland programs' StatusNotifier menu); on Wayland the hidden program hardly wakes and the
menu's Option and About ask for their windows; under Wine the icon goes with the program."""
from drivers.common import wait_until

# Each backend's settings (None: no file), seed (None: no --seed), how long the menu's first
# item may take to say Show, and how long the program may take to end after Exit.
RUNS = {
    "x11": (None, 3, 3, 3),
    "wayland": (["Timer=150"], 18, 0, 5),
    "win32": (["Timer=700"], None, None, 10),
}


def test_tray_icon(pet):
    settings, seed, show_label, exit_wait = RUNS[pet.backend]
    run = pet.new_run("tray_icon", settings)
    program = pet.start_under_tray(*(() if seed is None else ("--seed", seed)))
    assert pet.cats_shown(True), "no cat at the start"
    pet.tray_icon_came()
    if pet.backend == "wayland":
        labels = "|".join(pet.tray_menu_labels())
        assert labels == "Hide|Bring back|separator|Option...|About...|separator|Exit", "the menu: " + labels

    pet.tray_click()
    assert pet.cats_shown(False), "a left click on the icon did not hide the cat"
    if show_label is not None:
        assert wait_until(lambda: pet.tray_menu_labels()[0] == "Show", show_label), \
            "the menu's first item while hidden: %s" % pet.tray_menu_labels()
    if pet.backend == "wayland":
        # No timer while hidden: voluntary context switches in 10 s, a generous bound on a count.
        from drivers.wayland import wakeups
        before = wakeups(program.pid)
        pet.pace(10)  # a count over a span, not a wait for a condition
        hidden = wakeups(program.pid) - before
        (run / "hidden-wakeups").write_text("%d\n" % hidden)
        assert hidden <= 10, "wake-ups in 10 s while hidden: %d" % hidden
    pet.tray_click()
    assert pet.cats_shown(True), "a second left click did not show the cat"
    if pet.backend == "wayland":
        assert pet.tray_menu_labels()[0] == "Hide", "the first item once shown"

    if pet.backend != "win32":
        pet.tray_choose("Hide")
        assert pet.cats_shown(False), "the menu's Hide did not hide the cat"
        pet.tray_choose("Bring back")
        assert pet.cats_shown(True), "Bring back did not show the hidden cat"
    if pet.backend == "x11":
        cat = pet.read_pet()
        width, height = pet.screen
        assert 0 <= cat.x <= width - cat.width and 0 <= cat.y <= height - cat.height, \
            "Bring back puts the cat on the screen: at %d,%d" % (cat.x, cat.y)
    if pet.backend == "wayland":
        # Option and About as the cat's menu opens them: here, with no X server, their lines.
        pet.tray_choose("Option...")
        pet.tray_choose("About...")
        pet.wait_output("About box cannot be shown")
        assert "Option dialog cannot be shown without an X server" in program.output(), \
            "the tray's Option... did not ask for the dialog: " + program.output()
        assert "About box cannot be shown without an X server" in program.output(), \
            "the tray's About... did not ask for the box: " + program.output()

    pet.tray_choose("Exit")
    code = program.wait_exit(exit_wait)
    assert code is not None, "the program did not end after the tray menu's Exit"
    assert code == 0, "exit status after the tray menu's Exit"
    if pet.backend == "win32":
        assert wait_until(pet.tray_host.gone, 5), "the icon stayed in the tray after Exit"
        assert pet.fault_in_log() == "", "tray icon: Wine reported a fault: %s" % pet.fault_in_log()
