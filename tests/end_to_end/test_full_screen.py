"""Full Screen, the courtesy to full-screen windows: with 1 (the default) a full-screen window
over the cat's screen hides every cat and they come back when it ends; with 0 they stay above
it. Each driver's under_full_screen makes the window and looks its backend's way: probe.py's
steps on X11 (a small window and an unmarked or inactive one hide nothing), the screen's
pixels on Wayland, the pet's X window under Wine (hidden in place, back where it was)."""

# Each backend's runs: (name, settings, seed, whether the cats hide, cats). A slow tick
# where a cat is looked at in place, a fast one where it must be seen moving on.
RUNS = {
    "x11": [("full_screen", ["Timer=60"], 2, True, 1),
            ("full_screen-0", ["Full Screen=0"], 2, False, 1),
            ("full_screen-3", ["Cats=3", "Timer=60"], 2, True, 3)],
    "wayland": [("above", ["Timer=1000", "Full Screen=0"], 18, False, 1),
                ("under", ["Timer=1000", "Full Screen=1"], 18, True, 1)],
    "win32": [("fullscreen", ["Timer=1000"], None, True, 1)],
}


def test_full_screen(pet):
    for name, settings, seed, hides, cats in RUNS[pet.backend]:
        pet.new_run(name, settings)
        pet.under_full_screen(seed, hides, cats)
        pet.stop()
