#!/usr/bin/env bash
# The host program at a terminal of its own: delete asks first (default No), passwords are typed
# with echo off and echo comes back after Ctrl+C, passwd asks for the old password once and the
# new one twice, and the list fits the terminal's width. Away from the terminal: a program that
# holds a password leaves no core dump when it crashes.
# Usage: terminal_test.sh PATH_TO_ZYLDSIGN PATH_TO_PTY_SESSION PATH_TO_FAKE_TOOL
set -uo pipefail
host="$1"
pty="$2"
fake="$3"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
export HOME="$root/home" XDG_DATA_HOME="$root/data" XDG_RUNTIME_DIR="$root/run"
export ZYLDSIGN_REGISTRY="$root/none.reg"
mkdir -p "$HOME" "$XDG_DATA_HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
store="$XDG_DATA_HOME/ZYL Technologies/DigitalID"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# session NAME [--columns N] ARGUMENTS... <<<STEPS: runs zyldsign at a terminal of its own; what
# it showed is in $root/NAME.screen, its end and the terminal's echo in $root/NAME.end.
session() {
    local name="$1"
    shift
    local columns=()
    if [ "$1" = --columns ]; then columns=(--columns "$2"); shift 2; fi
    "$pty" "${columns[@]}" "$root/$name.screen" -- "$host" "$@" >"$root/$name.end" ||
        fail "$name: $(cat "$root/$name.end")"
}
ended() {  # ended NAME "exit N"|"signal N"
    grep -qx "$2" "$root/$1.end" || fail "$1: $(head -1 "$root/$1.end"), wanted $2"
}
shows() { grep -qF -- "$2" "$root/$1.screen" || fail "$1: no '$2' on the screen"; }

printf 'pw\n' | "$host" new --password-stdin --name "Jane Doe" >/dev/null || fail "no ID"
id="$store/JaneDoe.pfx"

# delete: the question names the subject and the file; only y or yes removes.
for answer in n "" nope; do
    session keep delete JaneDoe.pfx <<<"wait [y/N]
type $answer"
    ended keep "exit 1"
    [ -e "$id" ] || fail "delete answered '$answer' removed the ID"
done
shows keep 'Remove the digital ID "Jane Doe", '"$store"'/JaneDoe.pfx, and its certificate?'
shows keep "nothing was removed"
session remove delete JaneDoe.pfx <<<"wait [y/N]
type y"
ended remove "exit 0"
[ ! -e "$id" ] && [ ! -e "$store/Certs/JaneDoe.cer" ] || fail "delete answered y left the ID"

# Ctrl+C at a password prompt ends the program with the terminal echoing again.
printf 'pw\n' | "$host" new --password-stdin --name "Jane Doe" >/dev/null || fail "no ID"
for command in "validate JaneDoe.pfx" "new --name Ann" "passwd JaneDoe.pfx"; do
    # shellcheck disable=SC2086
    session interrupt $command <<<"wait assword: 
ctrl-c"
    ended interrupt "signal 2"
    grep -qx "echo on" "$root/interrupt.end" || fail "$command: Ctrl+C left echo off"
done

# passwd typed at the terminal: the old password once, the new one twice, none of them echoed.
session passwd passwd JaneDoe.pfx <<<"wait Old password: 
type pw
wait New password: 
type typed new
wait New password again: 
type typed new"
ended passwd "exit 0"
shows passwd "changed the password of $id"
grep -q "typed new" "$root/passwd.screen" && fail "a typed password was echoed"
printf 'typed new\n' | "$host" validate --password-stdin JaneDoe.pfx >/dev/null ||
    fail "the typed new password does not open the ID"
session mismatch passwd JaneDoe.pfx <<<"wait Old password: 
type typed new
wait New password: 
type one
wait New password again: 
type two"
ended mismatch "exit 2"
shows mismatch "the passwords do not match"

# The list fits a narrow terminal, shortening the widest columns; --long shows them whole.
for name in "Alexandra Konstantinopoulou-Papadimitriou" "Bo"; do
    printf 'pw\n' | "$host" new --password-stdin --name "$name" --org "Institute" >/dev/null
done
session narrow --columns 60 list <<<""
ended narrow "exit 0"
widest=$(tr -d '\r' <"$root/narrow.screen" | grep -v '^Digital IDs' | LC_ALL=C.UTF-8 wc -L)
[ "$widest" -le 60 ] || fail "a row of the list is $widest columns wide at a 60-column terminal"
shows narrow "…"
shows narrow "Bo  "
session long --columns 60 list --long <<<""
shows long "Alexandra Konstantinopoulou-Papadimitriou  Alexandra Konstantinopoulou-Papadimitriou"
"$host" list >"$root/piped" || fail "list into a pipe"
grep -qF "AlexandraKonstantinopoulou-Papadimitriou.pfx" "$root/piped" ||
    fail "piped output does not keep whole rows"

# A program that holds a password dumps no core: its limit is 0, and a crash while the tool
# runs leaves no core file where it ran.
mkdir -p "$root/install/Security" "$root/crash"
ln -s "$fake" "$root/install/Security/openssl"
printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\ZYL Technologies\\Ostrafel7]\r\n"ProgramPath32"="%s"\r\n' \
    "$root/install" >"$root/fake.reg"
# The fake tool finds what to do in fake-tool.env above its Security folder.
printf 'ZYLD_FAKE_HANG=pkcs12\n' >"$root/install/fake-tool.env"
(
    cd "$root/crash" && ulimit -c unlimited &&
        exec env ZYLDSIGN_REGISTRY="$root/fake.reg" \
            "$host" validate --password-stdin "$id" <<<"typed new" >/dev/null 2>&1
) &
crashing=$!
tool=""
for ((i = 0; i < 100; i++)); do
    tool=$(pgrep -P "$crashing") && break
    sleep 0.1
done
grep -E "^Max core file size +0 +0 " "/proc/$crashing/limits" >/dev/null ||
    fail "the core limit of a program holding a password: $(grep core "/proc/$crashing/limits")"
kill -SEGV "$crashing"
wait "$crashing"
# The fake tool's hang ignores every signal it can.
[ -n "$tool" ] && kill -KILL "$tool"
[ -z "$(ls "$root/crash")" ] || fail "a crash with a password in memory left $(ls "$root/crash")"

[ "$failures" = 0 ] && echo "at a terminal: all checks passed"
exit "$failures"
