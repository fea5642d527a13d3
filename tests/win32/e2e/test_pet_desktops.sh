# The pet on today's desktops, driven as a user meets them: carried onto a second monitor
# (Xephyr with two heads), drawn at 192 DPI, squeezed by a display mode change and hidden
# by a full-screen window. The desktop facts these rest on are checked in test_desktops.sh.

e2e_tests+=(pet_lives_on_second_monitor pet_at_192_dpi pet_after_mode_change pet_behind_full_screen)

# Every X position of the pet for SECONDS seconds, one "x y" a line.
watch_pet_xy() {
    local until=$((SECONDS + $1))
    while [ $SECONDS -lt $until ]; do
        pet_xy
        sleep 0.05
    done
}

# 1 when every "x y" line lies with a size by size pet inside left,top..right,bottom.
all_inside() {  # file left top right bottom size
    awk -v l="$2" -v t="$3" -v r="$4" -v b="$5" -v s="$6" \
        'NF == 2 && ($1 < l || $2 < t || $1 + s > r || $2 + s > b) { bad = 1; print "outside: " $0 }
         END { exit bad }' "$1"
}

pet_mapped() { xwininfo -id "$pet_xid" 2>/dev/null | grep -q 'Map State: IsViewable'; }
pet_unmapped() { ! pet_mapped; }

test_pet_lives_on_second_monitor() {
    desktop_ready || return
    desktop_start two || { fail "Xephyr did not start"; return; }
    # Mode 0: a press anywhere on the square window holds the cat, which moves quickly here.
    new_run second Timer=30 Mode=0
    start_pet
    read_pet wait-pet 20000 || { fail "no pet window"; desktop_stop; return; }
    find_pet_xid || { fail "no pet X window"; desktop_stop; return; }
    grab_cat || { fail "the cat could not be grabbed"; desktop_stop; return; }
    # Carried across, through the gap's height, and let go in the middle of the second.
    local x=$grab_x y=$grab_y
    while [ "$x" -lt 1400 ]; do
        x=$((x + 40)); [ "$x" -gt 1400 ] && x=1400
        pointer_to "$x" "$y"
        sleep 0.03
    done
    pointer_to 1400 300
    sleep 0.2
    xdotool mouseup 1
    local log=$runs_dir/second.xy
    # The cat may sit still for a while: watch on, up to 20 s, until it has moved.
    local rounds=0
    : >"$log"
    while [ $rounds -lt 4 ] && [ "$(sort -u "$log" | wc -l)" -le 1 ]; do
        watch_pet_xy 5 >>"$log"
        rounds=$((rounds + 1))
    done
    expect_true "pet inside the second monitor after the release: $(all_inside "$log" 1024 0 1824 600 42 | head -3)" \
        all_inside "$log" 1024 0 1824 600 42
    expect_true "pet moved on the second monitor" test "$(sort -u "$log" | wc -l)" -gt 1
    # Carried towards the gap below the second monitor, it is held inside that monitor.
    grab_cat || { fail "the cat could not be grabbed again"; desktop_stop; return; }
    pointer_to 1500 700
    sleep 0.5
    read -r x y <<<"$(pet_xy)"
    expect_true "held in the second monitor over the gap, at $x,$y" test "$x" -ge 1024 -a $((y + 42)) -le 600
    xdotool mouseup 1
    stop_pet
    desktop_stop
}

# Every aligned 2 by 2 block of the window's pixels is one colour.
blocks_of_two() {  # ppm x y size
    python3 - "$@" <<'PY'
import re, sys
path, x0, y0, size = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
data = open(path, 'rb').read()
header = re.match(rb'P6\s+(\d+)\s+(\d+)\s+\d+\s', data)  # one blank, then the pixels
width = int(header.group(1)); pixels = data[header.end():]
def at(x, y):
    i = (y * width + x) * 3
    return pixels[i:i + 3]
bad = sum(1 for by in range(y0, y0 + size, 2) for bx in range(x0, x0 + size, 2)
          if len({at(bx, by), at(bx + 1, by), at(bx, by + 1), at(bx + 1, by + 1)}) > 1)
colours = len({at(x, y) for y in range(y0, y0 + size) for x in range(x0, x0 + size)})
print("bad_blocks=%d colours=%d" % (bad, colours))
sys.exit(1 if bad or colours < 3 else 0)
PY
}

