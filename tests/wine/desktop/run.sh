#!/usr/bin/env bash
# Runs a command against Windows programs that show windows: a private X server (Xvfb) and a
# Wine prefix of its own, removed afterwards. The prefix is a copy of a template prefix that the
# first run makes and every later one reuses (hard links for the unchanging files, the registry
# copied). In the template, Tahoma - the dialogs' font, which Wine's own copy has for Latin text
# only - is linked to VL PGothic, a Debian font with Japanese and proportional Cyrillic glyphs,
# and Wine manages the windows itself, as there is no window manager.
#
# Usage: run.sh TEMPLATE COMMAND [ARGUMENTS...]   (the exit code is the command's)
# The command finds WINE (the program loader), WINEPREFIX and DISPLAY in its environment.
set -uo pipefail
template="$1"
shift
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset WAYLAND_DISPLAY
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/setup.sh installs it)"; exit 1; }
done

make_template() {
    exec 9>"$template.lock"
    flock 9
    if [ ! -f "$template/.zyld-ready" ]; then
        rm -rf "$template"
        (
            unset DISPLAY
            export WINEPREFIX="$template"
            "$wine" wineboot --init >/dev/null 2>&1
            "$wine" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
                /v Tahoma /t REG_MULTI_SZ /d 'VL-PGothic-Regular.ttf,VL PGothic' /f >/dev/null 2>&1
            # There is no window manager: Wine places and activates the windows itself, rather
            # than waiting in vain for a manager to map and unmap them (two seconds a window).
            "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f \
                >/dev/null 2>&1
            "$wineserver" --wait
        )
        touch "$template/.zyld-ready"
    fi
    flock --unlock 9
    exec 9>&-
}

[ -f "$template/.zyld-ready" ] || make_template

runs="$template.runs"
mkdir -p "$runs"
run="$(mktemp -d "$runs/run-XXXXXX")"
xvfb_pid=""
cleanup() {
    WINEPREFIX="$run/prefix" "$wineserver" --kill >/dev/null 2>&1
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$run"
}
trap cleanup EXIT
mkdir "$run/prefix"
cp -al "$template/." "$run/prefix/"
for registry in "$template"/*.reg; do
    cp --remove-destination "$registry" "$run/prefix/"
done

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$run/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 1 100); do [ -s "$run/display" ] && break; sleep 0.1; done
[ -s "$run/display" ] || { echo "FAIL: the X server did not start"; exit 1; }

export WINE="$wine" WINEPREFIX="$run/prefix" DISPLAY=":$(cat "$run/display")"
"$@"
