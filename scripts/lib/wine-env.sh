# Sourced by the scripts: a private Xvfb display and Wine prefix, started here and stopped
# by PID at the end (also on failure). Callers set MOONY_WINE_ROOT (a folder for the prefix)
# before calling wine_env_start, and call wine_env_stop from their exit trap.

xvfb_pid=${xvfb_pid:-}  # kept when sourced again after a start
# The private display's size; scripts and tests place things from these, never from numbers.
screen_w=1024
screen_h=768

# First display number from 90 up with neither a lock file nor a socket.
free_display_number() {
    local n=90
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do
        n=$((n + 1))
    done
    echo "$n"
}

# start_x_server PID_VARIABLE SERVER ARGS...: starts "SERVER :n ARGS..." (Xvfb, or Xephyr
# inside the current display) on the first free display number, puts its PID in the named
# variable and its display in x_server_display. Two scripts starting at once may both pick
# the same number; the loser's server exits at once, and it must not go on using the
# winner's display (which vanishes when the winner stops), so it tries the next number.
x_server_display=""
start_x_server() {
    local pid_variable=$1 n pid tries=0 waited
    shift
    while [ $tries -lt 20 ]; do
        n=$(free_display_number)
        "$1" ":$n" "${@:2}" >/dev/null 2>&1 &
        pid=$!
        printf -v "$pid_variable" '%s' "$pid"
        waited=0
        while kill -0 "$pid" 2>/dev/null && [ $waited -lt 100 ]; do
            if DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
                # Still ours a moment later: a losing server would have exited by now.
                sleep 0.5
                if kill -0 "$pid" 2>/dev/null; then
                    x_server_display=":$n"
                    return 0
                fi
                break
            fi
            sleep 0.2
            waited=$((waited + 1))
        done
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        printf -v "$pid_variable" '%s' ""
        tries=$((tries + 1))
        sleep 0.$((RANDOM % 9 + 1))
    done
    echo "could not start $1" >&2
    return 1
}

# Starts our own Xvfb (screen_w by screen_h, 24 bits) and makes it the display.
start_private_display() {
    start_x_server xvfb_pid Xvfb -screen 0 "${screen_w}x${screen_h}x24" -nolisten tcp -noreset ||
        return 1
    export DISPLAY=$x_server_display
}

# Starts Xvfb unless told to use an existing display, then makes the prefix.
wine_env_start() {
    local want_display="${1:-new}"
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree=;mshtml="
    export WINEPREFIX="$MOONY_WINE_ROOT/prefix"
    if [ "$want_display" = new ]; then
        start_private_display || return 1
    fi
    mkdir -p "$MOONY_WINE_ROOT"
    if [ ! -f "$WINEPREFIX/.moony-ready" ]; then
        rm -rf "$WINEPREFIX"
        wineboot -i >/dev/null 2>&1
        wineserver -w
        # No crash dialog (a crash must fail a test, not hang it), no gamepad polling
        # (it costs more CPU than the pet), and no 2 s wait for a window manager.
        wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
        wine reg add 'HKLM\System\CurrentControlSet\Services\winebus' /v 'Enable SDL' /t REG_DWORD /d 0 /f >/dev/null 2>&1
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
        wineserver -w
        touch "$WINEPREFIX/.moony-ready"
    fi
    # Keep one wineserver alive between test executables.
    wineserver -p >/dev/null 2>&1
}

wine_env_stop() {
    if [ -n "${WINEPREFIX:-}" ]; then
        wineserver -k >/dev/null 2>&1 || true
    fi
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=""
    fi
}
