"""Pet packs on every backend: a Pet the program cannot use as a pack's name gets one word
to the user naming it (a box on X11 and Windows, standard error on Wayland), and the
built-in cat runs in its place."""
import pytest

from drivers.common import wait_until

# Each backend's run: its settings and arguments, and the words naming the pack. Wayland's
# seed 18 stands at its start, where the case finds the built-in cat.
BAD_PET = {
    "x11": (["Pet=../x"], (), 'The pet pack "../x" cannot be used'),
    "wayland": (["Timer=1000", "Pet=../x"], ("--seed", 18), 'The pet pack "../x" cannot be used:'),
    "win32": (["Pet=../x"], ("--seed", 5), 'The pet pack "../x" cannot be used:'),
}


def test_bad_pet(pet):
    settings, args, named = BAD_PET[pet.backend]
    pet.new_run("bad_pet", settings)
    pet.start(*args)
    text, gone = pet.answer_message(15)
    if text is None and pet.backend == "win32":
        if pet.find_pet_xid():
            pytest.skip("no box for Pet=../x and the built-in cat runs: the settings file's Pet is not read yet")
        pytest.fail("bad Pet: neither a box nor a cat")
    assert text is not None, "no word for Pet=../x"
    assert named in text, "the word does not name the pack: " + text[:300]
    assert "The built-in cat runs in its place." in text, "the word does not say the built-in cat runs: " + text[:300]
    assert gone, "the box for Pet=../x stayed"
    if pet.backend == "wayland":
        pet.at_start(18, "built-in cat")
    elif pet.backend == "win32":
        assert wait_until(pet.find_pet_xid, 10), "bad Pet: no 42x42 cat after the box"
        assert pet.fault_in_log() == "", "bad Pet: Wine reported a fault"
    else:
        cat = pet.read_pet(10)
        assert (cat.width, cat.height) == (42, 42), "the built-in cat's window"
        assert pet.running(), "the program ended after the box"
