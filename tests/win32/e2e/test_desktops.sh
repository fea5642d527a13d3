# The desktops the pet meets beyond one fixed 96-DPI monitor, as Wine shows them here:
# two monitors under Xephyr, the DPI setting, a display mode change and a full-screen
# window. These check the ground the program's own tests stand on (scripts/lib/desktops.sh
# and display-tool), so that a Wine that answers differently fails here first, by name.

e2e_tests+=(desktop_two_monitors desktop_mode_change desktop_full_screen)

display_tool=$driver_build/display-tool.exe
. "$root/scripts/lib/desktops.sh"

display() { wine "$display_tool" "$@" 2>/dev/null | tr -d '\r'; }
# The same in the background, straight into a file: a pipe would hold its lines back.
display_to() {  # file command...
    local file=$1
    shift
    wine "$display_tool" "$@" >"$file" 2>/dev/null &
}

# The value of key in the first line that starts with the given word=value.
fact() {  # output line-start key
    grep -m 1 "^$2" <<<"$1" | tr ' ' '\n' | sed -n "s/^$3=//p"
}

desktop_ready() {
    if [ ! -f "$display_tool" ]; then skip "display-tool.exe is not built"; return 1; fi
    if ! command -v Xephyr >/dev/null; then skip "Xephyr is not installed"; return 1; fi
}

test_desktop_two_monitors() {
    desktop_ready || return
    desktop_start two || { fail "Xephyr did not start"; return; }
    local out
    out=$(display monitors)
    expect_eq 2 "$(fact "$out" monitors= monitors)" "monitors"
    expect_eq 0,0,1024,768 "$(fact "$out" monitor=0 rect)" "first monitor"
    expect_eq 0,0,1024,768 "$(fact "$out" monitor=0 work)" "first work area"
    expect_eq 1 "$(fact "$out" monitor=0 primary)" "first is primary"
    expect_eq 1024,0,1824,600 "$(fact "$out" monitor=1 rect)" "second monitor"
    expect_eq 0 "$(fact "$out" monitor=1 primary)" "second is not primary"
    expect_eq 96,96 "$(fact "$out" monitor=1 dpi_effective)" "second monitor's DPI"
    # The gap below the second monitor belongs to none; the nearest is the second.
    out=$(display point 1500 700)
    expect_eq -1 "$(fact "$out" point= from_point_null)" "monitor at 1500,700"
    expect_eq 1 "$(fact "$out" point= nearest)" "nearest monitor to 1500,700"
    expect_eq 1 "$(fact "$out" window nearest)" "nearest monitor to a window at 1500,700"

    desktop_set_dpi 192
    out=$(display dpi)
    expect_eq 192 "$(fact "$out" context= system_dpi)" "system DPI at LogPixels 192"
    expect_eq 192,192 "$(fact "$out" monitor=0 dpi_effective)" "first monitor's DPI at 192"
    expect_eq 192,192 "$(fact "$out" monitor=1 dpi_effective)" "second monitor's DPI at 192"
    expect_eq 192 "$(fact "$out" monitor=1 window_dpi)" "a window's DPI at 192"
    expect_eq monitor "$(fact "$out" context= awareness)" "awareness without asking"
    desktop_set_dpi 96
    expect_eq 96 "$(fact "$(display dpi)" context= system_dpi)" "system DPI back at 96"
    desktop_stop
}

test_desktop_mode_change() {
    desktop_ready || return
    desktop_start changing || { fail "Xephyr did not start"; return; }
    local log=$runs_dir/display-watch.log watcher out
    mkdir -p "$runs_dir"
    display_to "$log" watch 8
    watcher=$!
    wait_until 15 grep -qs watching= "$log" || fail "the watch window did not come"
    out=$(display resize 800 600)
    expect_eq 0 "$(fact "$out" resize= result)" "ChangeDisplaySettingsExA result"
    expect_eq 800,600 "$(fact "$out" resize= metrics)" "metrics after the change"
    wait_until 5 grep -qs "window=tool .*message=displaychange" "$log"
    expect_eq 800,600 "$(fact "$(tr -d '\r' <"$log")" window=tool size)" "WM_DISPLAYCHANGE to a tool window"
    expect_eq 800,600 "$(fact "$(tr -d '\r' <"$log")" window=plain size)" "WM_DISPLAYCHANGE to a plain window"
    expect_eq 0,0,800,600 "$(fact "$(display monitors)" monitor=0 rect)" "the monitor after the change"
    wait "$watcher" 2>/dev/null
    display resize 1024 768 >/dev/null
    desktop_stop
}

test_desktop_full_screen() {
    desktop_ready || return
    local log=$runs_dir/display-full.log popup out
    mkdir -p "$runs_dir"
    display_to "$log" fullscreen 0 4
    popup=$!
    wait_until 15 grep -qs fullscreen= "$log" || fail "the full-screen window did not come"
    expect_eq 1 "$(fact "$(tr -d '\r' <"$log")" fullscreen= foreground_is_it)" "popup in front"
    out=$(display shell)
    expect_eq MoonyPawsDisplayTool "$(fact "$out" foreground= class)" "foreground window"
    expect_eq 0,0,1024,768 "$(fact "$out" foreground= rect)" "foreground window's rectangle"
    wait "$popup" 2>/dev/null
    # Then nothing is in front, or the desktop window is, which covers the primary monitor:
    # a full-screen test must pass it over. There is no shell window.
    out=$(display shell)
    case $(fact "$out" foreground= class) in
        -|'#32769') ;;
        *) fail "foreground after the popup: $(fact "$out" foreground= class)" ;;
    esac
    expect_eq 0,0,1024,768 "$(fact "$out" desktop= rect)" "desktop window's rectangle"
    expect_eq 0000000000000000 "$(fact "$out" shell= shell)" "shell window"
}
