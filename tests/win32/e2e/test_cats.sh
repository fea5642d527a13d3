# Several cats in one program: Cats=3 with a seed shows three windows of one process, cat k
# walking the simulator's path for seed S+k; the second cat can be carried while the others
# walk on, and Exit from the third cat's menu ends them all.

e2e_tests+=(three_cats_walk_their_seeds_paths)

cats_sim=${MOONY_E2E_SIM:-$root/build/native/moony-paws-sim}
cats_ticks=100  # at least this many ticks of each cat are compared

# cat_geometry XID: "x y" of an X window, nothing when it is gone.
cat_geometry() {
    local WIDTH HEIGHT X Y SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$1" 2>/dev/null)" && echo "$X $Y"
}

# cat_clear K: the middle of cat K's window is on no other cat's window (a press there
# reaches cat K); prints that point.
cat_clear() {
    local k=$1 j x y ox oy
    read -r x y <<<"$(cat_geometry "${cat_xids[$k]}")"
    [ -n "$x" ] || return 1
    x=$((x + pet_size / 2)) y=$((y + pet_size / 2))
    for j in "${!cat_xids[@]}"; do
        [ "$j" = "$k" ] && continue
        read -r ox oy <<<"$(cat_geometry "${cat_xids[$j]}")"
        [ -n "$ox" ] || continue
        if [ $x -ge $((ox - 2)) ] && [ $x -lt $((ox + pet_size + 2)) ] &&
            [ $y -ge $((oy - 2)) ] && [ $y -lt $((oy + pet_size + 2)) ]; then
            return 1
        fi
    done
    echo "$x $y"
}

cat_at() { [ "$(cat_geometry "$1")" = "$2 $3" ]; }

# grab_cat_k K: presses the left button on cat K and nudges it; 0 when it follows.
grab_cat_k() {
    local k=$1 tries=0 point px py sx sy
    while [ $tries -lt 20 ]; do
        tries=$((tries + 1))
        point=$(cat_clear "$k") || { sleep 0.1; continue; }
        read -r px py <<<"$point"
        read -r sx sy <<<"$(cat_geometry "${cat_xids[$k]}")"
        pointer_to "$px" "$py"
        xdotool mousedown 1
        pointer_to $((px + 3)) $((py + 2))
        # The cat may have moved between the look and the press: the held one keeps its
        # offset to the pointer, wherever it was.
        local now
        sleep 0.3
        read -r nx ny <<<"$(cat_geometry "${cat_xids[$k]}")"
        if [ -n "$nx" ] && [ $((px + 3 - nx)) -ge 0 ] && [ $((px + 3 - nx)) -lt $pet_size ] &&
            [ $((py + 2 - ny)) -ge 0 ] && [ $((py + 2 - ny)) -lt $pet_size ] &&
            wait_until 1 cat_at "${cat_xids[$k]}" "$nx" "$ny"; then
            grab_x=$((px + 3)) grab_y=$((py + 2)) start_x=$nx start_y=$ny
            # Still there a moment later: held, not walking.
            sleep 0.4
            cat_at "${cat_xids[$k]}" "$nx" "$ny" && return 0
        fi
        xdotool mouseup 1
        sleep 0.2
    done
    return 1
}

