#!/usr/bin/env bash
# zyldsign.dll's signature dialog under Wine, driven with xdotool as a person would: a C host
# calls ZYLDSIGN by ordinal in sign mode over a store of two digital IDs made by the real
# openssl.exe. The user creates a third with New, clicks the second row, exports its
# certificate (the arrow keys choosing the kind), types reason and location (clicking into the
# host's document on the way), places the image with the mouse and the arrow keys, presses OK,
# and answers the password prompt wrongly and then rightly. The keys go wherever the system put
# the keyboard, as a person's do; the host reports where that is at every step, and the test
# follows it. At the end the host shows the record, the password handed back, its own document
# and whether its window is enabled and active again. Last, 20 dialogs open and close, and the
# process's GDI and USER objects are counted.
#
# Usage (inside run.sh): sign_dialog_test.sh BIN_FOLDER OPENSSL_EXE STAMP_BMP SCREENSHOT_FOLDER
set -uo pipefail
bin="$1"
tool="$2"
stamp="$3"
shots="$4"
source "$(dirname "${BASH_SOURCE[0]}")/host_session.sh"
shot() { import -window root "$shots/$1.png" 2>/dev/null; }

rm -rf "$shots"
mkdir -p "$shots" "$work/install/Security/us"
cp "$tool" "$work/install/Security/openssl.exe"
cp "$stamp" "$work/install/Security/us/stamp01.bmp"
"$WINE" reg add 'HKLM\Software\ZYL Technologies\Ostrafel7' /v ProgramPath32 /t REG_SZ \
    /d "$("$WINE" winepath -w "$work/install" 2>/dev/null)" /f >/dev/null 2>&1 ||
    fail "the host installation was not registered"
cp "$bin/zyldsign.dll" "$bin/sign_host.exe" "$work/"
cd "$work" || exit 1

"$WINE" sign_host.exe make-ids >make.out 2>&1 || { cat make.out; fail "no store"; }
store_windows="$(sed -n 's/^store=//p' make.out | tr -d '\r')"
store="$("$WINE" winepath -u "$store_windows" 2>/dev/null)"
[ -f "$store/Alice.pfx" ] && [ -f "$store/Certs/Bob.cer" ] || fail "the two digital IDs are not in the store"

"$WINE" sign_host.exe sign >host.out 2>&1 &
host_pid=$!
dialog="$(window "Acme Writer Digital Signature")"
[ -n "$dialog" ] || fail "the signature dialog did not appear"
host_line 'rows: .*(Alice|Bob)@.*(Alice|Bob)@' >/dev/null || fail "the list does not show the two IDs"
# The keyboard starts on the ID list, to pick an ID from; Help never shows.
focus_in "Acme Writer Digital Signature" "SysListView32 #1017"
host_line '^hidden:( [0-9]+)* 1032( |$)' >/dev/null || fail "the Help button shows"

# New: name and password in the New dialog, the password again in the prompt.
keys alt+n
[ -n "$(window "Create a Digital Signature")" ] || fail "New did not open its dialog"
focus_in "Create a Digital Signature" "Edit #1004"
type_text "Zed"
keys Tab Tab Tab Tab
type_text "zed secret"
shot new-id
keys Return
[ -n "$(window "Digital ID")" ] || fail "New did not ask for the password again"
focus_in "Digital ID" "Edit #1015"
type_text "zed secret"
keys Return
rows="$(host_line 'rows: .*Zed@')" || fail "the new ID does not stand in the list"
[ -f "$store/Zed.pfx" ] && [ -f "$store/Certs/Zed.cer" ] || fail "New left no Zed.pfx and Certs/Zed.cer"
# The keyboard is back on New, where it was before.
focus_in "Acme Writer Digital Signature" "Button #1011"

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
focus_in "Acme Writer Digital Signature" "SysListView32 #1017"

