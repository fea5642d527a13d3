# Walk On Windows in the Windows program under openbox: a plain Win32 window of another
# process (display-tool plank) at a known place is the floor; Wine sees no X program's
# window, so an xterm cannot be one here. With the option on and --seed the cat walks the
# simulator's path over the plank's top edge; let go above it, it lands with its paws on
# that edge, rides the plank when it moves and falls when it closes; with the option off it
# walks the seeded path as if the plank were not there.

e2e_tests+=(walk_on_windows_seeded_path walk_on_windows_let_go_ride_close walk_on_windows_off)

walk_tool=$driver_build/display-tool.exe
walk_sim=${MOONY_E2E_SIM:-$root/build/native/moony-paws-sim}
walk_feet=41  # the row under the cat's paws, from its window's top (behaviour/floors.h)

walk_ready() {
    if [ ! -f "$walk_tool" ]; then skip "display-tool.exe is not built"; return 1; fi
    if [ ! -x "$walk_sim" ]; then fail "$walk_sim is missing: build the native preset first"; return 1; fi
    if ! command -v openbox >/dev/null; then skip "openbox is not installed"; return 1; fi
    walk_wm_pid=""
    openbox >"$runs_dir/openbox.log" 2>&1 &
    walk_wm_pid=$!
    sleep 1
}
walk_done() {
    [ -n "${plank_pid:-}" ] && kill "$plank_pid" 2>/dev/null && wait "$plank_pid" 2>/dev/null
    plank_pid=""
    [ -n "${walk_wm_pid:-}" ] && kill "$walk_wm_pid" 2>/dev/null && wait "$walk_wm_pid" 2>/dev/null
    walk_wm_pid=""
}

# plank_at X Y W H: the plank window; sets plank_left, plank_right (inclusive), plank_top
# from its rectangle as Windows reports it.
plank_at() {
    plank_log=$runs_dir/plank.log
    plank_orders=$runs_dir/plank-orders
    rm -f "$plank_log" "$plank_orders"
    (cd "$runs_dir" && exec wine "$walk_tool" plank "$@" plank-orders) >"$plank_log" 2>/dev/null &
    plank_pid=$!
    wait_until 15 grep -qs plank= "$plank_log" || { fail "the plank window did not come"; return 1; }
    read_plank
}
read_plank() {
    local rect
    rect=$(tr -d '\r' <"$plank_log" | grep -o 'rect=[-0-9,]*' | tail -n 1)
    IFS=, read -r plank_left plank_top plank_right _ <<<"${rect#rect=}"
    plank_right=$((plank_right - 1))
}
# plank_order ORDER...: written for the plank, which takes it within 50 ms.
plank_gone_order() { [ ! -e "$plank_orders" ]; }
plank_order() {
    echo "$*" >"$plank_orders"
    wait_until 5 plank_gone_order || fail "the plank did not take the order '$*'"
}

# walk_trail NAME SEED TIMER SIM-ARGS...: the program's places with --seed SEED, watched
# from X until it should have gone 150 ticks, against the simulator's with SIM-ARGS.
walk_trail() {
    local name=$1 seed=$2 timer=$3
    shift 3
    local trail=$runs_dir/$name.trail expected=$runs_dir/$name.sim
    "$walk_sim" --seed "$seed" --screen "${screen_w}x${screen_h}" --ticks 2000 "$@" |
        awk '{ p = $5 " " $6 } p != last { print p, $1; last = p }' >"$expected"
    local seconds=$(((150 * timer * 15 / 10 + 999) / 1000 + 4))
    python3 "$root/tests/win32/e2e/xwatch.py" --trail "$pet_class_title" $pet_size $pet_size $seconds \
        >"$trail" 2>"$trail.log" &
    local watcher=$!
    watching() { grep -q "xwatch: watching" "$trail.log" 2>/dev/null; }
    wait_until 10 watching || fail "$name: the X watcher did not start: $(cat "$trail.log")"
    start_pet --seed "$seed"
    wait $watcher
    stop_pet
    local count shown
    count=$(wc -l <"$trail")
    [ "$count" -ge 5 ] || { fail "$name: the window was seen at $count places"; return 1; }
    shown=$(head -n "$count" "$expected" | cut -d' ' -f1,2)
    if [ "$shown" != "$(cat "$trail")" ]; then
        fail "$name: the places differ from the simulator's: $(diff <(echo "$shown") "$trail" | head -n 4 | tr '\n' ' ')"
        return 1
    fi
    walk_reached=$(sed -n "${count}p" "$expected" | cut -d' ' -f3)
}

