#!/usr/bin/env bash
# Runs the C host under a private X server: the signature dialog opens for real, is found by
# its title and closed with Escape, and the host then checks its own process state.
# Usage: c_host_state_test.sh C_HOST_STATE ZYLDSIGN_HOST_PROGRAM
set -uo pipefail
c_host="$1"
host="$2"
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/setup.sh installs it)"; exit 1; }
done

root=$(mktemp -d)
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$root"
}
trap cleanup EXIT
export HOME="$root/home" XDG_DATA_HOME="$root/data" XDG_RUNTIME_DIR="$root/run"
export ZYLDSIGN_REGISTRY="$root/none.reg" LANG=C.UTF-8 LANGUAGE=en
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
mkdir -p "$HOME" "$XDG_DATA_HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$root/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 1 100); do [ -s "$root/display" ] && break; sleep 0.1; done
[ -s "$root/display" ] || { echo "FAIL: the X server did not start"; exit 1; }
export DISPLAY=":$(cat "$root/display")"

printf 'host secret\n' | "$host" create --password-stdin --name "C Host" "$root/id.pfx" >/dev/null ||
    { echo "FAIL: could not create the digital ID"; exit 1; }

"$c_host" "$root/id.pfx" "host secret" &
host_pid=$!
window=$(timeout 60 xdotool search --sync --name "C Host Digital Signature" | head -n 1)
if [ -z "$window" ]; then
    echo "FAIL: the signature dialog did not appear"
    kill "$host_pid" 2>/dev/null
    exit 1
fi
xdotool windowfocus --sync "$window" key Escape
wait "$host_pid"
