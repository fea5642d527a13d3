# Sourced by both drivers of the real program, scripts/lib/pet-driver.sh (the Win32 exe
# under Wine) and scripts/lib/x11-driver.sh (the native X11 program): what they share
# because it is the same program on the same X display. The program's ids and titles,
# waits with deadlines, start and stop by PID, what a running program costs, screen shots,
# the pointer and keys through xdotool, and the steps of the menu, the dialogs and the
# boxes that read the same on both. Each driver defines the rest under the same names:
# new_run, write_settings, start_pet, read_pet, read_window, read_box, box_gone,
# menu_shown, open_menu, grab_cat. Needs $root.

# ---- the program's facts

# Resource and control ids as shell variables of the header's names ($IDC_SPEED, ...), read
# from the header the program is built with; and the Win32 ids of the buttons beside them.
while read -r directive name value _; do
    value=${value//[()]/}
    if [ "$directive" = "#define" ] && [[ $value =~ ^-?[0-9]+$ ]]; then
        printf -v "$name" '%s' "$value"
    fi
done <"$root/resources/resource_ids.h"
IDOK=1 IDCANCEL=2

pet_size=42                        # the pet window is a square of this side at scale 1
pet_class_title="Moony Paws"       # the pet window's and every message box's title
option_title="Moony Paws - Option"
about_title="About Moony Paws"

# wait_until SECONDS command...: polls every 0.1 s until the command succeeds; 1 on timeout.
# The deadline is kept in microseconds: bash's SECONDS ticks over on whole seconds, so a
# "wait_until 1" counted with it can end a few milliseconds after it began.
wait_until() {
    local deadline=$((${EPOCHREALTIME//[!0-9]/} + $1 * 1000000))
    shift
    until "$@"; do
        [ "${EPOCHREALTIME//[!0-9]/}" -ge $deadline ] && return 1
        sleep 0.1
    done
}

# ---- start and stop

pet_pid=""    # the last program started
pet_pids=()   # every program started, stopped by stop_pets
pet_xid=""    # the pet's X window, found again after each start

# start_in DIR COMMAND...: runs COMMAND in DIR (also its working directory, so that a stray
# relative write would land there and be seen), its output in DIR.log; sets pet_pid.
start_in() {
    local dir=$1
    shift
    (cd "$dir" && exec "$@") >"$dir.log" 2>&1 &
    pet_pid=$!
    pet_pids+=("$pet_pid")
    pet_xid=""
}

# A program that has ended but is not yet reaped (a zombie) no longer runs: one started by
# another process, orphaned when that ended, may wait a while for init to reap it.
pet_running() {
    local stat
    [ -n "$pet_pid" ] && stat=$(cat "/proc/$pet_pid/stat" 2>/dev/null) || return 1
    stat=${stat##*) }
    [ "${stat%% *}" != Z ]
}
pet_gone() { ! pet_running; }

# wait_exit SECONDS: waits for the program to end; sets pet_exit to its exit code, or to
# "running". Only this shell can collect the code: called inside $(...), it would read -1
# whenever the program ended after that subshell began.
pet_exit=""
wait_exit() {
    if wait_until "$1" pet_gone; then
        wait "$pet_pid" 2>/dev/null
        pet_exit=$?
    else
        pet_exit=running
    fi
}

# stop_pet: ends the last program started if it still runs (by its PID) and forgets it.
stop_pet() {
    if pet_running; then
        kill "$pet_pid" 2>/dev/null
        wait_until 5 pet_gone || kill -9 "$pet_pid" 2>/dev/null
    fi
    [ -n "$pet_pid" ] && wait "$pet_pid" 2>/dev/null
    pet_pid=""
}

# stop_pets: ends every program started.
stop_pets() {
    local pid
    for pid in "${pet_pids[@]}"; do
        pet_pid=$pid
        stop_pet
    done
    pet_pids=()
}

# What a running program costs: its CPU clock ticks (utime + stime, the fields after the ")"
# of its name in /proc) and its resident memory in KB.
cpu_ticks() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || { echo 0; return; }
    stat=${stat##*) }
    set -- $stat
    echo $((${12} + ${13}))
}
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status" 2>/dev/null || echo 0; }

# pet_at X Y: the pet window is at X,Y now (read_pet fills pet[]).
pet_at() { read_pet && [ "${pet[x]} ${pet[y]}" = "$1 $2" ]; }

# ---- the screen, the pointer and keys

shot() { import -window root -depth 8 "ppm:$1"; }

# pointer_to X Y: moves the pointer and waits until X reports it there. (xdotool's own
# --sync waits about 15 s when the pointer already is at the target.)
pointer_at() { [ "$(xdotool getmouselocation | cut -d' ' -f1,2)" = "x:$1 y:$2" ]; }
pointer_to() {
    xdotool mousemove "$1" "$2"
    local tries=0
    until pointer_at "$1" "$2" || [ $tries -ge 50 ]; do
        sleep 0.02
        tries=$((tries + 1))
    done
}
# Keys go to the window under the pointer (no window manager sets a focus).
keys() { xdotool key --delay 30 "$@"; }
type_text() { xdotool type --delay 30 -- "$1"; }

# ---- the menu, the dialogs and the boxes, over what each driver reads

menu_gone() { ! menu_shown; }

# choose KEY: picks a menu item by its underlined letter and waits for the menu to close.
choose() {
    keys "$1"
    wait_until 3 menu_gone
}

# click_control ID: clicks the centre of a control of the window last read, as a user does.
click_control() {
    local id=$1
    pointer_to $((child_x[$id] + child_w[$id] / 2)) $((child_y[$id] + child_h[$id] / 2))
    xdotool click 1
}

# set_field ID TEXT: replaces an edit field's text by clicking into it and typing.
set_field() {
    click_control "$1"
    keys End shift+Home BackSpace
    [ -n "$2" ] && type_text "$2"
}

# answer_box [MS]: Enter with the pointer over the program's message box (keys go to the
# window under it), then waits for the box to go. Reads the box first, waiting up to MS
# milliseconds (default 5 s) for it; 1 when there was none or it stayed.
answer_box() {
    read_box "${1:-5000}" || return 1
    pointer_to $((win[x] + win[w] / 2)) $((win[y] + win[h] / 2))
    keys Return
    wait_until 3 box_gone
}