# Seed 78 starts above the plank: given the plank's top edge, the simulator's cat lands on
# it, walks along it and falls off an end onto the ground; the program's cat does the same,
# place for place.
test_walk_on_windows_seeded_path() {
    walk_ready || return
    new_run walk_seeded "Walk On Windows=1" Timer=60
    plank_at 300 400 366 200 || { walk_done; return; }
    local floor="$plank_left..$plank_right@$plank_top" stand=$((plank_top - walk_feet))
    walk_trail walk_seeded 78 60 --floors "$floor"
    local story
    story=$(awk -v stand=$stand -v bottom=$((screen_h - 42)) -v left=$plank_left -v right=$plank_right '
        $3 > 150 { exit }
        $2 == stand && !landed { landed = 1 }
        landed && $2 == stand && py == stand && $1 != px { walked = 1 }
        walked && py == stand && $2 > stand && ($1 + 31 < left || $1 + 10 > right) { off = 1 }
        off && $2 == bottom { down = 1 }
        { px = $1; py = $2 }
        END { print (landed ? "landed" : "-"), (walked ? "walked" : "-"), (off ? "off" : "-"), (down ? "down" : "-") }
    ' "$runs_dir/walk_seeded.sim")
    expect_eq "landed walked off down" "$story" "the seeded path over the plank at $floor"
    expect_range 100 999999 "${walk_reached:-0}" "ticks compared"
    walk_done
}

# wait_pet_y Y SECONDS: 0 once the pet window's top is at Y; its place in walk_place.
pet_y_is() { walk_place=$(pet_xy); [ "${walk_place#* }" = "$1" ]; }
wait_pet_y() { wait_until "$2" pet_y_is "$1"; }

test_walk_on_windows_let_go_ride_close() {
    walk_ready || return
    new_run walk_ride "Walk On Windows=1" Timer=150
    plank_at 300 400 366 200 || { walk_done; return; }
    start_pet --seed 5
    read_pet wait-pet 15000 || { fail "no pet"; walk_done; return; }
    find_pet_xid || { fail "no pet window on X"; walk_done; return; }
    local x y stand=$((plank_top - walk_feet))
    read -r x y <<<"$(pet_xy)"
    pointer_to $((x + 21)) $((y + 30))
    xdotool mousedown 1
    sleep 0.2
    pointer_to $((plank_left + 100)) $((plank_top - 150))
    pointer_to $((plank_left + 141)) $((plank_top - 170))
    sleep 0.2
    xdotool mouseup 1
    pointer_to 5 5
    wait_pet_y $stand 8 || { fail "let go above the plank, no landing on its top $plank_top: at $walk_place"; walk_done; return; }
    read -r x y <<<"$walk_place"
    [ $((x + 31)) -ge $plank_left ] && [ $((x + 10)) -le $plank_right ] ||
        fail "landed at $x,$y beside the plank $plank_left..$plank_right"

    # It may walk on; a climb between the look and the move is tried again.
    local attempt carried=0 nx ny
    for attempt in 1 2 3 4; do
        wait_pet_y $((plank_top - walk_feet)) 10 || break
        read -r x _ <<<"$walk_place"
        plank_order move $((plank_left + 40)) $((plank_top - 70))
        sleep 0.5
        read_plank
        read -r nx ny <<<"$(pet_xy)"
        if [ "$ny" = $((plank_top - walk_feet)) ]; then carried=1; break; fi
        plank_order move 300 400
        sleep 0.5
        read_plank
    done
    if [ $carried = 1 ]; then
        expect_range $((x + 40 - 25)) $((x + 40 + 25)) "$nx" "carried along by the plank's move of 40"
    else
        fail "not carried by the plank moved under it: at $nx,$ny, plank top $plank_top"
    fi
    plank_order close
    wait_pet_y $((screen_h - 42)) 10 || fail "the plank closed, no fall to the ground: at $walk_place"
    walk_done
}

# With the option off the plank changes nothing.
test_walk_on_windows_off() {
    walk_ready || return
    new_run walk_off Timer=60
    plank_at 300 400 366 200 || { walk_done; return; }
    walk_trail walk_off 78 60
    expect_range 100 999999 "${walk_reached:-0}" "ticks compared"
    walk_done
}