test_three_cats_walk_their_seeds_paths() {
    if [ ! -x "$cats_sim" ]; then
        fail "$cats_sim is missing: build the native preset first"
        return
    fi
    local seed=42 timer=60 k
    new_run cats Cats=3 Mode=0 Timer=$timer
    local trail=$runs_dir/cats.trail
    for k in 0 1 2; do
        "$cats_sim" --seed $((seed + k)) --screen "${screen_w}x${screen_h}" --margins 0,0,0,0 \
            --ticks 3000 | distinct_places >"$runs_dir/cats-$k.sim"
    done
    local target seconds
    target=$(for k in 0 1 2; do awk -v t=$cats_ticks '$3 >= t { print $3; exit }' "$runs_dir/cats-$k.sim"; done |
        sort -n | tail -n 1)
    seconds=$(((target * timer * 15 / 10 + 999) / 1000 + 4))
    python3 "$root/tests/win32/e2e/xwatch.py" --trails 3 "$pet_class_title" $pet_size $pet_size $seconds \
        >"$trail" 2>"$trail.log" &
    local watcher=$!
    watching() { grep -q "xwatch: watching" "$trail.log" 2>/dev/null; }
    wait_until 10 watching || fail "cats: the X watcher did not start: $(cat "$trail.log")"
    start_pet --seed $seed
    wait $watcher
    cat_xids=()
    local line
    while read -r line; do
        [[ $line =~ ^xwatch:\ window\ ([0-9]+)\ (0x[0-9a-f]+)$ ]] && cat_xids[${BASH_REMATCH[1]}]=${BASH_REMATCH[2]}
    done <"$trail.log"
    if [ ${#cat_xids[@]} -ne 3 ]; then
        fail "cats: ${#cat_xids[@]} of 3 pet windows seen: $(tail -n 1 "$trail.log")"
        return
    fi

    # One process: every pet window's process is the program's.
    local pids
    pids=$(probe objects | awk '{ print $1 }' | sort -u | tr '\n' ' ')
    expect_eq 1 "$(wc -w <<<"$pids")" "cats: processes of the pet windows ($pids)"
    expect_eq 3 "$(probe objects | grep -c '^pid=')" "cats: pet windows"

    # Each cat's places, in order, are the first ones of its seed's path.
    local count shown reached
    for k in 0 1 2; do
        awk -v k=$k '$1 == k { print $2, $3 }' "$trail" >"$trail.$k"
        count=$(wc -l <"$trail.$k")
        if [ "$count" -lt 2 ]; then
            fail "cats: cat $k was seen at $count places in $seconds s"
            continue
        fi
        shown=$(head -n "$count" "$runs_dir/cats-$k.sim" | cut -d' ' -f1,2)
        if [ "$shown" != "$(cat "$trail.$k")" ]; then
            fail "cats: cat $k's places differ from seed $((seed + k))'s, first difference: $(diff <(echo "$shown") "$trail.$k" | head -n 4 | tr '\n' ' ')"
            continue
        fi
        reached=$(sed -n "${count}p" "$runs_dir/cats-$k.sim" | cut -d' ' -f3)
        expect_range $cats_ticks 999999 "$reached" "cats: ticks of cat $k compared ($count places)"
    done

    # The second cat carried: it follows the pointer while the others walk on.
    if grab_cat_k 1; then
        local others_before others_after dx=60 dy=40
        # Towards the middle of the screen: a carried cat is held inside it.
        [ $((start_x + dx + pet_size)) -le $screen_w ] || dx=-60
        [ $((start_y + dy + pet_size)) -le $screen_h ] || dy=-40
        others_before="$(cat_geometry "${cat_xids[0]}") $(cat_geometry "${cat_xids[2]}")"
        pointer_to $((grab_x + dx)) $((grab_y + dy))
        wait_until 3 cat_at "${cat_xids[1]}" $((start_x + dx)) $((start_y + dy)) ||
            fail "cats: the carried cat is at $(cat_geometry "${cat_xids[1]}"), not $((start_x + dx)) $((start_y + dy))"
        sleep 1
        others_after="$(cat_geometry "${cat_xids[0]}") $(cat_geometry "${cat_xids[2]}")"
        [ "$others_before" != "$others_after" ] || fail "cats: the other cats stood still while one was carried"
        xdotool mouseup 1
    else
        fail "cats: the second cat could not be picked up"
    fi

    # Exit from the third cat's menu ends the program and every cat.
    local tries=0 point opened=0
    while [ $tries -lt 10 ] && [ $opened -eq 0 ]; do
        tries=$((tries + 1))
        point=$(cat_clear 2) || { sleep 0.1; continue; }
        pointer_to $point
        xdotool click 3
        wait_until 2 menu_shown && opened=1
    done
    if [ $opened -eq 1 ] && choose e; then
        wait_exit 10
        expect_eq 0 "$pet_exit" "cats: exit code after Exit from the third cat's menu"
        expect_eq "" "$(xdotool search --name "^$pet_class_title\$" 2>/dev/null)" "cats: windows left after Exit"
    else
        fail "cats: no menu on the third cat"
    fi
    fault_in_log "cats"
}
