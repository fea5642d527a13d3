# Sourced after wine-env.sh by scripts that test today's desktops: a nested X server
# (Xephyr) inside the private Xvfb that shows Wine two monitors, or one monitor whose mode
# a program can change, and the DPI setting of the prefix. Started and stopped by PID.
#
#   wine_env_start new           the Xvfb and the prefix, as for every script
#   desktop_start two|changing|WxH   Xephyr on its own display; Wine runs there from now on
#                                (WxH: one monitor of that size, a laptop's 1280x800, say)
#   xephyr_start two|changing    the same Xephyr without Wine, for the native program
#   desktop_set_dpi 192          before the program starts (96 puts it back)
#   ...
#   desktop_stop                 in the exit trap, before wine_env_stop
#
# Facts this rests on (Wine 8):
# - Wine reads the monitors from the X server its desktop process started on. A wineserver
#   already running keeps that desktop, so desktop_start stops the server first and starts
#   a new one with DISPLAY pointing at Xephyr; every later Wine process inherits DISPLAY.
# - With RandR on, Wine asks RandR and sees one monitor; only with RandR off does it read
#   Xinerama's two heads. Under RandR, ChangeDisplaySettingsExA changes Xephyr's mode and
#   Wine sends WM_DISPLAYCHANGE to every top-level window.
# - Xephyr resets (and puts the pointer back in the middle) whenever its last client leaves
#   unless started with -noreset; between two xdotool calls there may be no client at all.
# - The second head's Xephyr window lies beyond the 1024x768 Xvfb; that does no harm, as
#   shots (import) and input (xdotool) go to the Xephyr display itself, never to the Xvfb.
#   The host pointer must stay off the Xephyr windows: Xephyr follows it.

# Its free display numbers; a caller given DISPLAY and WINEPREFIX may not have sourced it.
command -v free_display_number >/dev/null || . "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"

xephyr_pid=""
desktop_host_display=""

# Two heads side by side, top-aligned: an L-shaped desktop with a gap below the second.
desktop_two_monitors="+xinerama -extension RANDR -screen 1024x768+0+0 -screen 800x600+1024+0"
# One head with RandR, so that a program can change its mode.
desktop_changing_monitor="-screen 1024x768"

# xephyr_start two|changing: starts Xephyr with that layout on a free display inside the
# current one and points DISPLAY at it; Wine is not touched (the native program's tests).
# Retries another number when a second script took the same one.
xephyr_start() {
    local layout
    case "$1" in
        two) layout=$desktop_two_monitors ;;
        changing) layout=$desktop_changing_monitor ;;
        [0-9]*x[0-9]*) layout="-screen $1" ;;
        *) echo "xephyr_start: two, changing or WxH, not '$1'" >&2; return 2 ;;
    esac
    desktop_host_display=$DISPLAY
    # shellcheck disable=SC2086  # the layout is a list of arguments
    start_x_server xephyr_pid Xephyr $layout -nolisten tcp -noreset || return 1
    export DISPLAY=$x_server_display
}

# Stops Xephyr and gives the host display back to DISPLAY.
xephyr_stop() {
    if [ -n "$xephyr_pid" ]; then
        kill "$xephyr_pid" 2>/dev/null || true
        wait "$xephyr_pid" 2>/dev/null || true
        xephyr_pid=""
    fi
    if [ -n "$desktop_host_display" ]; then
        export DISPLAY=$desktop_host_display
        desktop_host_display=""
    fi
}

# desktop_start two|changing: Xephyr as above, and moves Wine there: the running
# wineserver keeps its desktop, so it is stopped first and a new one started on Xephyr.
desktop_start() {
    case "$1" in
        two|changing|[0-9]*x[0-9]*) ;;
        *) echo "desktop_start: two, changing or WxH, not '$1'" >&2; return 2 ;;
    esac
    wineserver -k >/dev/null 2>&1
    wineserver -w >/dev/null 2>&1
    xephyr_start "$1" || return 1
    wineserver -p >/dev/null 2>&1
}

# Stops the Wine processes on the Xephyr display, then Xephyr, and gives the Xvfb back to
# DISPLAY; a later Wine process starts a new server there.
desktop_stop() {
    if [ -n "${WINEPREFIX:-}" ]; then
        wineserver -k >/dev/null 2>&1 || true
        wineserver -w >/dev/null 2>&1 || true
    fi
    local had_host=$desktop_host_display
    xephyr_stop
    # As wine_env_start left it: one server kept alive between programs.
    if [ -n "$had_host" ] && [ -n "${WINEPREFIX:-}" ]; then
        wineserver -p >/dev/null 2>&1
    fi
}

# desktop_set_dpi DPI: the prefix's screen DPI (96 is Windows' 100 %, 192 its 200 %). Read
# by each Wine process as it starts: GetDpiForSystem, GetDpiForMonitor and GetDpiForWindow
# then all give it, for every monitor.
desktop_set_dpi() {
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
}
