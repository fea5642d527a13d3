# Sourced by the scripts: installs, as root with apt-get, whatever the builds and tests
# need and this machine lacks. Debian's package names.
moony_packages="cmake make g++ googletest libgtest-dev libbenchmark-dev valgrind python3
 g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
 wine wine64 xvfb xserver-xephyr x11-utils x11-xserver-utils xdotool imagemagick
 clang libfuzzer-14-dev
 libx11-dev libxext-dev libxss-dev libxinerama-dev libxrandr-dev libfltk1.3-dev libxcursor-dev
 libxft-dev libfontconfig-dev dpkg-dev lintian appstream desktop-file-utils openbox tint2 xfwm4 dbus xtrace
 libwayland-dev libfreetype-dev fonts-dejavu-core sway grim xwayland xterm unzip
 libdbus-1-dev dbus-daemon python3-dbus python3-gi python3-xlib python3-pytest"

ensure_packages() {
    local missing="" p
    for p in $moony_packages; do
        dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"
    done
    [ -z "$missing" ] && return 0
    echo "Installing:$missing"
    if [ "$(id -u)" != 0 ]; then
        echo "Missing packages and not root: install them with apt-get:$missing" >&2
        return 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq && apt-get install -y -qq $missing >/dev/null
}
