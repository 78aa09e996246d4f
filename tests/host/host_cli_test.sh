#!/usr/bin/env bash
# Drives the zyldsign host program as a user would: exit codes and messages of every command.
# Usage: host_cli_test.sh PATH_TO_ZYLDSIGN
set -uo pipefail
host="$1"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
export HOME="$root/home" XDG_DATA_HOME="$root/data" XDG_RUNTIME_DIR="$root/run"
export ZYLDSIGN_REGISTRY="$root/none.reg"
mkdir -p "$HOME" "$XDG_DATA_HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"

failures=0
# expect CODE DESCRIPTION COMMAND...: runs the command (stdin from $input) and checks its exit code.
expect() {
    local want="$1" what="$2"
    shift 2
    "$@" <<<"${input-}" >"$root/out" 2>"$root/err"
    local got=$?
    if [ "$got" != "$want" ]; then
        echo "FAIL: $what: exit $got, wanted $want"; cat "$root/out" "$root/err"
        failures=$((failures + 1))
    fi
}
expect_output() {
    if ! grep -q -- "$1" "$root/out" "$root/err"; then
        echo "FAIL: no '$1' in the output"; cat "$root/out" "$root/err"
        failures=$((failures + 1))
    fi
}

id="$root/Jane Doe.pfx"
input='secret pass'
expect 2 "no command" "$host"
expect 0 "help" "$host" --help
expect_output "validate"
expect 2 "unknown command" "$host" frobnicate
expect_output "unknown command"
expect 0 "create help" "$host" create --help
expect_output "--key-bits"
expect 2 "missing file" "$host" create --password-stdin
expect 2 "bad key size" "$host" create --key-bits 4096 --password-stdin "$id"
expect 2 "bad usage" "$host" create --usage everything --password-stdin "$id"
expect 0 "create" "$host" create --password-stdin --name "Jane Doe" --country US --key-bits 2048 \
    --usage signature,non-repudiation "$id"
expect_output "created"
expect 0 "validate" "$host" validate --password-stdin "$id"
expect 0 "export" "$host" export --password-stdin "$id" "$root/jane.cer"
openssl x509 -inform DER -in "$root/jane.cer" -noout -subject | grep -q "Jane Doe" ||
    { echo "FAIL: exported certificate"; failures=$((failures + 1)); }
input='wrong'
expect 1 "wrong password" "$host" validate --password-stdin "$id"
expect_output "does not open"
expect 1 "export with wrong password" "$host" export --password-stdin "$id" "$root/x.cer"
input=''
expect 2 "no password" "$host" validate --password-stdin "$id"
input='x'
expect 1 "refused subject" "$host" create --password-stdin "$root/empty.pfx"
[ ! -e "$root/empty.pfx" ] || { echo "FAIL: refused creation left a file"; failures=$((failures + 1)); }
printf 'reason = For the record\nimage-size = 55\n' >"$root/settings.txt"
expect 2 "bad page" "$host" sign --page A4 "$root/settings.txt"
expect 2 "bad settings file" "$host" sign "$root/jane.cer"
DISPLAY= WAYLAND_DISPLAY= QT_QPA_PLATFORM= expect 1 "sign without a display" \
    "$host" sign --mode 2 "$root/settings.txt"
expect_output "result -1"
expect_output "reason = For the record"
ZYLDSIGN_LIBRARY="$root/missing.so" expect 3 "no module" "$host" validate --password-stdin "$id"

[ "$failures" = 0 ] && echo "host program: all checks passed"
exit "$failures"
