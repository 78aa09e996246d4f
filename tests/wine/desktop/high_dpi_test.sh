#!/usr/bin/env bash
# zyldsign.exe sign under Wine at 192 dots per inch on the 1280x1024 screen: the signature
# dialog, 1320 pixels high at that size, opens no larger than the screen's work area and on it,
# its content scrolling, and still ends with Escape. A screenshot goes to the screenshot folder.
#
# Usage (inside run.sh): high_dpi_test.sh ZYLDSIGN_EXE SCREENSHOT_FOLDER
set -uo pipefail
program="$1"
shots="$2"
work="$(mktemp -d "$WINEPREFIX/drive_c/zyldtest-XXXXXX")"
program_pid=""
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    [ -f "$work/sign.err" ] && tr -d '\r' <"$work/sign.err" | sed 's/^/  stderr: /'
    exit 1
}

mkdir -p "$shots"
"$WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 192 /f >/dev/null 2>&1 ||
    fail "the screen's resolution could not be set"
cd "$work" || exit 1
printf 'reason = x\n' >settings.txt
settings="$("$WINE" winepath -w "$work/settings.txt" 2>/dev/null)"
"$WINE" "$program" sign --mode 2 --title "Acme Writer" "$settings" >sign.out 2>sign.err &
program_pid=$!
dialog="$(timeout 60 xdotool search --sync --name "^Acme Writer Digital Signature\$" | head -n 1)"
[ -n "$dialog" ] || fail "zyldsign.exe sign showed no dialog"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$dialog")"
import -window root "$shots/high-dpi.png" 2>/dev/null
[ "$WIDTH" -le 1280 ] && [ "$HEIGHT" -le 1024 ] ||
    fail "at 192 dpi the dialog is ${WIDTH}x$HEIGHT, larger than the 1280x1024 screen"
[ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le 1280 ] && [ $((Y + HEIGHT)) -le 1024 ] ||
    fail "at 192 dpi the dialog at $X,$Y (${WIDTH}x$HEIGHT) leaves the screen"
for _ in $(seq 1 100); do [ "$(xdotool getwindowfocus)" = "$dialog" ] && break; sleep 0.1; done
xdotool key Escape
for _ in $(seq 1 150); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.2; done
kill -0 "$program_pid" 2>/dev/null && fail "Escape did not end the dialog"
wait "$program_pid"
[ $? = 1 ] || fail "Escape did not end the dialog as cancelled"
program_pid=""
echo "at 192 dpi the dialog is ${WIDTH}x$HEIGHT at $X,$Y on the 1280x1024 screen"
