# The Option dialog and the About box, opened from the pop-up menu and used with the mouse
# and the keyboard.

. "$root/scripts/lib/desktops.sh"  # one monitor of a given size, and the DPI

e2e_tests+=(option_dialog_and_restart start_at_login about_box about_box_pictures_at_200_percent
            dialogs_fit_the_screen_at_200_percent)

# open_dialog KEY TITLE: opens the pop-up menu on the cat, chooses KEY, waits for the
# window TITLE and reads it. 1 when it did not come.
open_dialog() {
    open_menu || return 1
    choose "$1" || return 1
    read_window "$2" 5000
}

ini_value() {  # KEY: the value of KEY in the run's settings file, or "missing"
    [ -f "$pet_dir/mpaws.ini" ] || { echo missing; return; }
    local line
    line=$(tr -d '\r' <"$pet_dir/mpaws.ini" | grep -m1 "^$1=") || { echo missing; return; }
    echo "${line#*=}"
}

# ok_expecting_box TEXT WHAT: clicks OK and expects the box TEXT over the dialog, which
# stays open after the box is answered with Enter.
ok_expecting_box() {
    click_control $IDOK
    if read_box 5000; then
        expect_eq "$1" "$window_statics" "$2: box text"
        answer_box || fail "$2: the box did not go on Enter"
    else
        fail "$2: no box"
    fi
    read_window "$option_title" 3000 || fail "$2: the dialog closed"
}

# move_window_off_cat TITLE: drags the window by its caption to the other half of the
# screen from the cat, as a user clears the view. 1 when it did not get there.
move_window_off_cat() {
    read_window "$1" && read_pet || return 1
    local to_x=4
    [ "${pet[x]}" -lt $((screen_w / 2)) ] && to_x=$((screen_w - win[w] - 4))
    local grab_x=$((win[x] + win[w] / 2)) grab_y=$((win[y] + 8)) step
    pointer_to "$grab_x" "$grab_y"
    xdotool mousedown 1
    for step in 1 2 3 4 5 6 7 8; do
        pointer_to $((grab_x + (to_x - win[x]) * step / 8)) "$grab_y"
    done
    xdotool mouseup 1
    wait_until 3 window_at "$1" "$to_x"
}
window_at() { read_window "$1" && [ "${win[x]}" = "$2" ]; }

# The Option dialog last read: its fields (top, left, bottom, right margin, speed) and its
# mode buttons (1, 2, 0) checked or not.
option_fields() {
    echo "${child_text[$IDC_TOP_MARGIN]} ${child_text[$IDC_LEFT_MARGIN]} ${child_text[$IDC_BOTTOM_MARGIN]}" \
        "${child_text[$IDC_RIGHT_MARGIN]} ${child_text[$IDC_SPEED]}"
}
mode_buttons() {
    echo "${child_checked[$IDC_MODE_MEMORY]} ${child_checked[$IDC_MODE_CPU]} ${child_checked[$IDC_MODE_NORMAL]}"
}