# Export its certificate: the arrow keys move between the two kinds, checking each; then the
# system's save dialog.
keys alt+e
[ -n "$(window "Export")" ] || fail "Export did not ask what to export"
focus_in "Export" "Button #1025"
keys Down
focus_in "Export" "Button #1026"
keys Up
focus_in "Export" "Button #1025"
shot export-type
keys Return
[ -n "$(window "Export a Copy of Your Certificate")" ] || fail "no save dialog for the certificate"
sleep 0.5
type_text "$("$WINE" winepath -w "$work/exported.cer" 2>/dev/null)"
shot export-save
keys Return
for _ in $(seq 1 100); do [ -s "$work/exported.cer" ] && break; sleep 0.1; done
cmp -s "$work/exported.cer" "$store/Certs/$name.cer" || fail "the exported certificate is not $name's"
focus_in "Acme Writer Digital Signature" "Button #1006"
keys alt+r Home shift+End
type_text "Tested under Wine"
keys alt+l
focus_in "Acme Writer Digital Signature" "Edit #1007"
type_text "Berlin"
# A click into the host's document while the dialog runs takes neither the keyboard nor what is
# typed next.
xdotool mousemove --sync 60 60 click 1
type_text ", Mitte"
focus_in "Acme Writer Digital Signature" "Edit #1007"

# The image: Visible, a click into the preview, then two steps right and one of ten down.
keys alt+b
preview="$(host_line '^hidden:.* preview: ' | sed 's/.* preview: //')"
IFS=, read -r left top right bottom <<<"$preview"
xdotool mousemove --sync $((left + 20)) $((top + 30)) click 1
focus_in "Acme Writer Digital Signature" "Static #1020"
keys Right Right shift+Down
shot preview-placed
# The focus mark, a dotted line just inside the frame, goes with the focus: the line where it
# showed, above the image, is dotted while the preview has the keyboard and of the page's one
# colour once Tab has taken the keyboard on.
mark_colours() {
    convert "$1" -crop "$((right - left - 4))x1+$((left + 2))+$((top + 2))" -unique-colors \
        txt:- 2>/dev/null | tail -n +2 | grep -c "#"
}
[ "$(mark_colours "$shots/preview-placed.png")" -gt 1 ] || fail "the focused preview shows no focus mark"
keys Tab
sleep 0.5
shot preview-left
[ "$(mark_colours "$shots/preview-left.png")" = 1 ] ||
    fail "the preview keeps its focus mark after the keyboard left it"
keys alt+l
focus_in "Acme Writer Digital Signature" "Edit #1007"
keys Return

[ -n "$(window "Digital ID")" ] || fail "OK did not ask for the password"
focus_in "Digital ID" "Edit #1015"
type_text "not the password"
keys Return
[ -n "$(window "Acme Writer")" ] || fail "a wrong password was not refused"
focus_in "Acme Writer" "Button #1"
shot wrong-password
keys Return
# The prompt comes back with what was typed; the right password replaces it.
focus_in "Digital ID" "Edit #1015"
keys Home shift+End
type_text "$password"
keys Return

for _ in $(seq 1 150); do kill -0 "$host_pid" 2>/dev/null || break; sleep 0.2; done
kill -0 "$host_pid" 2>/dev/null && fail "the dialog did not close"
wait "$host_pid"
host_pid=""
tr -d '\r' <host.out >host.txt
for expected in "result=0" "id=$store_windows\\$name.pfx" "reason=Tested under Wine" \
    "location=Berlin, Mitte" "password=$password" "visible=1" "document=" "host-enabled=1" \
    "host-active=1" "document-focused=1"; do
    grep -qxF "$expected" host.txt || fail "the host did not get '$expected'"
done
# The image stands where the click put it, two preview pixels right and ten down: the
# position's two coordinates keep the ratio of those pixels, counted from inside the page's
# one-pixel outline.
position="$(sed -n 's/^position=//p' host.txt)"
awk -v position="$position" -v x=$((20 - 1 + 2)) -v y=$((30 - 1 + 10)) 'BEGIN {
    split(position, p, ",")
    exit !(p[1] > 0 && p[2] > 0 && (p[1] * y - p[2] * x) ^ 2 < 1e-12 * (p[1] * y) ^ 2)
}' || fail "the image is not where the click and the arrow keys put it ($position)"
echo "signed with the second row ($name) after one wrong password; image at $position"

"$WINE" sign_host.exe cycles 20 >cycles.out 2>&1 || { cat cycles.out; fail "the 20 dialogs"; }
counts() { tr -d '\r' <cycles.out | sed -n "s/^after $1 //p"; }
# The system's own counts, or under Wine, which answers GetGuiResources as not implemented, its
# table of GDI handles and the windows of the process. Each dialog paints all it shows before it
# closes, so that what Wine caches for the process is the same after each.
first="$(counts 1)"
last="$(counts 20)"
[ -n "$first" ] && [ "$first" = "$last" ] ||
    fail "objects after the first dialog ($first) and the 20th ($last) differ"
echo "objects after the first and the 20th dialog: $first / $last"
