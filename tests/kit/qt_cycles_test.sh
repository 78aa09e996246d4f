#!/usr/bin/env bash
# Opens and closes real windows under a private X server: 50 cycles in one process, then 50
# fresh processes while the display now and then goes away and comes back. No run may bring
# its process down; without a display a window is simply not shown.
# Usage: qt_cycles_test.sh QT_CYCLES
set -uo pipefail
cycles="$1"
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/setup.sh installs it)"; exit 1; }
done

root=$(mktemp -d)
xvfb_pid=""
held_lock=""
stop_display() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
}
# While the display is away its number stays ours: a lock file naming this shell keeps the X
# servers of other tests from taking it, so the run without a display reaches no server at all.
hold_number() {
    held_lock="/tmp/.X$number-lock"
    printf '%10d\n' "$$" >"$held_lock"
}
release_number() {
    [ -n "$held_lock" ] && rm -f "$held_lock"
    held_lock=""
}
trap 'stop_display; release_number; rm -rf "$root"' EXIT
export HOME="$root/home" XDG_RUNTIME_DIR="$root/run" LANG=C.UTF-8
unset QT_QPA_PLATFORM WAYLAND_DISPLAY XDG_SESSION_TYPE
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"

# Until a client gets through to the server, not just until its socket is there.
await_display() {
    for _ in $(seq 1 100); do
        DISPLAY=":$number" xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    return 1
}

# The first server picks a free display number; later ones take the same.
start_display() {
    local arguments=(-screen 0 800x600x24 -nolisten tcp)
    if [ -n "${number:-}" ]; then
        Xvfb ":$number" "${arguments[@]}" 2>/dev/null &
        xvfb_pid=$!
        await_display
        return
    fi
    Xvfb -displayfd 3 "${arguments[@]}" 3>"$root/display" 2>/dev/null &
    xvfb_pid=$!
    for _ in $(seq 1 100); do [ -s "$root/display" ] && break; sleep 0.1; done
    number=$(cat "$root/display")
    [ -n "$number" ] && await_display
}

failures=0
start_display || { echo "FAIL: the X server did not start"; exit 1; }
export DISPLAY=":$number"
"$cycles" 50 shown || { echo "FAIL: 50 cycles in one process"; failures=$((failures + 1)); }

for run in $(seq 1 50); do
    if [ $((run % 10)) -eq 4 ]; then
        stop_display
        hold_number
        "$cycles" 1 none || { echo "FAIL: run $run without a display"; failures=$((failures + 1)); }
        release_number
        start_display || { echo "FAIL: the X server did not come back"; exit 1; }
    else
        "$cycles" 1 shown || { echo "FAIL: run $run"; failures=$((failures + 1)); }
    fi
done
echo "$((101 - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
