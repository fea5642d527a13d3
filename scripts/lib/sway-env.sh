# Sourced by the scripts that run the Wayland program: a headless sway of its own, started
# and stopped by PID, with one 1024x768 output and Xwayland.
#
#   sway_start            starts it; exports XDG_RUNTIME_DIR, WAYLAND_DISPLAY and SWAYSOCK
#   sway_msg ARGS...      swaymsg on it (sway_msg create_output, sway_msg output ... scale 2)
#   sway_x_display        the Xwayland display (":N") sway gives its programs
#   sway_stop             in the exit trap
#
# Facts this rests on (sway 1.7 on Debian 12):
# - sway refuses to run as root: it runs as nobody, in a runtime folder of its own (mode
#   700, owned by nobody). Root can still connect clients to its socket.
# - With WLR_BACKENDS=headless there is no input device; the seat has no pointer until a
#   client makes a virtual one (tools/wayland/pointer). The pixman renderer needs no GPU.
# - The socket is wayland-0, or wayland-1 when another sway took wayland-0's lock somewhere:
#   its name is read from the runtime folder. The IPC socket is sway-ipc.*.<pid>.sock.
# - X clients under its Xwayland run as sway's user (there is no Xauthority): as_sway_user.
# - The pixman renderer draws the cursor into the screenshots (grim); hide_cursor takes it
#   away 100 ms after the pointer's last move or button.

sway_pid=""
sway_runtime=""

sway_start() {
    sway_runtime=$(mktemp -d "${TMPDIR:-/tmp}/moony-sway.XXXXXX") || return 1
    chmod 700 "$sway_runtime"
    cat > "$sway_runtime/config" <<'EOF'
xwayland enable
output HEADLESS-1 resolution 1024x768 position 0 0 bg #336699 solid_color
default_border none
focus_follows_mouse no
seat * hide_cursor 100
EOF
    chown -R nobody:nogroup "$sway_runtime"
    # sway takes SWAYSOCK as the place of its own socket: not a former sway's.
    unset SWAYSOCK WAYLAND_DISPLAY
    XDG_RUNTIME_DIR=$sway_runtime HOME=$sway_runtime WLR_BACKENDS=headless \
        WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        setpriv --reuid=nobody --regid=nogroup --clear-groups \
        sway -c "$sway_runtime/config" > "$sway_runtime/sway.log" 2>&1 &
    sway_pid=$!
    local tries=0 socket="" ipc=""
    while [ $tries -lt 100 ]; do
        socket=$(cd "$sway_runtime" && ls wayland-? 2>/dev/null | head -n 1)
        ipc=$(ls "$sway_runtime"/sway-ipc.*."$sway_pid".sock 2>/dev/null | head -n 1)
        [ -n "$socket" ] && [ -n "$ipc" ] && break
        kill -0 "$sway_pid" 2>/dev/null || break
        sleep 0.05
        tries=$((tries + 1))
    done
    if [ -z "$socket" ] || [ -z "$ipc" ]; then
        echo "sway did not start:" >&2
        tail -5 "$sway_runtime/sway.log" >&2
        sway_stop
        return 1
    fi
    export XDG_RUNTIME_DIR=$sway_runtime WAYLAND_DISPLAY=$socket SWAYSOCK=$ipc
    # Until asked for, no X: a test that wants the dialogs sets DISPLAY itself.
    unset DISPLAY
}

sway_msg() { swaymsg -s "$SWAYSOCK" "$@"; }

# "${as_sway_user[@]}" COMMAND...: as sway's user, for X clients of its Xwayland; started
# with & it is the command's own process id that $! gives (a function would give a subshell's).
as_sway_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)

# The Xwayland display (":N"), as sway gives it to the programs it starts; Xwayland itself
# starts with its first client.
sway_x_display() {
    rm -f "$sway_runtime/display"
    sway_msg exec "echo \$DISPLAY > $sway_runtime/display" >/dev/null || return 1
    local tries=0
    while [ ! -s "$sway_runtime/display" ] && [ $tries -lt 100 ]; do
        sleep 0.05
        tries=$((tries + 1))
    done
    cat "$sway_runtime/display" 2>/dev/null
}

sway_stop() {
    if [ -n "$sway_pid" ]; then
        kill "$sway_pid" 2>/dev/null || true
        wait "$sway_pid" 2>/dev/null || true
        sway_pid=""
    fi
    if [ -n "$sway_runtime" ]; then
        rm -rf "$sway_runtime"
        sway_runtime=""
        unset SWAYSOCK WAYLAND_DISPLAY
    fi
}
