#!/usr/bin/env bash
# zyldsign.dll's signature dialog under Wine with a digital ID whose password is 40 characters
# long, as a password manager makes them: zyldsign.exe new creates it, and the native password
# prompt of sign mode's OK takes all 40 typed characters, so the ID opens and the host gets the
# password back whole. A screenshot of the prompt goes to the screenshot folder.
#
# Usage (inside run.sh): long_password_test.sh BIN_FOLDER OPENSSL_EXE SCREENSHOT_FOLDER
set -uo pipefail
bin="$1"
tool="$2"
shots="$3"
reported_logs=(new.out host.out)
source "$(dirname "${BASH_SOURCE[0]}")/host_session.sh"

password="from a password manager: 40 characters!"
password="$password!"
[ "${#password}" = 40 ] || fail "the test's password is ${#password} characters long"

mkdir -p "$shots" "$work/install/Security"
cp "$tool" "$work/install/Security/openssl.exe"
"$WINE" reg add 'HKLM\Software\ZYL Technologies\Ostrafel7' /v ProgramPath32 /t REG_SZ \
    /d "$("$WINE" winepath -w "$work/install" 2>/dev/null)" /f >/dev/null 2>&1 ||
    fail "the host installation was not registered"
cp "$bin/zyldsign.dll" "$bin/zyldsign.exe" "$bin/sign_host.exe" "$work/"
cd "$work" || exit 1

printf '%s\n' "$password" |
    "$WINE" zyldsign.exe new --password-stdin --name "Long Password" --key-bits 1024 >new.out 2>&1 ||
    fail "zyldsign.exe new did not create the ID"

"$WINE" sign_host.exe sign >host.out 2>&1 &
host_pid=$!
[ -n "$(window "Acme Writer Digital Signature")" ] || fail "the signature dialog did not appear"
focus_in "Acme Writer Digital Signature" "SysListView32 #1017"
xdotool key Return
[ -n "$(window "Digital ID")" ] || fail "OK did not ask for the password"
focus_in "Digital ID" "Edit #1015"
xdotool type --delay 30 "$password"
import -window root "$shots/long-password.png" 2>/dev/null
xdotool key Return
for _ in $(seq 1 150); do kill -0 "$host_pid" 2>/dev/null || break; sleep 0.2; done
kill -0 "$host_pid" 2>/dev/null && fail "the dialog did not close: the password was not taken"
wait "$host_pid"
host_pid=""
tr -d '\r' <host.out >host.txt
for expected in "result=0" "password=$password"; do
    grep -qxF "$expected" host.txt || fail "the host did not get '$expected'"
done
echo "the native prompt took the 40-character password and the ID opened"