test_option_dialog_and_restart() {
    new_run option
    start_pet
    read_pet wait-pet 15000 || { fail "no pet window within 15 s"; return; }
    open_dialog o "$option_title" || { fail "no Option dialog from the menu"; return; }
    # Without a settings file it shows the defaults.
    expect_eq "0 0 0 0 150" "$(option_fields)" "top, left, bottom, right, speed shown"
    expect_eq "1 0 0" "$(mode_buttons)" "mode buttons (1, 2, 0) checked"

    # Bad entries are answered with their box and leave the dialog open, the file unwritten.
    set_field $IDC_TOP_MARGIN "abc"
    ok_expecting_box "Invalid Margin Values !  Please Re-enter .." "margin abc"
    set_field $IDC_TOP_MARGIN 40
    set_field $IDC_LEFT_MARGIN 990
    ok_expecting_box "Margin too large !  Please Re-enter .." "left margin 990"
    set_field $IDC_LEFT_MARGIN 60
    set_field $IDC_SPEED 9
    ok_expecting_box "Invalid Speed Value !  Please Re-enter .." "speed 9"
    expect_eq missing "$(ini_value Mode)" "settings file before an accepted OK"

    set_field $IDC_BOTTOM_MARGIN 30
    set_field $IDC_RIGHT_MARGIN 50
    set_field $IDC_SPEED 10
    click_control $IDC_MODE_CPU
    click_control $IDOK
    probe wait-gone "$option_title" 5000 >/dev/null || fail "the dialog stayed open after a good OK"
    local key want got=""
    for key in Mode "Top Margin" "Bottom Margin" "Left Margin" "Right Margin" Timer; do
        got+="$key=$(ini_value "$key") "
    done
    expect_eq "Mode=2 Top Margin=40 Bottom Margin=30 Left Margin=60 Right Margin=50 Timer=10 " \
        "$got" "mpaws.ini after OK"
    expect_eq "" "$(stray_files)" "files written beside the exe"

    # The running cat keeps its settings; reopened, the dialog shows the new ones.
    open_dialog o "$option_title" || { fail "no Option dialog the second time"; return; }
    expect_eq "40 60 30 50 10" "$(option_fields)" "fields shown on reopening"
    expect_eq "0 1 0" "$(mode_buttons)" "mode buttons on reopening"
    pointer_to $((win[x] + win[w] / 2)) $((win[y] + win[h] / 2))
    keys Escape
    probe wait-gone "$option_title" 3000 >/dev/null || fail "Escape left the dialog open"
    open_menu && choose e
    wait_exit 10
    expect_eq 0 "$pet_exit" "exit code after Exit"

    # Started again, the new margins, speed and mode are in force.
    start_pet
    read_pet wait-pet 15000 || { fail "no pet window after the restart"; return; }
    expect_eq complex "${pet[region]}" "shaped window (mode 2) after the restart"
    local min_x=60 max_x=$((screen_w - pet_size - 50)) min_y=40 max_y=$((screen_h - pet_size - 30))
    # Watched from the X side for 20 s, a thousand looks a second.
    find_pet_xid || { fail "no X window of the pet"; return; }
    local watch
    watch=$(python3 "$root/tests/win32/e2e/xwatch.py" "$pet_xid" 20)
    local -A seen=()
    local word
    for word in $watch; do seen[${word%%=*}]=${word#*=}; done
    expect_eq 0 "${seen[gone]}" "window gone during the watch ($watch)"
    expect_range $min_x $max_x "${seen[min_x]}" "least x in 20 s"
    expect_range $min_x $max_x "${seen[max_x]}" "greatest x in 20 s"
    expect_range $min_y $max_y "${seen[min_y]}" "least y in 20 s"
    expect_range $min_y $max_y "${seen[max_y]}" "greatest y in 20 s"
    expect_range 3 99999 "${seen[positions]}" "distinct positions in 20 s"
    # A 150 ms tick moves the window at most 7 times a second.
    expect_range 15 99999 "${seen[max_moves_per_second]}" "most moves within a second ($watch)"
    expect_true "running after 20 s at a 10 ms tick" pet_running
}

# The Run value the program writes for starting at login, as Wine's registry holds it:
# its data, or "none".
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
run_value() {
    local line
    line=$(wine reg query "$run_key" /v "Moony Paws" 2>/dev/null | tr -d '\r' |
        grep -m1 "^ *Moony Paws *REG_") || { echo none; return; }
    sed 's/^ *Moony Paws *REG_[A-Z_]* *//' <<<"$line"
}

# The box shows the registry's record as the dialog opens; checked and OK'd it writes this
# copy's path, quoted; cleared and OK'd it removes the value; mpaws.ini is not written.
test_start_at_login() {
    wine reg delete "$run_key" /v "Moony Paws" /f >/dev/null 2>&1
    new_run start_at_login "${slow_settings[@]}"
    local settings_before expected
    settings_before=$(cat "$pet_dir/mpaws.ini")
    expected="\"$(winepath -w "$pet_dir/moony-paws.exe" 2>/dev/null)\""
    start_pet
    read_pet wait-pet 15000 || { fail "no pet window within 15 s"; return; }
    open_dialog o "$option_title" || { fail "no Option dialog from the menu"; return; }
    expect_eq 0 "${child_checked[$IDC_START_AT_LOGIN]}" "box without a Run value"
    click_control $IDC_START_AT_LOGIN
    click_control $IDOK
    probe wait-gone "$option_title" 5000 >/dev/null || fail "the dialog stayed open after checking"
    expect_eq "$expected" "$(run_value)" "Run value after checking the box"

    open_dialog o "$option_title" || { fail "no Option dialog the second time"; return; }
    expect_eq 1 "${child_checked[$IDC_START_AT_LOGIN]}" "box with the Run value"
    click_control $IDC_START_AT_LOGIN
    click_control $IDOK
    probe wait-gone "$option_title" 5000 >/dev/null || fail "the dialog stayed open after clearing"
    expect_eq none "$(run_value)" "Run value after clearing the box"
    expect_eq "$settings_before" "$(cat "$pet_dir/mpaws.ini")" "mpaws.ini after both"
    expect_true "running after both" pet_running
    wine reg delete "$run_key" /v "Moony Paws" /f >/dev/null 2>&1
}

test_about_box() {
    new_run about "${slow_settings[@]}"
    start_pet
    read_pet wait-pet 15000 || { fail "no pet window within 15 s"; return; }
    open_dialog a "$about_title" || { fail "no About box from the menu"; return; }
    [[ "$window_statics" == "Moony Paws | "* ]] || fail "About box texts: $window_statics"
    # The film strip plays: the box's pixels change while nothing else happens.
    local a=$runs_dir/about_a.ppm b=$runs_dir/about_b.ppm changed
    shot "$a"
    sleep 1.6
    shot "$b"
    changed=$($pixels changed "$a" "$b" "${win[x]}" "${win[y]}" "${win[w]}" "${win[h]}")
    expect_range 20 99999 "${changed#changed=}" "About box pixels changed in 1.6 s"
    # Choosing About again while it is open opens no second box. The box opens over the
    # cat (it is placed at its owner, the pet window): first carry it aside by its caption.
    move_window_off_cat "$about_title" || fail "could not move the About box off the cat"
    open_menu && choose a || fail "no menu with the About box open"
    sleep 0.5
    expect_eq 1 "$(probe windows | grep -c "title=$about_title\$")" "About boxes after choosing it twice"

    read_window "$about_title" || { fail "the About box went away"; return; }
    click_control $IDOK
    probe wait-gone "$about_title" 5000 >/dev/null || fail "OK left the About box open"
    open_dialog a "$about_title" || { fail "the About box did not open again"; return; }
    pointer_to $((win[x] + win[w] / 2)) $((win[y] + win[h] / 2))
    keys Escape
    probe wait-gone "$about_title" 5000 >/dev/null || fail "Escape left the About box open"
    expect_true "running after the About box" pet_running
    open_menu && choose e
    wait_exit 10
    expect_eq 0 "$pet_exit" "exit code after Exit"
}


# At 96 and at 192 DPI the About box's pictures stand where the layout puts them, in the
# pet's scale: the portrait and the logo (its black the dialog's own colour) each pixel
# an exact block of the bitmap's, the film strip in whole blocks while it plays, the box
# twice its 96-DPI size at 192, and nothing left behind by five more openings.
test_about_box_pictures_at_200_percent() {
    local dpi scale shot portrait px py pw ph lx ly fx fy client_96="" result cw ch
    local pet_size  # the driver finds the pet window by its size
    for dpi in 96 192; do
        scale=$((dpi / 96))
        pet_size=$((42 * scale))
        desktop_set_dpi $dpi
        new_run "about$dpi" "${slow_settings[@]}"
        start_pet
        if ! read_pet wait-pet 15000 || ! open_dialog a "$about_title"; then
            fail "$dpi DPI: no About box"
            stop_pet
            continue
        fi
        drag_window_to "$about_title" 4 4 || fail "$dpi DPI: the About box did not move to 4,4"
        read_window "$about_title" || { fail "$dpi DPI: the About box went away"; stop_pet; continue; }
        # The picture control is the leftmost static: x y w h of it.
        portrait=$(probe window "$about_title" | grep "class=Static " |
            sed 's/.* x=\(-*[0-9]*\) y=\(-*[0-9]*\) w=\([0-9]*\) h=\([0-9]*\) .*/\1 \2 \3 \4/' |
            sort -n | head -n 1)
        read -r px py pw ph <<<"$portrait"
        expect_eq "$((100 * scale)) $((107 * scale))" "$pw $ph" "$dpi DPI: the portrait's size"
        shot=$runs_dir/about$dpi.ppm
        shot "$shot"
        result=$($pixels picture "$shot" "$px" "$py" "$root/resources/portrait.bmp" $scale)
        expect_eq "mismatches=0 first=none" "$result" "$dpi DPI: the portrait"
        lx=$((win[client_x] + (win[client_w] - 269 * scale) / 2))
        ly=$((win[client_y] + win[client_h] * 8 / 150))
        result=$($pixels picture "$shot" $lx $ly "$root/resources/logo.bmp" $scale 000000 \
            $((win[client_x] + 1)) $((win[client_y] + 1)))
        expect_eq "mismatches=0 first=none" "$result" "$dpi DPI: the logo"
        fx=$((win[client_x] + 168 * win[client_w] / 220))
        fy=$((win[client_y] + 58 * win[client_h] / 150))
        result=$($pixels blocks "$shot" $fx $fy $((70 * scale)) $((65 * scale)) $scale)
        expect_eq "bad_blocks=0" "$result" "$dpi DPI: the film strip"
        # Every opening releases what it made, the enlargements too.
        local before after round
        probe press "$about_title" $IDOK >/dev/null
        probe wait-gone "$about_title" 5000 >/dev/null || fail "$dpi DPI: OK left the About box open"
        before=$(probe objects | sed -n 's/.* gdi_objects=\([0-9-]*\).*/\1/p')
        for round in 1 2 3 4 5; do
            open_dialog a "$about_title" || { fail "$dpi DPI: no About box at opening $round"; break; }
            probe press "$about_title" $IDOK >/dev/null
            probe wait-gone "$about_title" 5000 >/dev/null
        done
        after=$(probe objects | sed -n 's/.* gdi_objects=\([0-9-]*\).*/\1/p')
        expect_eq "$before" "$after" "$dpi DPI: GDI objects before and after five more openings"
        if [ $dpi = 96 ]; then
            client_96="${win[client_w]} ${win[client_h]}"
        else
            read -r cw ch <<<"$client_96"
            expect_range $((cw * 2 - 2)) $((cw * 2 + 2)) "${win[client_w]}" "client width at 192 DPI (at 96: $cw)"
            expect_range $((ch * 2 - 2)) $((ch * 2 + 2)) "${win[client_h]}" "client height at 192 DPI (at 96: $ch)"
        fi
        stop_pet
    done
    desktop_set_dpi 96
}

# inside_work_area: the window last read lies within the work area wl,wt,wr,wb.
inside_work_area() {
    [ "${win[x]}" -ge "$wl" ] && [ "${win[y]}" -ge "$wt" ] &&
        [ $((win[x] + win[w])) -le "$wr" ] && [ $((win[y] + win[h])) -le "$wb" ]
}

# At 200 % the dialogs fit the work area of their monitor, on a 1024 by 768 screen and on a
# 1280 by 800 one, wherever the cat is: laid out as its template says, the Option dialog
# would be taller than 768 pixels there. A picture of each is left in the runs folder.
test_dialogs_fit_the_screen_at_200_percent() {
    if ! command -v Xephyr >/dev/null; then skip "Xephyr is not installed"; return; fi
    local size work wl wt wr wb pair key title
    local pet_size=84  # the driver finds the pet window by its size
    for size in 1024x768 1280x800; do
        desktop_start "$size" || { fail "$size: Xephyr did not start"; continue; }
        desktop_set_dpi 192
        work=$(wine "$driver_build/display-tool.exe" monitors 2>/dev/null | tr -d '\r' |
            grep -m 1 '^monitor=0' | tr ' ' '\n' | sed -n 's/^work=//p')
        IFS=, read -r wl wt wr wb <<<"$work"
        [ -n "$wb" ] || fail "$size: no work area read"
        new_run "fit$size" "${slow_settings[@]}"
        start_pet
        if read_pet wait-pet 20000; then
            for pair in "o|$option_title" "a|$about_title"; do
                key=${pair%%|*} title=${pair#*|}
                if ! open_dialog "$key" "$title"; then
                    fail "$size: no $title"
                    continue
                fi
                expect_true "$size: $title at ${win[x]},${win[y]} size ${win[w]}x${win[h]} inside the work area $work" inside_work_area
                shot "$runs_dir/fit-$size-$key.ppm"
                probe press "$title" $IDCANCEL >/dev/null
                probe wait-gone "$title" 5000 >/dev/null || fail "$size: $title stayed open"
            done
            expect_true "$size: running after both" pet_running
        else
            fail "$size: no pet window within 20 s"
        fi
        stop_pet
        desktop_stop
    done
    desktop_set_dpi 96
}