test_pet_at_192_dpi() {
    desktop_set_dpi 192
    new_run dpi192 Timer=30
    start_pet
    if read_pet wait-pet 20000; then
        expect_eq "84 84" "${pet[w]} ${pet[h]}" "pet window at 192 DPI"
        expect_eq 0 $((pet[x] % 2)) "x on the doubled grid"
        local pet_size=84
        if pet_shot "$runs_dir/dpi192.ppm" "$runs_dir/dpi192.rects"; then
            expect_true "each sprite pixel a 2x2 block: $(blocks_of_two "$runs_dir/dpi192.ppm" "$shot_x" "$shot_y" 84)" \
                blocks_of_two "$runs_dir/dpi192.ppm" "$shot_x" "$shot_y" 84
        else
            fail "no still shot of the pet at 192 DPI"
        fi
    else
        fail "no pet at 192 DPI"
    fi
    stop_pet
    new_run scale1 Scale=1 Timer=30
    start_pet
    if read_pet wait-pet 20000; then
        expect_eq "42 42" "${pet[w]} ${pet[h]}" "pet window at 192 DPI with Scale=1"
    else
        fail "no pet with Scale=1"
    fi
    stop_pet
    desktop_set_dpi 96
}

pet_inside_800x600() {
    local x y
    read -r x y <<<"$(pet_xy)"
    [ -n "$x" ] && [ $((x + 42)) -le 800 ] && [ $((y + 42)) -le 600 ] && [ "$x" -ge 0 ]
}

test_pet_after_mode_change() {
    desktop_ready || return
    desktop_start changing || { fail "Xephyr did not start"; return; }
    # Margins that start it right of 800 and leave no room on 800x600: dropped, no box.
    new_run modechange Timer=30 "Left Margin=850"
    start_pet
    read_pet wait-pet 20000 || { fail "no pet window"; desktop_stop; return; }
    find_pet_xid || { fail "no pet X window"; desktop_stop; return; }
    local out
    out=$(display resize 800 600)
    expect_eq 0 "$(fact "$out" resize= result)" "ChangeDisplaySettingsExA result"
    wait_until 1 pet_inside_800x600 || fail "pet not inside 800x600 a second after the change: $(pet_xy)"
    local log=$runs_dir/modechange.xy
    watch_pet_xy 3 >"$log"
    expect_true "pet stays inside 800x600" all_inside "$log" 0 0 800 600 42
    expect_true "no box after the change" box_gone
    expect_true "running after the change" pet_running
    stop_pet
    display resize 1024 768 >/dev/null
    desktop_stop
}

test_pet_behind_full_screen() {
    desktop_ready || return
    # A slow tick, so that the pet cannot step away between coming back and being looked at.
    new_run fullscreen Timer=1000
    start_pet
    read_pet wait-pet 20000 || { fail "no pet window"; return; }
    find_pet_xid || { fail "no pet X window"; return; }
    local log=$runs_dir/pet-full.log popup before after
    display_to "$log" fullscreen 0 4
    popup=$!
    wait_until 15 grep -q fullscreen= "$log" || fail "the full-screen window did not come"
    wait_until 1 pet_unmapped || fail "the pet still shows a second after the full-screen window came"
    before=$(pet_xy)
    sleep 1
    expect_eq "$before" "$(pet_xy)" "a hidden pet does not move"
    wait "$popup" 2>/dev/null
    wait_until 2 pet_mapped || fail "the pet did not come back after the full-screen window closed"
    after=$(pet_xy)
    expect_eq "$before" "$after" "the pet comes back where it was"
    stop_pet
}
