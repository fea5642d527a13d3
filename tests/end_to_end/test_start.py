"""The program starts as a user meets it: one cat's window, the cell's size, inside the
primary screen, its place the simulator's first one for the seed."""


def test_start(pet):
    pet.new_run("start")
    pet.start("--seed", 7)
    cat = pet.read_pet()
    assert (cat.width, cat.height) == (42, 42)
    assert cat.shown
    width, height = pet.screen
    assert 0 <= cat.x <= width - 42 and 0 <= cat.y <= height - 42, "the cat at %d,%d" % (cat.x, cat.y)
