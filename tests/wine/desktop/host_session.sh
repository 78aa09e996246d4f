# What the desktop tests of a C host under Wine share, sourced after the test's arguments are
# read. The work folder lies inside the prefix's drive C: the module trusts a tool only in a
# folder that no one else may change, which a folder such as /tmp seems to a Windows program.
# The test starts its host with output to host.out there and keeps its process in host_pid;
# fail shows the work folder's files named in reported_logs (host.out unless set).
work="$(mktemp -d "$WINEPREFIX/drive_c/zyldtest-XXXXXX")"
host_pid=""
cleanup() {
    [ -n "$host_pid" ] && kill "$host_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    for log in "${reported_logs[@]:-host.out}"; do
        [ -f "$work/$log" ] && tr -d '\r' <"$work/$log" | grep -v '^rows:' | sed "s/^/  $log: /"
    done
    exit 1
}
# The visible window with exactly this title, once it is there.
window() { timeout 30 xdotool search --sync --name "^$1\$" 2>/dev/null | head -n 1; }
# Waits until the host has printed a line matching the pattern; prints the last such line.
host_line() {
    for _ in $(seq 1 300); do
        if tr -d '\r' <"$work/host.out" 2>/dev/null | grep -q -E "$1"; then
            tr -d '\r' <"$work/host.out" | grep -E "$1" | tail -n 1
            return 0
        fi
        sleep 0.1
    done
    return 1
}
# Waits until the keyboard is in this window (its caption) and control (class and id), as the
# host last reported it.
focus_in() {
    for _ in $(seq 1 300); do
        [ "$(tr -d '\r' <"$work/host.out" 2>/dev/null | grep '^focus: ' | tail -n 1)" = "focus: $1 | $2" ] &&
            return 0
        sleep 0.1
    done
    fail "the keyboard is not in '$1' ($2) but in: $(tr -d '\r' <"$work/host.out" | grep '^focus: ' | tail -n 1)"
}
# Keys and text go to the window that has the keyboard; nothing is focused from outside.
keys() { xdotool key --delay 60 "$@"; }
type_text() { xdotool type --delay 40 "$1"; }
