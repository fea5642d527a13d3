# Start-up as a user first sees it, and the cat on the desktop in each display mode.

e2e_tests+=(start_without_settings display_modes)

# The sprite sheet inside the exe under test, as a PPM, for exact pixel matches.
sprite_sheet_ppm() {
    local out=$runs_dir/sprites.ppm
    new_run sprites
    probe_in "$pet_dir" save-bitmap moony-paws.exe "$IDB_SPRITES" sprites.bmp >/dev/null &&
        convert "$pet_dir/sprites.bmp" -depth 8 "ppm:$out" && echo "$out"
}

# check_pet_window: the facts every running pet shows.
check_pet_window() {
    expect_eq 1 "${pet[pets]}" "pet windows"
    expect_eq $pet_size "${pet[w]}" "window width"
    expect_eq $pet_size "${pet[h]}" "window height"
    expect_eq 1 "${pet[visible]}" "visible"
    expect_eq 1 "${pet[topmost]}" "topmost"
    expect_eq 1 "${pet[tool]}" "tool window"
    expect_eq 0 "${pet[appwindow]}" "WS_EX_APPWINDOW (taskbar button)"
    expect_range 0 $((screen_w - pet_size)) "${pet[x]}" "window x inside the screen"
    expect_range 0 $((screen_h - pet_size)) "${pet[y]}" "window y inside the screen"
}

test_start_without_settings() {
    new_run start_without_settings
    local ref=$runs_dir/desktop.ppm
    shot "$ref"
    start_pet
    if ! read_pet wait-pet 15000; then
        wait_exit 0
        fail "no pet window within 15 s (exit code $pet_exit)"
        return
    fi
    check_pet_window
    expect_eq "Moony Paws" "$(probe pet | sed -n 's/^title=//p')" "window title"

    # A cat is shown: pixels of the window differ from the desktop, and none is key yellow.
    local shot_file=$runs_dir/start.ppm rects=$runs_dir/start.rects
    if pet_shot "$shot_file" "$rects"; then
        local stats
        stats=$($pixels stats "$shot_file" "$shot_x" "$shot_y" $pet_size $pet_size "$ref")
        local differ=${stats#*differ_ref=}
        differ=${differ%% *}
        expect_range 300 $((pet_size * pet_size)) "$differ" "cat pixels in the window ($stats)"
        expect_eq "key=0" "$(grep -o 'key=[0-9]*' <<<"$stats")" "key yellow never shown"
    else
        fail "the pet never stood still for a screen shot"
    fi

    # Over a few seconds it changes its image. (It may sit still for a minute and more at
    # this speed; moving is checked at a fast tick after the Option dialog.)
    local images=() deadline=$((SECONDS + 20)) i
    while [ $SECONDS -lt $deadline ]; do
        pet_shot "$shot_file" "$rects" || continue
        i=$($pixels stats "$shot_file" "$shot_x" "$shot_y" $pet_size $pet_size | grep -o 'hash=[0-9a-f]*')
        [[ " ${images[*]} " == *" $i "* ]] || images+=("$i")
        [ ${#images[@]} -ge 3 ] && break
        sleep 0.3
    done
    expect_range 3 99999 ${#images[@]} "distinct pictures within 20 s"
    expect_true "still running" pet_running
    expect_eq "" "$(stray_files)" "files written beside the exe"
    expect_true "no settings file is written at start-up" test ! -e "$pet_dir/mpaws.ini"
}

# In every mode the window shows exactly a cell of the sprite sheet, with the desktop
# beneath showing where the cell is key yellow: through the copied backdrop in mode 0,
# through the window's shape in modes 1 and 2. A patterned desktop shows a stale or
# misplaced backdrop; several shots while the cat moves about check it follows.
test_display_modes() {
    local sheet mode ref=$runs_dir/pattern.ppm shot_file=$runs_dir/mode.ppm
    local again=$runs_dir/again.ppm rects=$runs_dir/mode.rects result n tries
    sheet=$(sprite_sheet_ppm) || { fail "no sprite sheet (bitmap 103) in the exe"; return; }
    set_patterned_desktop
    shot "$ref"
    for mode in 0 1 2; do
        new_run "display_mode_$mode" Mode=$mode Timer=60
        start_pet
        if ! read_pet wait-pet 15000; then
            wait_exit 0
            fail "mode $mode: no pet window (exit code $pet_exit)"
            continue
        fi
        check_pet_window
        for n in 1 2 3 4 5; do
            tries=0
            while [ $tries -lt 5 ]; do
                tries=$((tries + 1))
                pet_shot "$shot_file" "$rects" || { fail "mode $mode: never still"; break 2; }
                result=$($pixels match "$shot_file" "$shot_x" "$shot_y" "$ref" "$sheet")
                [ "${result##*mismatches=}" = 0 ] && break
                # Under X a new shape and its picture reach the screen one after the other:
                # a shot can fall between them. Only a sight that stays is a fault.
                shot "$again"
                if [ "$(pet_xy)" = "$shot_x $shot_y" ] &&
                   [ "$($pixels changed "$shot_file" "$again" "$shot_x" "$shot_y" $pet_size $pet_size)" = changed=0 ]; then
                    cp "$shot_file" "$runs_dir/unlike-mode-$mode-$n.ppm"
                    fail "mode $mode shot $n at $shot_x,$shot_y: pixels unlike any cell over the desktop ($result; unlike-mode-$mode-$n.ppm)"
                    break
                fi
            done
            if [ "$mode" = 0 ]; then
                expect_eq "simple 1 0,0,$pet_size,$pet_size" "${pet[region]} ${pet[rects]} ${pet[region_box]}" \
                    "mode 0 window region"
            else
                expect_eq complex "${pet[region]}" "mode $mode window region"
            fi
            sleep 0.5
        done
        stop_pet
    done
}
