# Sourced by tests/win32/e2e/run: the checks of the end-to-end tests over the driver library
# (scripts/lib/pet-driver.sh: run folders, start and stop, the probe, screen, pointer and
# keys). Needs $root.

. "$root/scripts/lib/pet-driver.sh"

pixels="python3 $root/tests/win32/e2e/pixels.py"

# ---- checks: each failed check adds a line; a test passes when it added none

test_failures=()
test_skipped=""  # why the running test could not be made here, if it could not
fail() { test_failures+=("$*"); }
skip() { test_skipped="$*"; }
expect_eq() {  # expected actual what
    [ "$1" = "$2" ] || fail "$3: expected '$1', got '$2'"
}
expect_range() {  # low high actual what (inclusive)
    if ! [[ "$3" =~ ^-?[0-9]+$ ]] || [ "$3" -lt "$1" ] || [ "$3" -gt "$2" ]; then
        fail "$4: expected $1..$2, got '$3'"
    fi
}
expect_true() {  # what command...
    local what=$1
    shift
    "$@" || fail "$what"
}

# Files in the run folder besides the exe and the settings file (a test expects none).
stray_files() {
    (cd "$pet_dir" && ls -A | grep -v -x -e moony-paws.exe -e mpaws.ini | tr '\n' ' ')
}

# fault_in_log WHAT: a failed check when Wine reported a fault of the program in its log.
fault_in_log() {
    if grep -q -i -e 'unhandled' -e 'page fault' "$pet_dir.log"; then
        fail "$1: Wine reported a fault: $(grep -m1 -i -e unhandled -e 'page fault' "$pet_dir.log")"
    fi
}
