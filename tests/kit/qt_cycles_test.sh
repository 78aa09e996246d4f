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
gone_lock=""
stop_display() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
}
trap 'stop_display; [ -n "$gone_lock" ] && rm -f "$gone_lock"; rm -rf "$root"' EXIT
export HOME="$root/home" XDG_RUNTIME_DIR="$root/run" LANG=C.UTF-8
unset QT_QPA_PLATFORM WAYLAND_DISPLAY XDG_SESSION_TYPE
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"

# A display number no server can take while the test runs: its lock file names this shell, so
# X servers, ours and those of tests running beside this one, pass it by. A run pointed at it
# meets a display that is gone, whatever else starts meanwhile.
reserve_gone_display() {
    for candidate in $(seq 200 299); do
        [ -e "/tmp/.X11-unix/X$candidate" ] && continue
        if (set -C; printf '%10d\n' "$$" >"/tmp/.X$candidate-lock") 2>/dev/null; then
            gone=$candidate
            gone_lock="/tmp/.X$candidate-lock"
            return 0
        fi
    done
    return 1
}

# Until a client gets through to the server, not just until its socket is there.
await_display() {
    for _ in $(seq 1 100); do
        DISPLAY=":$number" xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    return 1
}

# Each server picks a free display number of its own, so a number that another test's server
# took while ours was away can never pass for ours.
start_display() {
    rm -f "$root/display"
    Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$root/display" 2>/dev/null &
    xvfb_pid=$!
    for _ in $(seq 1 100); do [ -s "$root/display" ] && break; sleep 0.1; done
    number=$(cat "$root/display")
    [ -n "$number" ] && await_display && kill -0 "$xvfb_pid" 2>/dev/null || return 1
    export DISPLAY=":$number"
}

reserve_gone_display || { echo "FAIL: no display number could be reserved"; exit 1; }
failures=0
start_display || { echo "FAIL: the X server did not start"; exit 1; }
"$cycles" 50 shown || { echo "FAIL: 50 cycles in one process"; failures=$((failures + 1)); }

for run in $(seq 1 50); do
    if [ $((run % 10)) -eq 4 ]; then
        stop_display
        DISPLAY=":$gone" "$cycles" 1 none ||
            { echo "FAIL: run $run without a display"; failures=$((failures + 1)); }
        start_display || { echo "FAIL: the X server did not come back"; exit 1; }
    else
        "$cycles" 1 shown || { echo "FAIL: run $run"; failures=$((failures + 1)); }
    fi
done
echo "$((101 - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
