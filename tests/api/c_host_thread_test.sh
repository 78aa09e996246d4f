#!/usr/bin/env bash
# Runs the C host that calls ZYLDSIGN from a worker thread and then from its main thread, under
# a private X server: the worker's call comes back at once with -1 and no window; the main
# thread's dialog then appears, paints and closes with Escape. A screenshot of it goes to
# SCREENSHOT_FOLDER when given.
# Usage: c_host_thread_test.sh C_HOST_THREAD [SCREENSHOT_FOLDER]
set -uo pipefail
c_host="$1"
shots="${2:-}"
for tool in Xvfb xdotool import; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/setup.sh installs it)"; exit 1; }
done

root=$(mktemp -d)
xvfb_pid=""
host_pid=""
cleanup() {
    [ -n "$host_pid" ] && kill "$host_pid" 2>/dev/null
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

"$c_host" >"$root/out" 2>"$root/err" &
host_pid=$!
for _ in $(seq 1 300); do grep -q '^worker:' "$root/out" && break; sleep 0.1; done
if ! grep -q '^worker: -1 in' "$root/out"; then
    echo "FAIL: the call from the worker thread did not come back with -1 at once"
    cat "$root/out" "$root/err"
    exit 1
fi
cat "$root/out"
window=$(timeout 60 xdotool search --sync --name "C Host Digital Signature" | head -n 1)
if [ -z "$window" ]; then
    echo "FAIL: the main thread's dialog did not appear"
    cat "$root/err"
    exit 1
fi
sleep 0.5
[ -n "$shots" ] && mkdir -p "$shots" && import -window "$window" "$shots/main-thread-dialog.png"
xdotool windowfocus --sync "$window" key Escape
for _ in $(seq 1 100); do kill -0 "$host_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$host_pid" 2>/dev/null; then
    echo "FAIL: the main thread's dialog did not close on Escape"
    exit 1
fi
wait "$host_pid"
status=$?
host_pid=""
cat "$root/out" | tail -n 1
# Widgets made off their thread leave Qt complaining about its timers.
if grep -q 'QBasicTimer\|QObject::' "$root/err"; then
    echo "FAIL: Qt warned about objects on the wrong thread:"
    cat "$root/err"
    exit 1
fi
[ "$status" -eq 0 ] || { echo "FAIL: the host saw other results"; exit 1; }
echo "a worker thread is refused at once; the main thread's dialog works"
