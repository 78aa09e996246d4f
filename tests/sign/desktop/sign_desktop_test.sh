#!/usr/bin/env bash
# The signature dialog on real windows under a private X server, driven with xdotool through the
# zyldsign host program as a user would, in every language:
# - on a 1600x1000 screen at scale 2 the dialog opens no larger than the screen and on it;
# - the arrow keys move the image from the page's corner (a new record's place);
# - with 300 IDs the recorded one far down the list is chosen, and after Del the selection is
#   its neighbour, which OK then writes.
# Screenshots go to SCREENSHOT_FOLDER.
# Usage: sign_desktop_test.sh ZYLDSIGN_HOST STAMP_BMP SCREENSHOT_FOLDER
set -uo pipefail
host="$1"
stamp="$2"
shots="$3"
for tool in Xvfb xdotool import; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/setup.sh installs it)"; exit 1; }
done
mkdir -p "$shots"

root=$(mktemp -d)
xvfb_pid=""
host_pid=""
cleanup() {
    [ -n "$host_pid" ] && kill "$host_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$root"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    [ -f "$root/err" ] && sed 's/^/  stderr: /' "$root/err"
    exit 1
}
export HOME="$root/home" XDG_DATA_HOME="$root/data" XDG_RUNTIME_DIR="$root/run"
export ZYLDSIGN_REGISTRY="$root/none.reg" LANG=C.UTF-8
unset QT_QPA_PLATFORM WAYLAND_DISPLAY QT_SCALE_FACTOR QT_FONT_DPI
mkdir -p "$HOME" "$XDG_DATA_HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
store="$XDG_DATA_HOME/ZYL Technologies/DigitalID"

Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$root/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 1 100); do [ -s "$root/display" ] && break; sleep 0.1; done
[ -s "$root/display" ] || fail "the X server did not start"
export DISPLAY=":$(cat "$root/display")"

# Opens the dialog over the settings file in mode 2 and waits until it has the keyboard.
open_dialog() {
    "$host" sign --mode 2 --title Writer "$root/settings.txt" >"$root/out" 2>"$root/err" &
    host_pid=$!
    window=$(timeout 60 xdotool search --sync --name "Writer" | head -n 1)
    [ -n "$window" ] || fail "the signature dialog did not appear"
    xdotool windowfocus --sync "$window" 2>/dev/null
    sleep 0.5
}
finish() {
    for _ in $(seq 1 150); do kill -0 "$host_pid" 2>/dev/null || break; sleep 0.2; done
    kill -0 "$host_pid" 2>/dev/null && fail "the dialog did not close"
    wait "$host_pid"
    local code=$?
    host_pid=""
    return "$code"
}
# A screenshot of the dialog; taking it moves the keyboard away, so it is given back after.
shot() {
    import -window "$window" "$shots/$1.png"
    xdotool windowfocus --sync "$window" 2>/dev/null
    sleep 0.3
}
setting() { sed -n "s/^$1 = //p" "$root/out" | head -n 1; }
keys() { xdotool key --delay 80 "$@"; }

printf 'pw\n' | "$host" new --password-stdin --name "Holder" --key-bits 1024 >/dev/null ||
    fail "could not create the digital ID"

# A high-DPI screen, in every language: the window and all of it lies on the screen.
for language in en de ja ru; do
    printf 'reason = x\n' >"$root/settings.txt"
    LANGUAGE=$language QT_SCALE_FACTOR=2 open_dialog
    eval "$(xdotool getwindowgeometry --shell "$window")"
    import -window root "$shots/high-dpi-$language.png"
    keys Escape
    finish
    [ "$WIDTH" -le 1600 ] && [ "$HEIGHT" -le 1000 ] ||
        fail "$language: at scale 2 the dialog is ${WIDTH}x$HEIGHT, larger than the 1600x1000 screen"
    [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le 1600 ] && [ $((Y + HEIGHT)) -le 1000 ] ||
        fail "$language: at scale 2 the dialog at $X,$Y (${WIDTH}x$HEIGHT) leaves the screen"
    echo "$language: at scale 2 the dialog is ${WIDTH}x$HEIGHT at $X,$Y"
done

# The keyboard places the image from the page's corner: Tab from the list to the preview
# (reason, contact, location, Visible, file name, Browse, size, preview), then the arrows.
printf 'flags = 33554432\nimage-x = 0\nimage-y = 0\nimage-file = %s\n' "$stamp" >"$root/settings.txt"
LANGUAGE=en open_dialog
keys Tab Tab Tab Tab Tab Tab Tab Tab Right Right Right Down Down
shot keyboard-placement
keys Return
finish || fail "OK did not close the dialog"
x=$(setting image-x)
y=$(setting image-y)
[ "$x" != 0 ] && [ "$y" != 0 ] || fail "the arrow keys did not move the image from 0,0 (now $x,$y)"
echo "the arrow keys moved the image from the corner to $x,$y"

# 300 IDs: the recorded one far down is the chosen one, and after Del its neighbour is.
first="$store/Holder.pfx"
for i in $(seq 1 299); do
    cp "$first" "$store/Copy$i.pfx"
    cp "$store/Certs/Holder.cer" "$store/Certs/Copy$i.cer"
done
# The list's order is the folder's, as the file system hands its entries out.
mapfile -t order < <(ls -U "$store" | grep '\.pfx$' | sed "s|^|$store/|")
[ "${#order[@]}" -eq 300 ] || fail "the store lists ${#order[@]} IDs, not 300"
chosen="${order[290]}"
neighbour="${order[291]}"
printf 'digital-id = %s\n' "$chosen" >"$root/settings.txt"
LANGUAGE=en open_dialog
shot chosen-far-down
keys alt+d
message=$(timeout 30 xdotool search --sync --onlyvisible --name "^Writer\$" | head -n 1)
[ -n "$message" ] || fail "Del asked nothing"
# Keys go where the keyboard is: wait until the question has it, and answer Yes (its Y) until
# it has gone, as a window shown under load takes the keyboard some time after it has the focus.
for _ in $(seq 1 100); do [ "$(xdotool getwindowfocus)" = "$message" ] && break; sleep 0.1; done
for _ in $(seq 1 20); do
    sleep 0.5
    xdotool search --onlyvisible --name "^Writer\$" >/dev/null || break
    keys y
done
for _ in $(seq 1 50); do [ -e "$chosen" ] || break; sleep 0.2; done
sleep 1
shot after-del
# Del has the keyboard: back past New and Cancel to OK.
keys shift+Tab shift+Tab shift+Tab Return
finish || fail "OK did not close the dialog"
[ ! -e "$chosen" ] || fail "Del did not remove the chosen ID"
[ "$(setting digital-id)" = "$neighbour" ] ||
    fail "after Del OK wrote $(setting digital-id), not the neighbour $neighbour"
echo "the recorded ID far down the list was chosen; after Del its neighbour was"
