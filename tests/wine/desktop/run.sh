#!/usr/bin/env bash
# Runs a command against Windows programs that show windows: a private X server (Xvfb) and a
# fresh Wine prefix of its own (see ../prefix.sh). In the template prefix, Tahoma - the dialogs'
# font, which Wine's own copy has for Latin text only - is linked to VL PGothic, a Debian font
# with Japanese and proportional Cyrillic glyphs, and Wine manages the windows itself, as there
# is no window manager.
#
# Usage: run.sh TEMPLATE COMMAND [ARGUMENTS...]   (the exit code is the command's)
# The command finds WINE (the program loader), WINEPREFIX and DISPLAY in its environment.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../prefix.sh"
for tool in Xvfb xdotool import; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/setup.sh installs it)"; exit 1; }
done

zyld_wine_set_up() {
    "$zyld_wine" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
        /v Tahoma /t REG_MULTI_SZ /d 'VL-PGothic-Regular.ttf,VL PGothic' /f >/dev/null 2>&1
    # Without a window manager Wine would wait for one to map and unmap each window, two
    # seconds every time.
    "$zyld_wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f \
        >/dev/null 2>&1
}

xvfb_pid=""
display_file=""
cleanup() {
    zyld_wine_cleanup
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    [ -n "$display_file" ] && rm -f "$display_file"
}
trap cleanup EXIT
zyld_wine_prefix "$1"
shift

display_file="$(mktemp)"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 1 100); do [ -s "$display_file" ] && break; sleep 0.1; done
[ -s "$display_file" ] || { echo "FAIL: the X server did not start"; exit 1; }

export WINE="$zyld_wine" WINESERVER="$zyld_wineserver" DISPLAY=":$(cat "$display_file")"
"$@"
