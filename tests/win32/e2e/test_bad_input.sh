# Settings files a user can get wrong by hand, and a folder the program cannot write to.
# Whatever the file holds, the program shows the box meant for it (if any), runs, ends
# with exit code 0 when told to, never crashes, and writes nothing beside itself.

e2e_tests+=(bad_settings_files read_only_folder)

# Margins that leave the cat exactly one place, at (pinned_x, pinned_y); one more pixel of
# margin leaves it none.
pinned_x=500 pinned_y=$(((screen_h - pet_size) / 2))
pinned_right=$((screen_w - pet_size - pinned_x)) pinned_bottom=$((screen_h - pet_size - pinned_y))

# name | settings file (\n for line ends) | box text at start-up, empty for none | extra steps
bad_settings_cases=(
    "garbage|[Setup]\nMode=banana\nTop Margin=12abc\nTimer=fast\nnot a line of an ini file\n[[[\n=\n||pace"
    "huge_numbers|[Setup]\nMode=2000000000\nTop Margin=2000000000\nBottom Margin=2000000000\nLeft Margin=2000000000\nRight Margin=2000000000\nTimer=2000000000\n|Invalid Margin Values !|about"
    "negative_margin|[Setup]\nTop Margin=-5\nLeft Margin=20\n|Invalid Margin Values !|"
    "no_room|[Setup]\nLeft Margin=$pinned_x\nRight Margin=$((pinned_right + 1))\n|Invalid Margin Values !|"
    "exactly_no_room|[Setup]\nLeft Margin=$pinned_x\nRight Margin=$pinned_right\nTop Margin=$pinned_y\nBottom Margin=$pinned_bottom\n||pinned"
    "mode_7|[Setup]\nMode=7\nTimer=50\n||"
    "timer_0|[Setup]\nTimer=0\n||about pace"
    "timer_100000|[Setup]\nTimer=100000\n||"
    "timer_negative|[Setup]\nTimer=-1\n||about"
    "empty_file|||"
    "binary_junk|(junk)||"
)

# default_pace WHAT: a Timer the Option dialog would refuse runs the cat at the default 150 ms,
# never at the platform's 10 ms minimum: watched from the X side, the window moves at most
# 7 times within any second (8 allows for a late tick). A cat that happens to sit still
# passes too; the Win32 tests check the interval the run uses.
default_pace() {
    find_pet_xid || { fail "$1: no X window of the pet"; return; }
    local watch word
    local -A seen=()
    watch=$(python3 "$root/tests/win32/e2e/xwatch.py" "$pet_xid" 6)
    for word in $watch; do seen[${word%%=*}]=${word#*=}; done
    expect_eq 0 "${seen[gone]}" "$1: window gone during the watch ($watch)"
    expect_range 0 8 "${seen[max_moves_per_second]}" "$1: most moves within a second ($watch)"
}

# A fixed kilobyte of noise with a few line ends and NULs in it.
write_junk() {
    python3 -c 'import random, sys; r = random.Random(7); sys.stdout.buffer.write(bytes(r.choice(b"\0\n=[]Mode\xff\x80abc012") if i % 7 == 0 else r.randrange(256) for i in range(1024)))' >"$1"
}

# no_box_within SECONDS: 0 when no message box of the program shows in that time.
no_box_within() { ! read_box $(($1 * 1000)) >/dev/null; }

# exit_by_menu WHAT: Exit from the pop-up menu and an exit code of 0.
exit_by_menu() {
    if open_menu && choose e; then
        wait_exit 10
        expect_eq 0 "$pet_exit" "$1: exit code after Exit"
    else
        fail "$1: no pop-up menu to exit with"
    fi
}

# open_and_close_about WHAT: the About box opens and closes (its timer derives from the pet's).
open_and_close_about() {
    if open_menu && choose a && read_window "$about_title" 5000; then
        click_control $IDOK
        probe wait-gone "$about_title" 5000 >/dev/null || fail "$1: OK left the About box open"
    else
        fail "$1: no About box"
    fi
}

test_bad_settings_files() {
    local case name ini box extra step
    for case in "${bad_settings_cases[@]}"; do
        IFS='|' read -r name ini box extra <<<"$case"
        new_run "bad_$name"
        if [ "$ini" = "(junk)" ]; then write_junk "$pet_dir/mpaws.ini"; else printf "$ini" >"$pet_dir/mpaws.ini"; fi
        cp "$pet_dir/mpaws.ini" "$pet_dir.ini-before"
        start_pet
        if [ -n "$box" ]; then
            if read_box 15000; then
                expect_eq "$box" "$window_statics" "$name: box text"
                answer_box || fail "$name: the box did not go on Enter"
            else
                wait_exit 0
                fail "$name: no box (exit code $pet_exit)"
                stop_pet
                continue
            fi
        fi
        if ! read_pet wait-pet 15000; then
            wait_exit 0
            fail "$name: no pet window (exit code $pet_exit)"
            stop_pet
            continue
        fi
        no_box_within 2 || fail "$name: unexpected box: $window_statics"
        expect_true "$name: running 2 s after start" pet_running
        for step in $extra; do
            case $step in
                about) open_and_close_about "$name" ;;
                pace) default_pace "$name" ;;
                pinned)  # margins that leave exactly one place: the cat stays on it
                    read_pet
                    expect_eq "$pinned_x $pinned_y" "${pet[x]} ${pet[y]}" "$name: the only place the margins allow" ;;
            esac
        done
        exit_by_menu "$name"
        stop_pet
        fault_in_log "$name"
        expect_eq "" "$(stray_files)" "$name: files written beside the exe"
        cmp -s "$pet_dir/mpaws.ini" "$pet_dir.ini-before" || fail "$name: the settings file changed"
    done
}

