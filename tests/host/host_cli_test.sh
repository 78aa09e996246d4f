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
# check DESCRIPTION COMMAND...: the command must succeed.
check() {
    local what="$1"
    shift
    "$@" || { echo "FAIL: $what"; failures=$((failures + 1)); }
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
# The user's store, managed as the signature dialog's Import, Export and Del buttons do.
store="$XDG_DATA_HOME/ZYL Technologies/DigitalID"
input='secret pass'
expect 0 "import" "$host" import --password-stdin "$id"
expect_output "imported"
check "imported byte for byte" cmp -s "$id" "$store/Jane Doe.pfx"
check "imported certificate" test -s "$store/Certs/Jane Doe.cer"
expect 1 "import over an ID of the same name" "$host" import --password-stdin "$id"
expect_output "--replace"
cp "$id" "$root/Jane Doe.p12"
expect 0 "import beside an ID of the other extension" "$host" import --password-stdin \
    "$root/Jane Doe.p12"
expect_output "Jane Doe01.p12"
check "the ID of the other extension stays" cmp -s "$id" "$store/Jane Doe.pfx"
check "each keeps its own certificate" test -s "$store/Certs/Jane Doe01.cer"
mv "$store/Jane Doe01.p12" "$store/Jane Doe.p12"
mv "$store/Certs/Jane Doe01.cer" "$store/Certs/Jane Doe.cer"
rm "$store/Jane Doe.pfx"
expect 1 "import over an ID of the same name" "$host" import --password-stdin "$root/Jane Doe.p12"
expect 0 "import with --replace" "$host" import --password-stdin --replace "$root/Jane Doe.p12"
check "the new ID is in the store" test -e "$store/Jane Doe.p12"
input='other pass'
expect 0 "create another" "$host" create --password-stdin --name Bob "$root/Bob.pfx"
input='wrong'
expect 1 "import with a wrong password" "$host" import --password-stdin "$root/Bob.pfx"
expect_output "does not open"
check "a refused import leaves nothing" test ! -e "$store/Bob.pfx"
expect 2 "import of a missing file" "$host" import --password-stdin "$root/none.pfx"
expect 0 "export-id" "$host" export-id "Jane Doe.p12" "$root/copy.p12"
check "exported byte for byte" cmp -s "$store/Jane Doe.p12" "$root/copy.p12"
expect 1 "export-id over a file" "$host" export-id "Jane Doe.p12" "$root/copy.p12"
expect 0 "export-id of the certificate" "$host" export-id --certificate --replace \
    "$store/Jane Doe.p12" "$root/copy.p12"
check "exported certificate" cmp -s "$store/Certs/Jane Doe.cer" "$root/copy.p12"
expect 1 "export-id out of the store" "$host" export-id "../DigitalID/Jane Doe.p12" "$root/x"
check "nothing written" test ! -e "$root/x"
expect 1 "delete out of the store" "$host" delete "$id"
check "nothing removed" test -e "$id"
expect 1 "delete an ID the store lacks" "$host" delete "Nobody.pfx"
expect 0 "delete" "$host" delete "Jane Doe.p12"
check "the ID and its certificate are gone" test ! -e "$store/Jane Doe.p12" -a \
    ! -e "$store/Certs/Jane Doe.cer"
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
