#!/usr/bin/env bash
# zyldsign.dll's signature dialog under Wine over a store of 60 digital IDs, driven with xdotool:
# the ID a record names far down the list is the selected row and in view when the dialog
# opens, and after Del (Yes) the selection is its neighbour, in view, which OK then writes. The
# C host reports the selected row and the rows in view. Screenshots go to the screenshot folder.
#
# Usage (inside run.sh): chosen_row_test.sh BIN_FOLDER OPENSSL_EXE SCREENSHOT_FOLDER
set -uo pipefail
bin="$1"
tool="$2"
shots="$3"
source "$(dirname "${BASH_SOURCE[0]}")/host_session.sh"
# The host's last line that starts with the prefix, once there is one that matches the pattern.
last_line() {
    for _ in $(seq 1 300); do
        line="$(tr -d '\r' <"$work/host.out" 2>/dev/null | grep "^$1" | tail -n 1)"
        [[ "$line" =~ $2 ]] && { echo "$line"; return 0; }
        sleep 0.1
    done
    return 1
}
# The selected row, once the host reports one that matches, which must stand among the rows in
# view; its index goes to row.
selected_in_view() {
    local line
    line="$(last_line "selection: " "$1")" || fail "no selection as expected ($1)"
    [[ "$line" =~ ^selection:\ (-?[0-9]+)\ .*in\ view:\ ([0-9]+)\ ([0-9]+)$ ]] ||
        fail "the host reported '$line'"
    row="${BASH_REMATCH[1]}"
    local top="${BASH_REMATCH[2]}" page="${BASH_REMATCH[3]}"
    [ "$row" -ge "$top" ] && [ "$row" -lt $((top + page)) ] ||
        fail "the selected row $row is not among the $page in view from row $top"
}
open_settings() {
    "$WINE" sign_host.exe settings "$@" >host.out 2>&1 &
    host_pid=$!
    [ -n "$(window "Acme Writer Digital Signature")" ] || fail "the signature dialog did not appear"
    focus_in "Acme Writer Digital Signature" "SysListView32 #1017"
}
# Waits for the dialog's end with this result; the ID the record then names goes to id.
closed_with() {
    for _ in $(seq 1 150); do kill -0 "$host_pid" 2>/dev/null || break; sleep 0.2; done
    kill -0 "$host_pid" 2>/dev/null && fail "the dialog did not close"
    wait "$host_pid"
    host_pid=""
    tr -d '\r' <host.out | grep -qxF "result=$1" || fail "the dialog did not end with $1"
    id="$(tr -d '\r' <host.out | sed -n 's/^id=//p')"
}

mkdir -p "$shots" "$work/install/Security"
cp "$tool" "$work/install/Security/openssl.exe"
"$WINE" reg add 'HKLM\Software\ZYL Technologies\Ostrafel7' /v ProgramPath32 /t REG_SZ \
    /d "$("$WINE" winepath -w "$work/install" 2>/dev/null)" /f >/dev/null 2>&1 ||
    fail "the host installation was not registered"
cp "$bin/zyldsign.dll" "$bin/sign_host.exe" "$work/"
cd "$work" || exit 1

"$WINE" sign_host.exe make-ids >make.out 2>&1 || { cat make.out; fail "no store"; }
store_windows="$(sed -n 's/^store=//p' make.out | tr -d '\r')"
store="$("$WINE" winepath -u "$store_windows" 2>/dev/null)"
for i in $(seq 10 67); do
    cp "$store/Alice.pfx" "$store/Copy$i.pfx"
    cp "$store/Certs/Alice.cer" "$store/Certs/Copy$i.cer"
done

# The last row, taken with End and written with OK: the ID the next record names.
open_settings
last_line "rows:" "^rows:( [^ ]+){60}$" >/dev/null || fail "the list does not show the 60 IDs"
keys End
selected_in_view '^selection: 59 '
keys Return
closed_with 0
recorded="$id"
[ -n "$recorded" ] || fail "OK wrote no ID"
echo "the last row is $recorded"

# Opened over that record: the ID is the selected row and in view. Del, Yes: its neighbour.
open_settings "${recorded##*\\}"
selected_in_view '^selection: [0-9]+ '
[ "$row" = 59 ] || fail "the recorded ID's row 59 is not the selected one ($row)"
import -window root "$shots/chosen-row.png" 2>/dev/null
keys alt+d
[ -n "$(window "Acme Writer")" ] || fail "Del asked nothing"
# The question starts on No, so that Enter removes nothing: Yes by its key.
focus_in "Acme Writer" "Button #7"
keys y
for _ in $(seq 1 100); do [ -e "$store/${recorded##*\\}" ] || break; sleep 0.1; done
selected_in_view '^selection: 58 '
import -window root "$shots/after-del.png" 2>/dev/null
# Del has the keyboard: back past New and Cancel to OK.
focus_in "Acme Writer Digital Signature" "Button #1004"
keys shift+Tab shift+Tab shift+Tab
focus_in "Acme Writer Digital Signature" "Button #1"
keys Return
closed_with 0
[ -n "$id" ] && [ "$id" != "$recorded" ] ||
    fail "after Del OK wrote '$id', not the neighbour of $recorded"
[ ! -e "$store/${recorded##*\\}" ] || fail "Del did not remove $recorded"
echo "the recorded ID far down was selected in view; after Del its neighbour $id was"
