# The pop-up menu under a real window manager (openbox) while another program's window has
# the keyboard focus: Escape, a click on that window and a click on the desktop each close
# the menu, with Wine's windows managed (its default) and unmanaged (as the other tests run).

e2e_tests+=(menu_closes_under_openbox)

wm_pid=""
other_pid=""
other_window=""

wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
other_shown() { other_window=$(xdotool search --onlyvisible --name '^Another program$' 2>/dev/null | head -n 1); [ -n "$other_window" ]; }
other_has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$other_window" ]; }

# wm_stop: openbox and the other window, by their PIDs; Wine's windows unmanaged again.
wm_stop() {
    local pid
    for pid in $other_pid $wm_pid; do
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    other_pid="" wm_pid=""
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
}

# focus_elsewhere: the other window activated as a user does, by a click on it.
focus_elsewhere() {
    local WIDTH HEIGHT X Y SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$other_window" 2>/dev/null)"
    pointer_to $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
    xdotool click 1
    wait_until 3 other_has_focus
}

test_menu_closes_under_openbox() {
    set_desktop
    openbox >"$runs_dir/openbox.log" 2>&1 &
    wm_pid=$!
    wait_until 10 wm_running || { fail "openbox did not start"; wm_stop; return; }
    local managed how far_x far_y mx my
    for managed in Y N; do
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d $managed /f >/dev/null 2>&1
        new_run "menu_wm_$managed" Timer=700
        start_pet
        if ! read_pet wait-pet 15000; then
            fail "managed=$managed: no pet window within 15 s"
            continue
        fi
        # The other program in the quarter of the screen farthest from the cat.
        far_x=$(( pet[x] < screen_w / 2 ? screen_w - 320 : 20 ))
        far_y=$(( pet[y] < screen_h / 2 ? screen_h - 140 : 20 ))
        xmessage -geometry "300x100+$far_x+$far_y" -title "Another program" "Another program" \
            >/dev/null 2>&1 &
        other_pid=$!
        wait_until 10 other_shown || { fail "managed=$managed: no other window"; break; }
        for how in Escape other-window desktop; do
            focus_elsewhere || fail "managed=$managed, $how: the other window did not get the focus"
            if ! open_menu; then
                fail "managed=$managed, $how: no pop-up menu"
                continue
            fi
            case $how in
                Escape) keys Escape ;;
                other-window) focus_elsewhere >/dev/null ;;
                desktop)
                    pointer_to $(( far_x < screen_w / 2 ? screen_w - 40 : 40 )) $(( far_y < screen_h / 2 ? 40 : screen_h - 40 ))
                    xdotool click 1 ;;
            esac
            wait_until 3 menu_gone || fail "managed=$managed: $how left the menu open"
            if menu_shown; then  # closed by its Continue for the next try
                read -r mx my _ <<<"$(menu_rect)"
                pointer_to $((mx + 20)) $((my + 10))
                xdotool click 1
                wait_until 2 menu_gone
            fi
            expect_true "managed=$managed: running after $how" pet_running
        done
        kill "$other_pid" 2>/dev/null
        wait "$other_pid" 2>/dev/null
        other_pid=""
        stop_pet
    done
    wm_stop
}
