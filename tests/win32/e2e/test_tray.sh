# The notification-area icon and the hide key as a user meets them: Wine docks the icon into
# an XEmbed tray (tests/win32/e2e/xembed_tray.py, a test tray on the display), a click on it
# hides and shows the cat, its menu's Exit ends the program and takes the icon away; the hide
# key pressed on the X display hides and shows the cat where Wine passes it on (Wine 8 does
# only while one of its windows has the X focus: the test then says so and skips).

e2e_tests+=(tray_icon tray_icon_off hide_key)

tray_host_pid=""
tray_log=""

# start_tray_host: the test tray, owning the selection before the program starts.
start_tray_host() {
    tray_log=$runs_dir/tray-host.log
    : >"$tray_log"
    # Debian's python3: the test tray's module needs python3-xlib and python3-dbus.
    /usr/bin/python3 "$root/tests/win32/e2e/xembed_tray.py" 300 >"$tray_log" 2>&1 &
    tray_host_pid=$!
    wait_until 10 grep -q '^ready' "$tray_log"
}
stop_tray_host() {
    [ -n "$tray_host_pid" ] || return 0
    kill "$tray_host_pid" 2>/dev/null
    wait "$tray_host_pid" 2>/dev/null
    tray_host_pid=""
}
docked_icon() { sed -n 's/^docked //p' "$tray_log" | tail -n 1; }
icon_docked() { [ -n "$(docked_icon)" ]; }
icon_gone() { grep -q "^gone $(docked_icon)\$" "$tray_log"; }
# The cat's X window mapped (shown) or not (hidden), as the X server has it.
pet_mapped() { xwininfo -id "$pet_xid" 2>/dev/null | grep -q 'Map State: IsViewable'; }
pet_unmapped() { ! pet_mapped; }
click_icon() { xdotool mousemove --window "$1" 12 12 click "$2"; }

test_tray_icon() {
    new_run tray Timer=700
    start_tray_host || { fail "the test tray did not start: $(cat "$tray_log")"; return; }
    start_pet
    read_pet wait-pet 15000 || { fail "no pet window within 15 s"; stop_tray_host; return; }
    find_pet_xid || fail "the cat's X window not found"
    if ! wait_until 10 icon_docked; then
        fail "Wine did not dock the icon into the XEmbed tray: $(tr '\n' ' ' <"$tray_log")"
        stop_tray_host
        return
    fi
    local icon
    icon=$(docked_icon)
    expect_eq 1 "$(grep -c '^docked' "$tray_log")" "icons docked"
    click_icon "$icon" 1
    wait_until 5 pet_unmapped || fail "a left click on the icon did not hide the cat"
    click_icon "$icon" 1
    wait_until 5 pet_mapped || fail "a second left click did not show the cat"
    click_icon "$icon" 3
    if wait_until 5 menu_shown; then
        choose e || fail "the tray menu stayed open after Exit"
        wait_exit 10
        expect_eq 0 "$pet_exit" "exit code after the tray menu's Exit"
        wait_until 5 icon_gone || fail "the icon stayed in the tray after Exit"
    else
        fail "no menu after a right click on the icon"
    fi
    fault_in_log "tray icon"
    stop_tray_host
}

test_tray_icon_off() {
    new_run tray_off Timer=700 "Tray Icon=0"
    start_tray_host || { fail "the test tray did not start"; return; }
    start_pet
    read_pet wait-pet 15000 || { fail "no pet window within 15 s"; stop_tray_host; return; }
    # The cat shows; no icon comes in the time one came above.
    wait_until 3 icon_docked && fail "Tray Icon=0 docked an icon"
    stop_tray_host
}

test_hide_key() {
    new_run hide_key Timer=700
    start_pet
    read_pet wait-pet 15000 || { fail "no pet window within 15 s"; return; }
    find_pet_xid || { fail "the cat's X window not found"; return; }
    keys ctrl+alt+shift+m
    if wait_until 3 pet_unmapped; then
        keys ctrl+alt+shift+m
        wait_until 5 pet_mapped || fail "the hide key again did not show the cat"
        return
    fi
    # Wine keeps hot keys in its server and sees only the keys its own windows are told of:
    # without an X grab, a key pressed with the focus elsewhere never reaches it. With the
    # focus on the cat's window it may.
    xdotool windowfocus --sync "$pet_xid" 2>/dev/null
    keys ctrl+alt+shift+m
    if wait_until 3 pet_unmapped; then
        skip "Wine $(wine --version 2>/dev/null) gives the hot key only while its own window has the X focus"
    else
        fail "the hide key with the X focus on the cat's window did not hide it"
    fi
}
