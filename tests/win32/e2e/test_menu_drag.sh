# The pop-up menu and carrying the cat with the mouse. A slow tick keeps the cat where it
# was found between the probe's look and the click.

e2e_tests+=(menu_continue_and_exit menu_by_double_click drag_inside_margins drag_through_menu)

slow_settings=(Timer=700)

# pointer_xy: the pointer's screen position as "X Y".
pointer_xy() { xdotool getmouselocation --shell | awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{print x, y}'; }

# dialog_count: visible dialogs and boxes (class #32770) of the program.
dialog_count() { probe windows | grep -c 'class=#32770'; }

test_menu_continue_and_exit() {
    new_run menu "${slow_settings[@]}"
    start_pet
    read_pet wait-pet 15000 || { fail "no pet window within 15 s"; return; }
    open_menu || { fail "no pop-up menu after right clicks on the cat"; return; }
    local px py mx my mw mh
    read -r px py <<<"$(pointer_xy)"
    read -r mx my mw mh <<<"$(menu_rect)"
    # The menu opens with its top-left corner at the pointer, unless the screen edge
    # made the system move it.
    if [ $((px + mw)) -le $screen_w ] && [ $((py + mh)) -le $screen_h ]; then
        expect_eq "$px $py" "$mx $my" "menu's top-left corner at the pointer"
    fi
    choose c || fail "the menu stayed open after Continue"
    expect_true "running after Continue" pet_running
    expect_eq 0 "$(dialog_count)" "dialogs open after Continue"
    read_pet
    expect_eq 1 "${pet[visible]}" "pet visible after Continue"

    # Exit, clicked as a user clicks it: the last item, at the menu's bottom.
    open_menu || { fail "no pop-up menu the second time"; return; }
    read -r mx my mw mh <<<"$(menu_rect)"
    pointer_to $((mx + mw / 2)) $((my + mh - 10))
    xdotool click 1
    wait_exit 10
    expect_eq 0 "$pet_exit" "exit code after Exit"
    expect_eq "" "$(stray_files)" "files written beside the exe"
}

test_menu_by_double_click() {
    new_run double_click "${slow_settings[@]}"
    start_pet
    read_pet wait-pet 15000 || { fail "no pet window within 15 s"; return; }
    open_menu --repeat 2 --delay 80 1 ||
        { fail "no pop-up menu after left double clicks on the cat"; return; }
    keys Escape
    wait_until 3 menu_gone || fail "Escape left the menu open"
    expect_true "running after the menu was dismissed" pet_running
}

clamp() { local v=$1; [ "$v" -lt "$2" ] && v=$2; [ "$v" -gt "$3" ] && v=$3; echo "$v"; }

test_drag_inside_margins() {
    local top=100 left=150 bottom=120 right=130
    new_run drag Timer=700 "Top Margin=$top" "Left Margin=$left" "Bottom Margin=$bottom" "Right Margin=$right"
    start_pet
    read_pet wait-pet 15000 || { fail "no pet window within 15 s"; return; }
    local min_x=$left max_x=$((screen_w - pet_size - right)) min_y=$top max_y=$((screen_h - pet_size - bottom))
    expect_range $min_x $max_x "${pet[x]}" "start x inside the margins"
    expect_range $min_y $max_y "${pet[y]}" "start y inside the margins"
    grab_cat || { fail "pressing on the cat never grabbed it"; return; }
    local offset_x=$((grab_x - start_x)) offset_y=$((grab_y - start_y)) to_x to_y want
    # Pointer targets: a plain move, far past the top-left and bottom-right corners, and
    # back inside, where the cat follows again.
    for target in "$((grab_x + 60)) $((grab_y + 40))" "0 0" "$((screen_w - 1)) $((screen_h - 1))" "500 400"; do
        read -r to_x to_y <<<"$target"
        pointer_to $(((grab_x + to_x) / 2)) $(((grab_y + to_y) / 2))
        pointer_to "$to_x" "$to_y"
        want="$(clamp $((to_x - offset_x)) $min_x $max_x) $(clamp $((to_y - offset_y)) $min_y $max_y)"
        wait_until 3 pet_at $want
        expect_eq "$want" "${pet[x]} ${pet[y]}" "window after the pointer went to $to_x,$to_y"
        grab_x=$to_x grab_y=$to_y
    done
    xdotool mouseup 1
    read_pet
    expect_eq "$want" "${pet[x]} ${pet[y]}" "window right after the release"
    # Let go, it lives on inside the margins.
    local deadline=$((SECONDS + 4))
    while [ $SECONDS -lt $deadline ]; do
        read_pet || { fail "the pet window went away after the drag"; break; }
        expect_range $min_x $max_x "${pet[x]}" "x after the release"
        expect_range $min_y $max_y "${pet[y]}" "y after the release"
        sleep 0.3
    done
    expect_true "running after the drag" pet_running
}

# pet_xy_in X0 Y0 X1 Y1: the pet window's place (from X) is inside that box.
pet_xy_in() {
    local x y
    read -r x y <<<"$(pet_xy)"
    [ -n "$x" ] && [ "$x" -ge "$1" ] && [ "$x" -le "$3" ] && [ "$y" -ge "$2" ] && [ "$y" -le "$4" ]
}
pet_moved_from() { [ "$(pet_xy)" != "$1" ]; }

# The menu taking the mouse while the cat is held: press on the cat, carry it a little,
# click the right button (the menu opens and takes the capture), let go of the left button
# over the menu and dismiss it with Escape. The cat is not held any more: it lives on by
# itself, and the pointer no longer carries it. A rectangular window (mode 0) and a quick
# tick: the press needs only to land in the 42x42 square, and the cat's life shows soon.
test_drag_through_menu() {
    new_run drag_menu Mode=0 Timer=30
    start_pet
    read_pet wait-pet 15000 || { fail "no pet window within 15 s"; return; }
    find_pet_xid || { fail "no pet window on the X side"; return; }
    local tries=0 x y held="" to_x to_y
    while [ $tries -lt 8 ] && [ -z "$held" ]; do
        tries=$((tries + 1))
        read -r x y <<<"$(pet_xy)"
        xdotool mousemove $((x + pet_size / 2)) $((y + pet_size / 2)) mousedown 1
        # Held, the cat follows the pointer to a place far from where it was; a missed press
        # leaves it where it lives.
        to_x=$((x < 512 ? 700 : 300)) to_y=$((y < 384 ? 500 : 250))
        pointer_to $((x + pet_size / 2 + (to_x - x) / 2)) $((y + pet_size / 2 + (to_y - y) / 2))
        pointer_to $to_x $to_y
        if wait_until 2 pet_xy_in $((to_x - pet_size)) $((to_y - pet_size)) $to_x $to_y; then
            held=$(pet_xy)
        else
            xdotool mouseup 1
            sleep 0.2
        fi
    done
    [ -n "$held" ] || { fail "pressing on the cat never grabbed it"; return; }
    read -r x y <<<"$held"
    pointer_to $((to_x + 12)) $((to_y + 8))
    wait_until 2 pet_xy_in $((x + 12)) $((y + 8)) $((x + 12)) $((y + 8)) ||
        fail "the held cat did not follow a small move: at $(pet_xy), expected $((x + 12)) $((y + 8))"
    held=$(pet_xy)

    xdotool click 3
    wait_until 3 menu_shown || fail "no pop-up menu after the right click on the held cat"
    xdotool mouseup 1
    keys Escape
    wait_until 3 menu_gone || fail "Escape left the menu open"
    expect_true "running after the menu was dismissed" pet_running

    # With the pointer still, only the cat's own life can move it.
    wait_until 40 pet_moved_from "$held" ||
        fail "the cat stayed at $held for 40 s after the menu closed (still held?)"
    local now_x now_y
    read -r now_x now_y <<<"$(pet_xy)"
    pointer_to $((to_x > 512 ? to_x - 250 : to_x + 250)) $((to_y > 384 ? to_y - 200 : to_y + 200))
    read -r x y <<<"$(xdotool getmouselocation --shell | awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{print x, y}')"
    if wait_until 1 pet_xy_in $((x - pet_size - 20)) $((y - pet_size - 20)) $((x + 20)) $((y + 20)); then
        fail "the cat followed the pointer after the drag ended: at $(pet_xy), pointer at $x $y"
    fi
    expect_true "running at the end" pet_running
}
