#!/usr/bin/env bash
# zyldsign.exe sign under Wine on real windows, driven with xdotool as a person would: in sign
# mode over an ID that zyldsign.exe new made, the reason typed, OK, the password; the settings
# file then holds the record and the program says the password was verified. Then the dialog in
# each language of the interface: Wine takes the user's language from the locale, so the
# program runs with LANG set to de, ja and ru (locales compiled into a folder of the build tree
# with localedef), and the dialog's caption must be that language's. A screenshot of each goes
# to the screenshot folder.
#
# Usage (inside run.sh): host_sign_test.sh ZYLDSIGN_EXE OPENSSL_EXE LOCALE_FOLDER SCREENSHOT_FOLDER
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../locales.sh"
program="$1"
tool="$2"
locales="$3"
shots="$4"
work="$(mktemp -d "$WINEPREFIX/drive_c/zyldtest-XXXXXX")"
program_pid=""
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    for file in "$work"/*.out "$work"/*.err; do
        [ -f "$file" ] && tr -d '\r' <"$file" | sed "s/^/  $(basename "$file"): /"
    done
    exit 1
}
# The window captioned $1, once it has the keyboard: on a busy machine a window is shown some
# time before the keys typed go to it.
window() {
    local id
    id="$(timeout 30 xdotool search --sync --name "^$1\$" 2>/dev/null | head -n 1)"
    [ -n "$id" ] || return 0
    for _ in $(seq 1 150); do
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$id" ] && break
        sleep 0.2
    done
    echo "$id"
}
keys() { xdotool key --delay 60 "$@"; }
type_text() { xdotool type --delay 40 "$1"; }
# Waits for the program started last to end; its exit code.
finish() {
    for _ in $(seq 1 150); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.2; done
    kill -0 "$program_pid" 2>/dev/null && fail "zyldsign.exe did not end"
    wait "$program_pid"
    local code=$?
    program_pid=""
    return "$code"
}
rm -rf "$shots"
mkdir -p "$shots" "$work/install/Security"
cp "$tool" "$work/install/Security/openssl.exe"
"$WINE" reg add 'HKLM\Software\ZYL Technologies\Ostrafel7' /v ProgramPath32 /t REG_SZ \
    /d "$("$WINE" winepath -w "$work/install" 2>/dev/null)" /f >/dev/null 2>&1 ||
    fail "the host installation was not registered"
cd "$work" || exit 1
settings="$("$WINE" winepath -w "$work/settings.txt" 2>/dev/null)"

"$WINE" "$program" new --password-stdin --name "Jane Doe" <<<"jane secret" >new.out 2>&1 ||
    fail "zyldsign.exe new"
printf 'location = Leipzig\n' >settings.txt
"$WINE" "$program" sign --mode 1 --title "Acme Writer" "$settings" >sign.out 2>sign.err &
program_pid=$!
[ -n "$(window "Acme Writer Digital Signature")" ] || fail "zyldsign.exe sign showed no dialog"
keys alt+r Home shift+End
type_text "Signed from the command line"
keys Return
[ -n "$(window "Digital ID")" ] || fail "OK did not ask for the password"
type_text "jane secret"
keys Return
finish || fail "zyldsign.exe sign ended with $?"
tr -d '\r' <sign.out >sign.txt
for expected in "result 0" "password verified (11 characters)" \
    "reason = Signed from the command line" "location = Leipzig"; do
    grep -qxF "$expected" sign.txt || fail "zyldsign.exe sign did not print '$expected'"
done
grep -q '^digital-id = C:\\users\\.*\\JaneDoe\.pfx$' sign.txt || fail "no digital ID in the record"
grep -qxF "reason = Signed from the command line" settings.txt ||
    fail "the settings file does not hold the new reason"
echo "zyldsign.exe sign: signed with JaneDoe.pfx"

zyld_compile_locales "$locales" de_DE ja_JP ru_RU || fail "no locales"
# The user's locale, and the caption that the host's title and the language's suffix make.
while IFS='|' read -r language caption; do
    LOCPATH="$locales" LANG="$language.UTF-8" "$WINE" "$program" sign --title "Acme Writer" \
        "$settings" >"$language.out" 2>"$language.err" &
    program_pid=$!
    dialog="$(window "$caption")"
    [ -n "$dialog" ] || fail "$language: no dialog captioned '$caption'"
    sleep 0.5
    import -window "$dialog" "$shots/$language.png" 2>/dev/null
    keys Escape
    finish
    [ $? = 1 ] || fail "$language: Escape did not end the dialog as cancelled"
done <<'EOF'
de_DE|Acme Writer Digitale Signatur
ja_JP|Acme Writer 電子署名
ru_RU|Acme WriterЦифровая подпись
EOF
grep -qxF "reason = Signed from the command line" settings.txt ||
    fail "a cancelled dialog changed the settings file"
echo "the dialog speaks German, Japanese and Russian where the user's language is one of them"
