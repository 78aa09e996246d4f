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
# Rows come sorted by name: the last one has no comma after it.
sed -i 's/},$/}/' "$root/out"
expiry=$(date -u -d "$expires" +%Y-%m-%dT%H:%M:%SZ)
sha256=$(openssl x509 -inform DER -in "$store/Certs/Smith.cer" -noout -fingerprint -sha256 | cut -d= -f2)
has_line "  {\"name\": \"Smith, John\", \"issuer\": \"Smith, John\", \"expires\": \"$expires\", \"expiry\": \"$expiry\", \"expired\": false, \"file\": \"$store/Smith.pfx\", \"certificate\": \"$store/Certs/Smith.cer\", \"sha256\": \"$sha256\"}"
[ "$(grep -o '"name": "[^"]*' "$root/out" | head -1)" = '"name": "Jürgen \' ] ||
    fail "the rows are not sorted by name"
grep -qF '{"name": "Jürgen \"JM\" Müller", "issuer": "Jürgen \"JM\" Müller"' "$root/out" ||
    fail "quotes in a name are not escaped in JSON"
[ "$(grep -c '"name"' "$root/out")" = 2 ] || fail "not two rows"

# A certificate that expired in 2001, made by the tool's own certificate authority.
ca="$root/ca"
mkdir "$ca" && touch "$ca/index.txt" && echo 01 >"$ca/serial"
printf '[ca]\ndefault_ca=d\n[d]\ndatabase=%s/index.txt\nnew_certs_dir=%s\nserial=%s/serial\npolicy=p\ndefault_md=sha256\n[p]\ncommonName=supplied\n' \
    "$ca" "$ca" "$ca" >"$ca/ca.cnf"
openssl req -new -newkey rsa:2048 -nodes -keyout "$ca/key.pem" -subj /CN=Old -out "$ca/req.csr" \
    2>/dev/null &&
    openssl ca -batch -config "$ca/ca.cnf" -selfsign -keyfile "$ca/key.pem" -in "$ca/req.csr" \
        -startdate 20000101000000Z -enddate 20010101000000Z -outdir "$ca" -out "$ca/old.pem" \
        2>/dev/null &&
    openssl x509 -in "$ca/old.pem" -outform DER -out "$store/Certs/Old.cer" || fail "no old certificate"
cp "$store/Smith.pfx" "$store/Old.pfx"
run list --format json || fail "json with an expired ID"
grep -qF '"name": "Old", "issuer": "Old", "expires": "Jan  1 00:00:00 2001 GMT", "expiry": "2001-01-01T00:00:00Z", "expired": true' "$root/out" ||
    fail "the expired ID is not shown as expired"
rm "$store/Old.pfx" "$store/Certs/Old.cer"

# Names that would steer the terminal (a right-to-left override, an isolate, a line separator,
# an escape) reach it replaced; wide characters take two columns each.
make_id Spoof $'Eve\u202Egpj.exe\u2066x\u2069\u2028\u200Fy\e[31m'
make_id Wide "山田太郎"
run list || fail "list with steering names"
if grep -qP '[\x{202A}-\x{202E}\x{2066}-\x{2069}\x{2028}\x{2029}\x{200E}\x{200F}\e]' "$root/out"; then
    fail "a steering character reached the terminal"
fi
grep -qF "$(printf 'Eve\uFFFDgpj.exe\uFFFDx\uFFFD\uFFFD\uFFFDy\uFFFD[31m  Eve')" "$root/out" ||
    fail "the steering characters are not shown as U+FFFD"
# The file column starts in the same terminal column on every row.
columns=$(grep '\.pfx$' "$root/out" | while IFS= read -r line; do
    printf '%s\n' "${line% *.pfx}" | LC_ALL=C.UTF-8 wc -L
done | sort -u)
[ "$(wc -l <<<"$columns")" = 1 ] || fail "the file column is not aligned: $columns"
run list --format json || fail "json with steering names"
grep -qF '"name": "Eve\u202Egpj.exe\u2066x\u2069\u2028\u200Fy\u001B[31m"' "$root/out" ||
    fail "steering characters are not escaped in JSON"

[ "$failures" = 0 ] && echo "all list checks passed"
exit "$failures"
