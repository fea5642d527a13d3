# Sourced by everything that starts the real moony-paws.exe (scripts/run, the end-to-end
# tests, measure-cost-win32, soak-hour, make-readme-pictures): which exe and probe to use, the
# screen, the program's ids and titles, a run folder per start (a copy of the exe beside its
# settings file), start and stop by PID, the Win32 probe, screen shots, pointer and keys
# through xdotool, the pop-up menu and message boxes, and waits with deadlines. What it
# shares with the native program's driver (scripts/lib/x11-driver.sh, the same function
# names for the same jobs) comes from scripts/lib/driver-common.sh.
# Needs $root. Sources scripts/lib/wine-env.sh, whose private display has the screen size.
#
#   MOONY_E2E_BUILD   a win64 build folder used as it is (default build/win64, built on demand)
#   MOONY_E2E_EXE     the moony-paws.exe to run (default: the build's); the probe and the
#                     floor program always come from the build

. "$root/scripts/lib/wine-env.sh"
. "$root/scripts/lib/driver-common.sh"

driver_build=${MOONY_E2E_BUILD:-$root/build/win64}
pet_exe=${MOONY_E2E_EXE:-$driver_build/moony-paws.exe}
probe_exe=$driver_build/e2e-probe.exe
floor_exe=$driver_build/e2e-floor.exe

# build_targets TARGET...: builds them in the win64 preset, unless MOONY_E2E_BUILD names a
# build to use as it is.
build_targets() {
    [ -n "${MOONY_E2E_BUILD:-}" ] && return 0
    cmake --preset win64 >/dev/null && cmake --build --preset win64 --target "$@"
}

# ---- the program's facts (its ids and titles: driver-common.sh)

RT_BITMAP=2                        # Win32's resource type of bitmaps
desktop_colour=204060              # the desktop's colour while a script runs (RRGGBB)

# ---- the Wine environment of a script

# driver_wine NAME [existing-display] [alone]: Wine with the prefix in build/NAME, on a new
# private display unless told to use $DISPLAY; runs go to build/NAME/runs. Every started
# program and the Wine environment stop when the script ends. "alone" refuses to share the
# folder with a second run, which would stop this one's Wine.
driver_wine() {
    local name=$1 display=new word
    shift
    MOONY_WINE_ROOT=$root/build/$name
    mkdir -p "$MOONY_WINE_ROOT"
    for word in "$@"; do
        case $word in
            existing-display) display=existing ;;
            alone)
                exec 9>"$MOONY_WINE_ROOT.lock"
                flock -n 9 || { echo "$0: another run is using $MOONY_WINE_ROOT" >&2; return 1; } ;;
        esac
    done
    trap driver_stop EXIT
    trap 'exit 130' INT TERM
    wine_env_start "$display" || return 1
    runs_dir=$MOONY_WINE_ROOT/runs
    mkdir -p "$runs_dir"
}
driver_stop() {
    stop_pets
    wine_env_stop
}

# ---- run folders: the settings file lives beside the exe, so each run has a folder

runs_dir=""  # where new_run makes its folders
pet_dir=""   # the folder of the run

