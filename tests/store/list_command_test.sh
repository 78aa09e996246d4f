#!/usr/bin/env bash
# Drives "zyldsign list" as a user would: an empty store, then IDs made with the host program,
# in the table and in JSON.
# Usage: list_command_test.sh PATH_TO_ZYLDSIGN
set -uo pipefail
host="$1"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
export HOME="$root/home" XDG_DATA_HOME="$root/data" XDG_RUNTIME_DIR="$root/run"
export ZYLDSIGN_REGISTRY="$root/none.reg"
mkdir -p "$HOME" "$XDG_DATA_HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
store="$XDG_DATA_HOME/ZYL Technologies/DigitalID"

failures=0
fail() { echo "FAIL: $*"; cat "$root/out" "$root/err"; failures=$((failures + 1)); }
run() { "$host" "$@" >"$root/out" 2>"$root/err"; }
has_line() { grep -qxF -- "$1" "$root/out" || fail "no line '$1'"; }

run list || fail "list of an empty store"
has_line "Digital IDs in $store"
has_line "(none)"
run list --format json || fail "json of an empty store"
has_line "[]"
run list --format xml
[ $? = 2 ] || fail "an unknown format is a usage error"
run list extra
[ $? = 2 ] || fail "list takes no file arguments"

mkdir -p "$store/Certs"
make_id() {  # make_id FILE_BASE COMMON_NAME
    printf 'pw\n' | "$host" create --password-stdin --name "$2" "$store/$1.pfx" >/dev/null &&
        printf 'pw\n' | "$host" export --password-stdin "$store/$1.pfx" "$store/Certs/$1.cer" \
            >/dev/null || fail "could not make $1"
}
make_id Smith "Smith, John"
make_id Jurgen "Jürgen \"JM\" Müller"
printf 'pw\n' | "$host" create --password-stdin --name "No Cert" "$store/nocert.pfx" >/dev/null

run list || fail "list"
grep -q "No Cert" "$root/out" && fail "an ID without a certificate is listed"
expires=$(grep -F "Smith.pfx" "$root/out" | sed -E 's/^Smith, John +Smith, John +(.*GMT) +Smith.pfx$/\1/')
[ -n "$expires" ] && [ "$expires" != "$(grep -F Smith.pfx "$root/out")" ] ||
    fail "no table row for Smith.pfx"
run list --format json || fail "json"
# Rows come in the store's order: the last one has no comma after it.
sed -i 's/},$/}/' "$root/out"
has_line "  {\"name\": \"Smith, John\", \"issuer\": \"Smith, John\", \"expires\": \"$expires\", \"file\": \"$store/Smith.pfx\", \"certificate\": \"$store/Certs/Smith.cer\"}"
grep -qF '{"name": "Jürgen \"JM\" Müller", "issuer": "Jürgen \"JM\" Müller"' "$root/out" ||
    fail "quotes in a name are not escaped in JSON"
[ "$(grep -c '"name"' "$root/out")" = 2 ] || fail "not two rows"

[ "$failures" = 0 ] && echo "all list checks passed"
exit "$failures"
