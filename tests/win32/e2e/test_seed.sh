# A seed on the command line: the program's cat walks the simulator's path for that seed,
# screen and margins, place for place from its first one, in every display mode; a bad seed
# is refused with a box.

e2e_tests+=(seed_walks_the_simulators_path bad_seed_refused)

sim=${MOONY_E2E_SIM:-$root/build/native/moony-paws-sim}
seed_ticks=200  # at least this many ticks of the program are compared

# distinct_places: "x y tick" lines of the simulator's output (tick x y ...) with each run
# of one place collapsed to its first tick.
distinct_places() { awk '{ p = $5 " " $6 } p != last { print p, $1; last = p }'; }

# seed_run NAME SEED TIMER-MS [KEY=VALUE...]: runs the exe with --seed SEED, watching its
# window's places from X, and compares them with the simulator's.
seed_run() {
    local name=$1 seed=$2 timer=$3
    shift 3
    new_run "$name" "$@"
    local trail=$runs_dir/$name.trail expected=$runs_dir/$name.sim
    "$sim" --seed "$seed" --screen "${screen_w}x${screen_h}" --margins 0,0,0,0 --ticks 5000 |
        distinct_places >"$expected"
    # Watched until the program should have reached the first place of tick 200 or later,
    # with room for a slow timer.
    local target seconds
    target=$(awk -v t=$seed_ticks '$3 >= t { print $3; exit }' "$expected")
    seconds=$(((target * timer * 15 / 10 + 999) / 1000 + 4))
    python3 "$root/tests/win32/e2e/xwatch.py" --trail "$pet_class_title" $pet_size $pet_size $seconds \
        >"$trail" 2>"$trail.log" &
    local watcher=$!
    watching() { grep -q "xwatch: watching" "$trail.log" 2>/dev/null; }
    wait_until 10 watching || fail "$name: the X watcher did not start: $(cat "$trail.log")"
    start_pet --seed "$seed"
    wait $watcher
    stop_pet
    local count shown reached
    count=$(wc -l <"$trail")
    if [ "$count" -lt 2 ]; then
        fail "$name: the window was seen at $count places in $seconds s"
        return
    fi
    # The program's places, in order, must be the simulator's first ones; the last of them
    # tells how many ticks the comparison covered.
    shown=$(head -n "$count" "$expected" | cut -d' ' -f1,2)
    if [ "$shown" != "$(cat "$trail")" ]; then
        local first
        first=$(diff <(echo "$shown") "$trail" | head -n 4 | tr '\n' ' ')
        fail "$name: the places differ from the simulator's (seed $seed), first difference: $first"
        return
    fi
    reached=$(sed -n "${count}p" "$expected" | cut -d' ' -f3)
    expect_range $seed_ticks 999999 "$reached" "$name: ticks compared ($count places)"
}

test_seed_walks_the_simulators_path() {
    if [ ! -x "$sim" ]; then
        fail "$sim is missing: build the native preset first"
        return
    fi
    # Mode 1 with no settings file at all (the default tick of 150 ms); modes 0 and 2 with a
    # faster tick. Seeds from both ends of the range.
    seed_run seed_mode_1 7 150
    seed_run seed_mode_0 4242 60 Mode=0 Timer=60
    seed_run seed_mode_2 4294967295 60 Mode=2 Timer=60
}

test_bad_seed_refused() {
    local value
    for value in 4294967296 -3 "" seven; do
        new_run bad_seed
        start_pet --seed "$value"
        if ! read_box 15000; then
            fail "--seed '$value': no box"
            continue
        fi
        [[ $window_statics == *"'$value' is not a seed."* ]] ||
            fail "--seed '$value': box text '$window_statics'"
        [[ $window_statics == *"Usage: moony-paws.exe [--seed N]"* ]] ||
            fail "--seed '$value': no usage in '$window_statics'"
        answer_box || fail "--seed '$value': the box stayed"
        wait_exit 10
        expect_eq 2 "$pet_exit" "--seed '$value': exit code"
        expect_eq "" "$(stray_files)" "--seed '$value': files written beside the exe"
    done
}
