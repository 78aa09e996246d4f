#!/usr/bin/env bash
# zyldsign.dll's signature dialog under Wine, driven with xdotool as a person would: a C host
# calls ZYLDSIGN by ordinal in sign mode over a store of two digital IDs made by the real
# openssl.exe. The user creates a third with New, clicks the second row, types reason and
# location, presses OK, answers the password prompt wrongly and then rightly. The host then
# shows the record, the password handed back and whether its own window is enabled again.
# Last, 40 dialogs open and close, and the process's GDI and USER objects are counted.
#
# Usage (inside run.sh): sign_dialog_test.sh BIN_FOLDER OPENSSL_EXE
set -uo pipefail
bin="$1"
tool="$2"
# Inside the prefix's drive C: the module trusts a tool only in a folder that no one else may
# change, which a folder such as /tmp seems to a Windows program.
work="$(mktemp -d "$WINEPREFIX/drive_c/zyldtest-XXXXXX")"
host_pid=""
cleanup() {
    [ -n "$host_pid" ] && kill "$host_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    [ -f "$work/host.out" ] && sed 's/^/  host: /' "$work/host.out"
    exit 1
}
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
# The visible window with exactly this title, once it is there.
window() { timeout 30 xdotool search --sync --name "^$1\$" 2>/dev/null | head -n 1; }
# Waits until the host has printed a line matching the pattern; prints the last such line.
host_line() {
    for _ in $(seq 1 300); do
        if grep -q -E "$1" "$work/host.out" 2>/dev/null; then
            grep -E "$1" "$work/host.out" | tail -n 1
            return 0
        fi
        sleep 0.2
    done
    return 1
}
# Puts the keyboard on a window, as a click on it would, then sends keys or text.
keys() {
    local target="$1"
    shift
    xdotool windowfocus --sync "$target" key --delay 50 "$@"
}
type_into() { xdotool windowfocus --sync "$1" type --delay 30 "$2"; }

mkdir -p "$work/install/Security"
cp "$tool" "$work/install/Security/openssl.exe"
"$WINE" reg add 'HKLM\Software\ZYL Technologies\Ostrafel7' /v ProgramPath32 /t REG_SZ \
    /d "$(windows_path "$work/install")" /f >/dev/null 2>&1 || fail "the host installation was not registered"
cp "$bin/zyldsign.dll" "$bin/sign_host.exe" "$work/"
cd "$work" || exit 1

"$WINE" sign_host.exe make-ids >make.out 2>&1 || { cat make.out; fail "no store"; }
store="$("$WINE" winepath -u "$(sed -n 's/^store=//p' make.out | tr -d '\r')" 2>/dev/null)"
[ -f "$store/Alice.pfx" ] && [ -f "$store/Certs/Bob.cer" ] || fail "the two digital IDs are not in the store"

"$WINE" sign_host.exe sign >host.out 2>&1 &
host_pid=$!
dialog="$(window "Acme Writer Digital Signature")"
[ -n "$dialog" ] || fail "the signature dialog did not appear"
host_line 'rows: .*(Alice|Bob)@.*(Alice|Bob)@' >/dev/null || fail "the list does not show the two IDs"

# New: name and password in the New dialog, the password again in the prompt.
keys "$dialog" alt+n
new="$(window "Create a Digital Signature")"
[ -n "$new" ] || fail "New did not open its dialog"
type_into "$new" "Zed"
keys "$new" Tab Tab Tab Tab
type_into "$new" "zed secret"
keys "$new" Return
prompt="$(window "Digital ID")"
[ -n "$prompt" ] || fail "New did not ask for the password again"
type_into "$prompt" "zed secret"
keys "$prompt" Return
rows="$(host_line 'rows: .*Zed@')" || fail "the new ID does not stand in the list"
[ -f "$store/Zed.pfx" ] && [ -f "$store/Certs/Zed.cer" ] || fail "New left no Zed.pfx and Certs/Zed.cer"

# The second row, clicked where it stands.
second="$(echo "$rows" | awk '{print $3}')"
name="${second%@*}"
point="${second#*@}"
case "$name" in
    Alice) password="alice secret" ;;
    Bob) password="bob secret" ;;
    Zed) password="zed secret" ;;
    *) fail "unexpected second row '$name'" ;;
esac
xdotool mousemove --sync "${point%,*}" "${point#*,}" click 1
keys "$dialog" alt+r Home shift+End
type_into "$dialog" "Tested under Wine"
keys "$dialog" alt+l
type_into "$dialog" "Berlin"
keys "$dialog" Return

prompt="$(window "Digital ID")"
[ -n "$prompt" ] || fail "OK did not ask for the password"
type_into "$prompt" "not the password"
keys "$prompt" Return
message="$(window "Acme Writer")"
[ -n "$message" ] || fail "a wrong password was not refused"
keys "$message" Return
prompt="$(window "Digital ID")"
[ -n "$prompt" ] || fail "the prompt did not come back"
keys "$prompt" Home shift+End
type_into "$prompt" "$password"
keys "$prompt" Return

for _ in $(seq 1 150); do kill -0 "$host_pid" 2>/dev/null || break; sleep 0.2; done
kill -0 "$host_pid" 2>/dev/null && fail "the dialog did not close"
wait "$host_pid"
host_pid=""
tr -d '\r' <host.out >host.txt
mv host.txt host.out
for expected in "result=0" "id=$(sed -n 's/^store=//p' make.out | tr -d '\r')\\$name.pfx" \
    "reason=Tested under Wine" "location=Berlin" "password=$password" "host-enabled=1"; do
    grep -qxF "$expected" host.out || fail "the host did not get '$expected'"
done
echo "signed with the second row ($name) after one wrong password"

"$WINE" sign_host.exe cycles 40 >cycles.out 2>&1 || { cat cycles.out; fail "the 40 dialogs"; }
counts() { tr -d '\r' <cycles.out | sed -n "s/^$1 //p"; }
first="$(counts first)"
middle="$(counts middle)"
last="$(counts last)"
case "$first" in
    gdi=*)
        # The system's own counts: the same after the first dialog as after the 40th.
        [ "$first" = "$last" ] || fail "objects after the first dialog ($first) and the 40th ($last) differ"
        ;;
    *)
        # Wine's table of GDI handles also holds what Wine caches for the process, which fills
        # during the first dialogs: from the 20th on, each dialog must give back what it took.
        [ -n "$middle" ] && [ "$middle" = "$last" ] ||
            fail "objects after the 20th dialog ($middle) and the 40th ($last) differ"
        ;;
esac
echo "objects after the first, the 20th and the 40th dialog: $first / $middle / $last"