# make_read_only / make_writable: the run folder and its settings file. Root writes past
# permissions, so for root the two are made immutable instead, where the file system can.
make_read_only() {
    if [ "$(id -u)" = 0 ]; then
        chattr +i "$pet_dir/mpaws.ini" "$pet_dir" 2>/dev/null
    else
        chmod a-w "$pet_dir/mpaws.ini" "$pet_dir"
    fi
}
make_writable() {
    if [ "$(id -u)" = 0 ]; then chattr -i "$pet_dir" "$pet_dir/mpaws.ini" 2>/dev/null; fi
    chmod u+w "$pet_dir" "$pet_dir/mpaws.ini" 2>/dev/null
}

# A folder the program may not write to. OK in the Option dialog cannot save: the program
# says so, keeps the dialog open, and nothing else changes.
test_read_only_folder() {
    pet_dir=$runs_dir/read_only
    [ -d "$pet_dir" ] && make_writable
    new_run read_only Mode=0 Timer=300
    if ! make_read_only; then
        skip "this file system cannot make a folder read-only for root (chattr +i)"
        return
    fi
    start_pet
    if read_pet wait-pet 15000; then
        no_box_within 1 || fail "unexpected box: $window_statics"
        if open_menu && choose o && read_window "$option_title" 5000; then
            set_field $IDC_SPEED 400
            click_control $IDOK
            if read_box 5000; then
                expect_eq "Could not save the settings to mpaws.ini. Please check that the folder can be written to." \
                    "$window_statics" "box after OK"
                answer_box || fail "the box did not go on Enter"
            else
                fail "no box telling that the settings could not be saved"
            fi
            read_window "$option_title" 3000 || fail "the dialog closed although nothing was saved"
            pointer_to $((win[x] + win[w] / 2)) $((win[y] + win[h] / 2))
            keys Escape
            probe wait-gone "$option_title" 3000 >/dev/null || fail "Escape left the dialog open"
        else
            fail "no Option dialog"
        fi
        exit_by_menu read_only
    else
        wait_exit 0
        fail "no pet window (exit code $pet_exit)"
    fi
    stop_pet
    make_writable
    expect_eq "" "$(stray_files)" "files written beside the exe"
    expect_eq $'[Setup]\r\nMode=0\r\nTimer=300\r' "$(cat "$pet_dir/mpaws.ini")" "settings file"
}