# new_run NAME [KEY=VALUE...]: an empty folder $runs_dir/NAME with a copy of the exe and,
# when settings are given, a settings file holding them; sets pet_dir.
new_run() {
    [ -n "$runs_dir" ] || { echo "new_run: no runs_dir (see driver_wine)" >&2; return 1; }
    pet_dir=$runs_dir/$1
    shift
    rm -rf "$pet_dir"
    mkdir -p "$pet_dir"
    cp "$pet_exe" "$pet_dir/moony-paws.exe"
    if [ $# -gt 0 ]; then write_settings "$@"; fi
}

# use_run_folder DIR: DIR with a fresh copy of the exe, keeping what else it holds (the
# settings a user saved there); sets pet_dir.
use_run_folder() {
    pet_dir=$1
    mkdir -p "$pet_dir"
    cp "$pet_exe" "$pet_dir/moony-paws.exe"
}

# write_settings KEY=VALUE...: the run's settings file as the program writes one: "[Setup]"
# and a line per setting, with Windows line ends.
write_settings() {
    { printf '[Setup]\r\n'; printf '%s\r\n' "$@"; } >"$pet_dir/mpaws.ini"
}

# ---- start and stop

# start_pet [ARGUMENT...]: runs the copy of the exe in the run folder (e.g. --seed N).
start_pet() { start_in "$pet_dir" wine moony-paws.exe "$@"; }

# ---- the probe

declare -A pet=()  # the last "probe pet" facts: x y w h style ex_style visible topmost ...
declare -A win=()  # the last "probe window" facts of a dialog or box
declare -A child_text=() child_x=() child_y=() child_w=() child_h=() child_checked=()
window_statics=""  # the texts of the static controls of that window, joined by " | "

probe() {
    wine "$probe_exe" "$@" 2>/dev/null | tr -d '\r'
    return "${PIPESTATUS[0]}"
}

# probe_in DIR ARGS...: the probe with DIR as its working directory, for commands that take
# file names (Wine maps a relative name there, wherever DIR is).
probe_in() {
    local dir=$1
    shift
    (cd "$dir" && probe "$@")
}

# read_pet [pet|wait-pet MS]: fills pet[] from the probe's first line; 1 when there is no pet.
read_pet() {
    local out rc word words
    out=$(probe "${@:-pet}")
    rc=$?
    pet=()
    read -ra words <<<"$(head -n 1 <<<"$out")"
    for word in "${words[@]}"; do pet[${word%%=*}]=${word#*=}; done
    [ $rc -eq 0 ] && [ "${pet[pet]:-none}" != none ]
}

# read_window TITLE [MS]: fills win[], window_statics and the child_* tables (by control
# id) of a visible top-level window; with MS, waits up to MS milliseconds for it. 1 when it
# is not there.
read_window() {
    local out rc line word words id
    if [ $# -gt 1 ]; then out=$(probe wait-window "$1" "$2"); else out=$(probe window "$1"); fi
    rc=$?
    win=()
    window_statics=""
    child_text=() child_x=() child_y=() child_w=() child_h=() child_checked=()
    read -ra words <<<"$(head -n 1 <<<"$out")"
    for word in "${words[@]}"; do win[${word%%=*}]=${word#*=}; done
    [ $rc -eq 0 ] && [ "${win[window]:-none}" != none ] || return 1
    while IFS= read -r line; do
        [[ $line == child\ * ]] || continue
        [[ $line =~ id=(-?[0-9]+)\ class=([^ ]*)\ x=(-?[0-9]+)\ y=(-?[0-9]+)\ w=([0-9]+)\ h=([0-9]+)\ visible=[01]\ checked=([01])\ text=(.*)$ ]] || continue
        id=${BASH_REMATCH[1]}
        child_text[$id]=${BASH_REMATCH[8]}
        if [ "${BASH_REMATCH[2]}" = Static ] && [ -n "${BASH_REMATCH[8]}" ]; then
            window_statics+="${window_statics:+ | }${BASH_REMATCH[8]}"
        fi
        child_x[$id]=${BASH_REMATCH[3]} child_y[$id]=${BASH_REMATCH[4]}
        child_w[$id]=${BASH_REMATCH[5]} child_h[$id]=${BASH_REMATCH[6]}
        child_checked[$id]=${BASH_REMATCH[7]}
    done <<<"$out"
}

# ---- the screen

set_desktop() { xsetroot -solid "#${1:-$desktop_colour}"; }
# A desktop with a fine pattern, so that a stale or misplaced backdrop shows up.
set_patterned_desktop() { xsetroot -mod 5 3 -fg "#$desktop_colour" -bg '#c0c8d0'; }

# The pet's X window (a pet-sized window titled "Moony Paws": message boxes share the
# title), found once per run; the X side answers far faster than a probe.
find_pet_xid() {
    local id WIDTH HEIGHT X Y SCREEN WINDOW
    pet_xid=""
    for id in $(xdotool search --name "^$pet_class_title\$" 2>/dev/null); do
        eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)"
        if [ "${WIDTH:-}" = $pet_size ] && [ "${HEIGHT:-}" = $pet_size ]; then pet_xid=$id; return 0; fi
    done
    return 1
}
pet_xy() {
    local WIDTH HEIGHT X Y SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$pet_xid" 2>/dev/null)" && echo "$X $Y"
}

# pet_shot FILE RECTS: a screen shot taken while the pet window stood still (its X position
# the same just before and after), retried until it did; shot_x and shot_y hold that
# position. Then the probe's look at the pet: pet[] and its region's rects (rect= lines)
# in RECTS. 1 when there is no pet or it never stood still.
shot_x="" shot_y=""
pet_shot() {
    local before after tries=0
    [ -n "$pet_xid" ] && pet_xy >/dev/null || find_pet_xid || return 1
    while [ $tries -lt 40 ]; do
        tries=$((tries + 1))
        before=$(pet_xy)
        shot "$1"
        after=$(pet_xy)
        if [ -n "$before" ] && [ "$before" = "$after" ]; then
            read -r shot_x shot_y <<<"$after"
            probe region >"$2" || return 1
            local word words
            pet=()
            read -ra words <<<"$(head -n 1 "$2")"
            for word in "${words[@]}"; do pet[${word%%=*}]=${word#*=}; done
            return 0
        fi
    done
    return 1
}

# A point on the cat, in screen coordinates, from the region rects of pet_shot: the middle
# of the longest strip (the whole window's centre when the window has no region).
cat_point() {
    local rects=$1 best="" best_len=0 l t r b line
    while IFS= read -r line; do
        [[ $line == rect=* ]] || continue
        IFS=, read -r l t r b <<<"${line#rect=}"
        if [ $((b - t)) -gt $best_len ]; then best_len=$((b - t)); best="$l $(((t + b) / 2))"; fi
    done <"$rects"
    [ -n "$best" ] || best="$((pet_size / 2)) $((pet_size / 2))"
    set -- $best
    echo "$((pet[x] + $1)) $((pet[y] + $2))"
}

# ---- the pop-up menu, carrying the cat, the boxes

# A visible pop-up menu (class #32768) of the program: prints "x y w h", 1 when none.
menu_rect() {
    probe windows | awk '/class=#32768/ { for (i = 1; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
        print v["x"], v["y"], v["w"], v["h"]; found = 1; exit } END { exit !found }'
}
menu_shown() { menu_rect >/dev/null; }

# open_menu [CLICK...]: clicks on the cat (a right click, or the xdotool click arguments
# given) until its pop-up menu shows (the cat may move between finding it and the click);
# the pointer is then on the menu's top-left corner.
open_menu() {
    local tries=0 point
    [ $# -eq 0 ] && set -- 3
    while [ $tries -lt 6 ]; do
        tries=$((tries + 1))
        pet_shot "$runs_dir/menu.ppm" "$runs_dir/menu.rects" || continue
        point=$(cat_point "$runs_dir/menu.rects")
        pointer_to $point
        xdotool click "$@"
        wait_until 2 menu_shown && return 0
    done
    return 1
}

# drag_window_to TITLE X Y: drags the window by its caption until its corner is at X,Y,
# as a user moves a window. 1 when it did not get there.
drag_window_to() {
    read_window "$1" || return 1
    local grab_x=$((win[x] + win[w] / 2)) grab_y=$((win[y] + 8)) step
    pointer_to "$grab_x" "$grab_y"
    xdotool mousedown 1
    for step in 1 2 3 4 5 6 7 8; do
        pointer_to $((grab_x + ($2 - win[x]) * step / 8)) $((grab_y + ($3 - win[y]) * step / 8))
    done
    xdotool mouseup 1
    wait_until 3 window_corner_at "$1" "$2" "$3"
}
window_corner_at() { read_window "$1" && [ "${win[x]} ${win[y]}" = "$2 $3" ]; }

# grab_cat: presses the left button on the cat; sets grab_x, grab_y (the pointer) and
# start_x, start_y (the window). The cat may move between look and press: a press that
# missed it is let go and tried again. 1 when no press ever took.
grab_cat() {
    local tries=0 point
    while [ $tries -lt 10 ]; do
        tries=$((tries + 1))
        pet_shot "$runs_dir/grab.ppm" "$runs_dir/grab.rects" || continue
        start_x=${pet[x]} start_y=${pet[y]}
        point=$(cat_point "$runs_dir/grab.rects")
        read -r grab_x grab_y <<<"$point"
        pointer_to "$grab_x" "$grab_y"
        xdotool mousedown 1
        # A held cat follows the pointer: nudge it and see.
        pointer_to $((grab_x + 3)) $((grab_y + 2))
        if wait_until 2 pet_at $((start_x + 3)) $((start_y + 2)); then
            grab_x=$((grab_x + 3)) grab_y=$((grab_y + 2)) start_x=$((start_x + 3)) start_y=$((start_y + 2))
            return 0
        fi
        xdotool mouseup 1
        sleep 0.2
    done
    return 1
}

# read_box [MS]: waits (default 5 s) for a message box captioned "Moony Paws" and reads it
# into win[] and window_statics (its text); 1 when none came.
read_box() { read_window "$pet_class_title" "${1:-5000}"; }
box_gone() { probe wait-gone "$pet_class_title" 0 >/dev/null; }
