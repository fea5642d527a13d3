# Sourced by everything that starts the native X11 program (screenshot-x11,
# measure-cost-x11): the sibling of scripts/lib/pet-driver.sh, with the same function names
# for the same jobs. Which program and probe to use, the screen, a run folder per start
# (the program's settings folder inside it), start and stop by PID (also under xtrace, to
# record its X requests), what X knows of the pet window (tests/x11/probe.py), the pop-up
# menu, the dialogs and the boxes, carrying the cat. What both drivers share comes from
# scripts/lib/driver-common.sh; the private displays and Xephyr desktops from wine-env.sh
# and desktops.sh. Needs $root.
#
#   MOONY_X11_BUILD   the x11 build folder (default build/x11): the program and the
#                     simulator the tests compare it with

. "$root/scripts/lib/wine-env.sh"
. "$root/scripts/lib/desktops.sh"
. "$root/scripts/lib/driver-common.sh"

x11_build=${MOONY_X11_BUILD:-$root/build/x11}
x11_program=$x11_build/moony-paws-x11
x11_simulator=$x11_build/moony-paws-sim
x11_probe=$root/tests/x11/probe.py

# ---- the display of a script

driver_display_started=""  # 1 when driver_x11 started the Xvfb that stops with the script

# driver_x11 NAME [new-display]: runs go to $x11_build/NAME; on a new private display of
# screen_w by screen_h, or on $DISPLAY, whose size it reads. Every program started and the
# display it made stop when the script ends.
driver_x11() {
    runs_dir=$x11_build/$1
    mkdir -p "$runs_dir"
    trap driver_stop EXIT
    trap 'exit 130' INT TERM
    if [ "${2:-}" = new-display ]; then
        start_private_display || return 1
        driver_display_started=1
    else
        read -r screen_w screen_h < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')
    fi
}
driver_stop() {
    stop_pets
    stop_tracer
    xephyr_stop
    if [ -n "$driver_display_started" ] && [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
        xvfb_pid=""
    fi
}

# ---- run folders: the program keeps its settings in $XDG_CONFIG_HOME/moony-paws

runs_dir=""      # where new_run makes its folders
pet_dir=""       # the folder of the run; the program's XDG_CONFIG_HOME is its config/
pet_settings=""  # the settings file the program reads there

# new_run NAME [KEY=VALUE...]: an empty folder $runs_dir/NAME with an empty settings folder
# and, when settings are given, a settings file holding them; sets pet_dir and pet_settings.
new_run() {
    [ -n "$runs_dir" ] || { echo "new_run: no runs_dir (see driver_x11)" >&2; return 1; }
    pet_dir=$runs_dir/$1
    shift
    rm -rf "$pet_dir"
    mkdir -p "$pet_dir/config/moony-paws"
    pet_settings=$pet_dir/config/moony-paws/mpaws.ini
    if [ $# -gt 0 ]; then write_settings "$@"; fi
}

# write_settings KEY=VALUE...: the run's settings file as the program writes one: "[Setup]"
# and a line per setting.
write_settings() {
    { printf '[Setup]\n'; printf '%s\n' "$@"; } >"$pet_settings"
}

# ---- start and stop

# start_pet [ARGUMENT...]: runs the program on the run folder's settings (e.g. --seed N).
start_pet() { XDG_CONFIG_HOME=$pet_dir/config start_in "$pet_dir" "$x11_program" "$@"; }

# start_timed LOG COMMAND...: starts COMMAND through tools/x11/first-map, which times it
# from just before its exec to its window's first map, its output to LOG. Sets pet_pid
# (stopped with the others; not this shell's child, so wait_exit cannot read its code) and
# map_ms: the milliseconds, or "-" when no window came within 10 s. 1 when it did not start.
map_ms=""
start_timed() {
    local out
    out=$("$root/tools/x11/first-map" "$@") || return 1
    pet_pid=${out%% *} map_ms=${out#* } pet_xid=""
    pet_pids+=("$pet_pid")
}

# start_pet_traced FILE [ARGUMENT...]: start_pet with xtrace between the program and the
# display, writing every request, reply and event to FILE. pet_pid is the program's
# (xtrace's child); stop_tracer ends it, and xtrace with it. 1 when the program did not start.
tracer_pid=""     # xtrace
traced_pid=""     # the program under it
tracer_socket=""  # the socket of xtrace's display, which it leaves behind
start_pet_traced() {
    local file=$1 n
    shift
    n=$(free_display_number)
    XDG_CONFIG_HOME=$pet_dir/config start_in "$pet_dir" xtrace -n -d "$DISPLAY" -D ":$n" -o "$file" \
        -- "$x11_program" "$@"
    tracer_pid=$pet_pid tracer_socket=/tmp/.X11-unix/X$n
    unset 'pet_pids[-1]'
    wait_until 5 traced_program_started || return 1
    pet_pid=$traced_pid
    pet_pids+=("$pet_pid")
}
traced_program_started() {
    traced_pid=$(ps -o pid= --ppid "$tracer_pid" | tr -d ' ')
    [ -n "$traced_pid" ]
}
tracer_gone() { ! kill -0 "$tracer_pid" 2>/dev/null; }
stop_tracer() {
    [ -n "$tracer_pid" ] || return 0
    [ -n "$traced_pid" ] && kill "$traced_pid" 2>/dev/null
    wait_until 5 tracer_gone || kill "$tracer_pid" 2>/dev/null
    wait "$tracer_pid" 2>/dev/null
    [ "$pet_pid" = "$traced_pid" ] && pet_pid=""
    rm -f "$tracer_socket"
    tracer_pid="" traced_pid="" tracer_socket=""
}

# ---- the probe: what X knows of the pet window

declare -A pet=()  # the last read_pet facts: pet (the window) x y w h override visible topmost
declare -A win=()  # the last read_window facts of a dialog or box: window x y w h
declare -A child_x=() child_y=() child_w=() child_h=()

probe() { python3 "$x11_probe" "$@"; }

# The pet's X window (its class is moony-paws), found once per start.
find_pet_xid() {
    pet_xid=$(probe find)
    [ -n "$pet_xid" ]
}

# read_pet [wait-pet MS]: fills pet[] from what X knows of the pet window; with wait-pet,
# waits up to MS milliseconds for the window to be there. 1 when there is no pet.
read_pet() {
    local out fields
    pet=()
    if [ -z "$pet_xid" ]; then
        if [ "${1:-}" = wait-pet ]; then
            wait_until $((($2 + 999) / 1000)) find_pet_xid || return 1
        else
            find_pet_xid || return 1
        fi
    fi
    out=$(probe info "$pet_xid") || return 1
    read -ra fields <<<"$out"
    pet=([pet]=$pet_xid [x]=${fields[0]} [y]=${fields[1]} [w]=${fields[2]} [h]=${fields[3]}
         [override]=${fields[4]} [visible]=${fields[5]} [topmost]=${fields[6]})
}

# pointer_grabbed: the pointer is held by a client, as a press on the pet window holds it
# (and a press that missed the cat, on the root, does not).
pointer_grabbed() { [ "$(probe grabbed)" = 1 ]; }

# ---- the dialogs and the boxes

# The visible windows titled exactly TITLE but the pet's (which is titled "Moony Paws" too).
windows_titled() {
    [ -n "$pet_xid" ] || find_pet_xid
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | grep -vx -e "${pet_xid:-none}"
}
window_count() { windows_titled "$1" | wc -l; }
window_shown() { [ -n "$(windows_titled "$1")" ]; }
window_gone() { ! window_shown "$1"; }

# The program lays its dialogs out from the Win32 template's dialog units: 7/4 of a pixel
# across, and down 7/4 in the Option dialog and 2 in the About box (its taller film).
declare -A dialog_units_down=([$option_title]="7 4" [$about_title]="2 1")

# read_window TITLE [MS]: fills win[] of a visible window titled TITLE and, for the Option
# dialog and the About box, the child_* tables (by control id) from the template the
# program lays them out by; with MS, waits up to MS milliseconds for it. 1 when it is not
# there.
read_window() {
    local title=$1 id X Y WIDTH HEIGHT SCREEN WINDOW name ux uy uw uh down
    win=()
    child_x=() child_y=() child_w=() child_h=()
    if [ $# -gt 1 ]; then wait_until $((($2 + 999) / 1000)) window_shown "$1" || return 1; fi
    id=$(windows_titled "$1" | head -n 1)
    [ -n "$id" ] || return 1
    eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)"
    win=([window]=$id [x]=$X [y]=$Y [w]=$WIDTH [h]=$HEIGHT)
    down=${dialog_units_down[$1]:-}
    [ -n "$down" ] || return 0
    set -- $down
    while read -r name ux uy uw uh; do
        [ "$name" != IDC_STATIC ] || continue
        id=${!name:-}
        [ -n "$id" ] || continue
        child_x[$id]=$((win[x] + ux * 7 / 4)) child_w[$id]=$((uw * 7 / 4))
        child_y[$id]=$((win[y] + uy * $1 / $2)) child_h[$id]=$((uh * $1 / $2))
    done < <(dialog_controls "$title")
}

# dialog_controls CAPTION: "ID x y w h" in dialog units for each control of the template
# captioned CAPTION in resources/moony-paws.rc (its texts dropped, so that their commas do
# not count).
dialog_controls() {
    awk -v caption="$1" '
        /^CAPTION / { inside = index($0, "\"" caption "\"") > 0; next }
        /^END/ { inside = 0 }
        inside && /^  [A-Z]/ {
            line = $0
            gsub(/"[^"]*"/, "", line)
            n = split(line, field, ",")
            gsub(/ /, "", field[2])
            count = 0
            for (i = 3; i <= n && count < 4; i++) {
                value = field[i]
                gsub(/ /, "", value)
                if (value ~ /^-?[0-9]+$/) { place[++count] = value } else if (count) { break }
            }
            if (count == 4) print field[2], place[1], place[2], place[3], place[4]
        }' "$root/resources/moony-paws.rc"
}

# read_box [MS]: waits (default 5 s) for a message box captioned "Moony Paws" and reads it
# into win[]; 1 when none came.
read_box() { read_window "$pet_class_title" "${1:-5000}"; }
box_gone() { window_gone "$pet_class_title"; }

# ---- the pop-up menu and carrying the cat

# The program's visible pop-up menu: prints "x y w h", 1 when none.
menu_rect() { probe menu; }
menu_shown() { menu_rect >/dev/null; }

# open_menu [CLICK...]: clicks on the cat (a right click, or the xdotool click arguments
# given) until its pop-up menu shows (the cat may move between finding it and the click);
# menu_x and menu_y hold the point clicked.
menu_x="" menu_y=""
open_menu() {
    local tries=0
    [ $# -eq 0 ] && set -- 3
    while [ $tries -lt 3 ]; do
        tries=$((tries + 1))
        [ -n "$pet_xid" ] || find_pet_xid || continue
        read -r menu_x menu_y < <(probe cat-point "$pet_xid") || continue
        pet_pointer_to "$menu_x" "$menu_y"
        xdotool click "$@"
        wait_until 5 menu_shown && return 0
    done
    return 1
}

# pet_pointer_to X Y: pointer_to with a real motion onto the pet first: X finds the window
# under a pointer that has not moved only when something else makes it look again.
pet_pointer_to() {
    pointer_to $(($1 - 4)) $(($2 - 4))
    pointer_to "$1" "$2"
}

# grab_cat [DX DY]: presses the left button on the cat, DX,DY from the window's corner, or
# without them on a point of its shape; sets grab_x, grab_y (the pointer) and start_x,
# start_y (the window). The cat may move between look and press: a press that took no grab
# (it missed the cat) is let go and tried again. 1 when no press ever took.
grab_cat() {
    local tries=0
    while [ $tries -lt 10 ]; do
        tries=$((tries + 1))
        read_pet || return 1
        start_x=${pet[x]} start_y=${pet[y]}
        if [ $# -eq 2 ]; then
            grab_x=$((start_x + $1)) grab_y=$((start_y + $2))
        else
            read -r grab_x grab_y < <(probe cat-point "$pet_xid") || continue
        fi
        pet_pointer_to "$grab_x" "$grab_y"
        xdotool mousedown 1
        wait_until 2 pointer_grabbed && return 0
        xdotool mouseup 1
        sleep 0.2
    done
    return 1
}
