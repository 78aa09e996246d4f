#!/usr/bin/env bash
# Drives the zyldsign host program as a user would: exit codes and messages of every command.
# Usage: host_cli_test.sh PATH_TO_ZYLDSIGN PATH_TO_FAKE_TOOL
set -uo pipefail
host="$1"
fake_tool="$2"
root=$(mktemp -d)
trap 'mountpoint -q "$root/locked" 2>/dev/null && umount "$root/locked"; rm -rf "$root"' EXIT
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
# The output must hold nothing: usage errors go to standard error alone.
expect_no_output() {
    if [ -s "$root/out" ]; then
        echo "FAIL: standard output not empty"; cat "$root/out"; failures=$((failures + 1))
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
expect_no_output
expect 0 "help" "$host" --help
expect_output "validate"
expect 0 "version" "$host" --version
expect_output "^zyldsign [0-9]*\.[0-9]*\.[0-9]*$"
expect_output "^module [0-9.]*: /.*/libzyldsign\.so\.[0-9.]*$"
expect_output "^registry file: $ZYLDSIGN_REGISTRY (missing)$"
expect_output "^tool: /.*openssl OpenSSL [0-9]"
expect 0 "create help" "$host" create --help
expect_output "--key-bits"
expect 0 "-h" "$host" export -h
expect_output "usage: zyldsign export"
# The argument checks: exit code, what is given, and what the message says.
argument_cases=(
    "2|create --password-stdin|expected one file (ID_FILE), but none was given."
    "2|export --password-stdin x.pfx|expected two files (ID CERT_FILE), but got one file."
    "2|list extra|'list' takes no file, but was given one file."
    "2|create --key-bits 512 --password-stdin x.pfx|--key-bits takes 2048, 3072 or 4096"
    "2|create --key-bits 4096x --password-stdin x.pfx|--key-bits takes 2048, 3072 or 4096"
    "2|create --usage everything --password-stdin x.pfx|--usage takes signature, encipherment"
    "2|create --usage signature,,encipherment --password-stdin x.pfx|--usage takes signature"
    "2|new --country Germany --password-stdin|--country takes a two-letter country code"
    "2|new --country 12 --password-stdin|not '12'."
    "2|new --country D --password-stdin|--country takes a two-letter country code"
    "2|new --country ÄÖ --password-stdin|--country takes a two-letter country code"
    "2|new --country= --password-stdin|--country takes a two-letter country code"
    "2|new --days 0 --password-stdin|--days takes a whole number of days from 1 to"
    "2|new --days ten --password-stdin|--days takes a whole number of days from 1 to"
    "2|new --days 99999999 --password-stdin|(a certificate ends on 31 December 9999 at the latest)."
    "2|validate --frob x.pfx|unknown option --frob."
    "2|validate --pasword-stdin x.pfx|unknown option --pasword-stdin; did you mean --password-stdin?"
    "2|validate --password-stdin=yes x.pfx|--password-stdin takes no value."
    "2|create --password-stdin x.pfx --name|--name needs a value."
    "2|validate --password-stdin --password-fd 0 x.pfx|give --password-stdin, --password-file or --password-fd, only one of them."
    "2|validate --password-fd 9 x.pfx|--password-fd 9 names no descriptor open for reading."
    "2|validate --password-fd three x.pfx|--password-fd three names no descriptor open for reading."
    "2|validate --password-file /nonexistent/pw x.pfx|the password file /nonexistent/pw cannot be read."
    "2|export-id --pem a.pfx b.cer|--pem goes with --certificate"
    "2|list --format xml|--format takes table or json."
    "2|show --format table x.pfx|--format takes text or json."
    "2|sign --page A4 x.txt|--page takes WIDTHxHEIGHT, for example 2100x2970."
    "2|lsit|there is no command 'lsit'; did you mean 'list'?"
    "2|frobnicate|there is no command 'frobnicate'."
)
for case in "${argument_cases[@]}"; do
    IFS='|' read -r want words message <<<"$case"
    read -ra arguments <<<"$words"
    expect "$want" "$words" "$host" "${arguments[@]}"
    grep "^zyldsign: " "$root/err" | grep -qF -- "$message" || { echo "FAIL: $words: no '$message'"; cat "$root/err"; failures=$((failures + 1)); }
    expect_no_output
done
expect 0 "a weak key is made, with a warning" "$host" create --key-bits 1024 --password-stdin \
    --name Weak "$root/weak.pfx"
expect_output "warning: a 1024-bit key is weak"
expect 0 "create, --opt=value and options after the file" "$host" create --password-stdin \
    --name="Jane Doe" "$id" --country=US --usage signature,non-repudiation
expect_output "created"
openssl pkcs12 -in "$id" -nokeys -passin pass:"$input" 2>/dev/null |
    openssl x509 -noout -text | grep -q "Public-Key: (2048 bit)" ||
    { echo "FAIL: the default key is not 2048 bits"; failures=$((failures + 1)); }
expect 1 "create over an ID" "$host" create --password-stdin --name Other "$id"
expect_output "--replace"
input='secret pass' expect 0 "the refused create left the ID" "$host" validate --password-stdin "$id"
expect 0 "create --replace" "$host" create --password-stdin --replace --name "Jane Doe" \
    --key-bits 1024 "$id"
openssl pkcs12 -in "$id" -nokeys -passin pass:"$input" 2>/dev/null |
    openssl x509 -noout -text | grep -q "Public-Key: (1024 bit)" ||
    { echo "FAIL: --replace did not replace"; failures=$((failures + 1)); }
(cd "$root" && "$host" create --password-stdin --name Dash -- -dash.pfx <<<"$input" >/dev/null) ||
    { echo "FAIL: -- before a file name that starts with a dash"; failures=$((failures + 1)); }
check "the dash file" test -s "$root/-dash.pfx"
expect 0 "create to standard output" "$host" create --password-stdin --name Piped -
openssl pkcs12 -in "$root/out" -nokeys -passin pass:"$input" 2>/dev/null | grep -q "CN = Piped" ||
    { echo "FAIL: the piped ID does not open"; failures=$((failures + 1)); }
check "no file named -" test ! -e ./- -a ! -e "$root/-"
expect 0 "validate" "$host" validate --password-stdin "$id"
expect 0 "export" "$host" export --password-stdin "$id" "$root/jane.cer"
openssl x509 -inform DER -in "$root/jane.cer" -noout -subject | grep -q "Jane Doe" ||
    { echo "FAIL: exported certificate"; failures=$((failures + 1)); }
expect 0 "export to standard output" "$host" export --password-stdin "$id" -
check "the certificate on standard output" cmp -s "$root/out" "$root/jane.cer"
check "no file named -" test ! -e ./- -a ! -e "$root/-"
expect 1 "export over a file" "$host" export --password-stdin "$id" "$root/jane.cer"
expect_output "exists; give --replace"
expect 0 "export --replace over a file" "$host" export --replace --password-stdin "$id" "$root/jane.cer"
before=$(sha256sum <"$id")
expect 1 "export onto the ID itself" "$host" export --replace --password-stdin "$id" "$id"
expect_output "is the digital ID itself"
check "the ID kept" test "$(sha256sum <"$id")" = "$before"
expect 1 "export into a missing folder" "$host" export --password-stdin "$id" "$root/none/x.cer"
expect_output "the folder $root/none does not exist"
expect 1 "export into a file" "$host" export --password-stdin "$id" "$root/jane.cer/x.cer"
expect_output "$root/jane.cer is not a folder"
# A folder that cannot be written: by permissions, or for root a read-only file system.
mkdir "$root/locked"
if [ "$(id -u)" != 0 ]; then
    chmod 555 "$root/locked"
elif ! mount -t tmpfs -o ro,size=64k tmpfs "$root/locked" 2>/dev/null; then
    echo "note: cannot make a read-only folder here; that case is left out"
    rmdir "$root/locked"
fi
if [ -d "$root/locked" ]; then
    expect 1 "export into a read-only folder" "$host" export --password-stdin "$id" \
        "$root/locked/x.cer"
    expect_output "the folder $root/locked cannot be written by you"
    expect 1 "create in a read-only folder" "$host" create --password-stdin --name X \
        "$root/locked/x.pfx"
    expect_output "cannot be written"
    mountpoint -q "$root/locked" && umount "$root/locked"
fi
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
expect 4 "import of a missing file" "$host" import --password-stdin "$root/none.pfx"
expect_output "no file $root/none.pfx."
# Names the store would never list, or would take for a dead call's file and remove.
for name in ZYQ1A2B.tmp backup.key; do
    cp "$id" "$root/$name"
    expect 1 "import of $name" "$host" import --password-stdin "$root/$name"
    expect_output "the store lists no digital ID named"
    check "nothing of $name in the store" test ! -e "$store/$name"
done
expect 0 "export-id" "$host" export-id "Jane Doe.p12" "$root/copy.p12"
check "exported byte for byte" cmp -s "$store/Jane Doe.p12" "$root/copy.p12"
expect 0 "export-id to standard output" "$host" export-id "Jane Doe.p12" -
check "exported byte for byte to standard output" cmp -s "$store/Jane Doe.p12" "$root/out"
expect 1 "export-id into a missing folder" "$host" export-id "Jane Doe.p12" "$root/none/x.p12"
expect_output "the folder $root/none does not exist"
expect 1 "export-id over a file" "$host" export-id "Jane Doe.p12" "$root/copy.p12"
expect 0 "export-id of the certificate" "$host" export-id --certificate --replace \
    "$store/Jane Doe.p12" "$root/copy.p12"
check "exported certificate" cmp -s "$store/Certs/Jane Doe.cer" "$root/copy.p12"
expect 1 "export-id out of the store" "$host" export-id "../DigitalID/Jane Doe.p12" "$root/x"
check "nothing written" test ! -e "$root/x"
expect 1 "delete out of the store" "$host" delete "$id"
check "nothing removed" test -e "$id"
expect 4 "delete an ID the store lacks" "$host" delete "Nobody.pfx"
expect_output "your store holds no digital ID Nobody.pfx."
expect 1 "delete without a terminal to ask at" "$host" delete "Jane Doe.p12"
expect_output "give --yes to remove"
check "nothing removed without --yes" test -e "$store/Jane Doe.p12"
expect 0 "delete" "$host" delete --yes "Jane Doe.p12"
check "the ID and its certificate are gone" test ! -e "$store/Jane Doe.p12" -a \
    ! -e "$store/Certs/Jane Doe.cer"
# new: the dialog's New, with the store's naming and the certificate copy.
input='new pass'
expect 0 "new" "$host" new --password-stdin --name "Ann Lee" --country DE
expect_output "added $store/AnnLee.pfx with its certificate $store/Certs/AnnLee.cer"
expect 0 "new again" "$host" new --password-stdin --name "Ann Lee"
expect_output "added $store/AnnLee01.pfx"
check "the certificate copy" test -s "$store/Certs/AnnLee01.cer"
expect 0 "list shows the new IDs" "$host" list
expect_output "AnnLee01.pfx"
before=$(find "$store" | sort)
expect 1 "new with a name that makes no file name" "$host" new --password-stdin --name '/:*?'
expect_output "no file name"
check "the refused new left the store as it was" test "$before" = "$(find "$store" | sort)"
expect 0 "create into the store" "$host" create --password-stdin --name Z "$store/Z.pfx"
expect_output "zyldsign new"
expect_output "Certs/Z.cer"
printf 'reason = For the record\nimage-size = 55\n' >"$root/settings.txt"
expect 2 "bad page" "$host" sign --page A4 "$root/settings.txt"
expect 2 "bad settings file" "$host" sign "$root/jane.cer"
DISPLAY= WAYLAND_DISPLAY= QT_QPA_PLATFORM= expect 1 "sign without a display" \
    "$host" sign --mode 2 "$root/settings.txt"
expect_output "result -1"
expect_output "reason = For the record"
# Eight creates of one path at once: one makes the file, the others are told it exists, and the
# file opens with the winner's password.
race="$root/race.pfx"
for i in 1 2 3 4 5 6 7 8; do
    (printf 'pass %s\n' "$i" | "$host" create --password-stdin --name Racer "$race" \
        >"$root/race$i.out" 2>&1
     echo $? >"$root/race$i.code") &
done
wait
winners=$(grep -lx 0 "$root"/race?.code | wc -l)
refused=$(grep -lx 1 "$root"/race?.code | xargs -r -n1 basename | sed 's/code$/out/' |
    (cd "$root" && xargs -r grep -l "race.pfx exists; give --replace") | wc -l)
[ "$winners" = 1 ] && [ "$refused" = 7 ] ||
    { echo "FAIL: concurrent creates: $winners made it, $refused told it exists";
      cat "$root"/race?.out; failures=$((failures + 1)); }
winner=$(grep -lx 0 "$root"/race?.code | sed 's/.*race\([0-9]\)\.code/\1/')
input="pass $winner" expect 0 "the raced file opens with the winner's password" \
    "$host" validate --password-stdin "$race"

# A tool that others may change is refused, and the program says why; so is a registered
# folder that is no absolute path.
install="$root/install"
mkdir -p "$install/Security"
ln -s "$(command -v openssl)" "$install/Security/openssl"
chmod 777 "$install/Security"
printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\ZYL Technologies\\Ostrafel7]\r\n"ProgramPath32"="%s"\r\n' \
    "$install" >"$root/open.reg"
input='secret pass'
ZYLDSIGN_REGISTRY="$root/open.reg" expect 3 "a tool others may change" \
    "$host" validate --password-stdin "$race"
expect_output "the certificate tool is refused: others may change $install/Security"
printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\ZYL Technologies\\Ostrafel7]\r\n"ProgramPath32"="Host"\r\n' \
    >"$root/relative.reg"
ZYLDSIGN_REGISTRY="$root/relative.reg" expect 1 "a relative installation folder" \
    "$host" validate --password-stdin "$race"
expect_output 'the registered installation folder "Host" (ProgramPath32) is ignored'
# No private temporary folder: the folders refused are named.
mkdir -m 777 "$root/shared-run" "$root/shared-tmp"
ln -s / "$root/shared-tmp/zyldsign-$(id -u)"
XDG_RUNTIME_DIR="$root/shared-run" TMPDIR="$root/shared-tmp" expect 3 "no private temporary folder" \
    "$host" validate --password-stdin "$race"
expect_output "refused $root/shared-run, $root/shared-tmp/zyldsign-$(id -u)"

# A tool that crashes or runs out of time is no wrong password: the program says which, and
# exits with 3. The fake tool finds what to do in fake-tool.env above its Security folder.
faulty="$root/faulty"
mkdir -p "$faulty/Security"
ln -s "$fake_tool" "$faulty/Security/openssl"
printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\ZYL Technologies\\Ostrafel7]\r\n"ProgramPath32"="%s"\r\n' \
    "$faulty" >"$root/faulty.reg"
printf 'ZYLD_FAKE_CRASH=pkcs12\n' >"$faulty/fake-tool.env"
input="pass $winner"
for command in validate "export" import; do
    destination=()
    [ "$command" = export ] && destination=("$root/crashed.cer")
    ZYLDSIGN_REGISTRY="$root/faulty.reg" expect 3 "$command with a crashing tool" \
        "$host" "$command" --password-stdin "$race" "${destination[@]}"
    expect_output "the certificate tool crashed or was killed (signal 11 (Segmentation fault))"
done
check "nothing exported or imported" test ! -e "$root/crashed.cer" -a ! -e "$store/race.pfx"
printf 'ZYLD_FAKE_HANG=req\n' >"$faulty/fake-tool.env"
ZYLDSIGN_REGISTRY="$root/faulty.reg" expect 3 "create with a tool out of time" \
    "$host" create --password-stdin --name Slow "$root/slow.pfx"
expect_output "the certificate tool ran out of time"
check "nothing created" test ! -e "$root/slow.pfx"

ZYLDSIGN_LIBRARY="$root/missing.so" expect 3 "no module" "$host" sign "$root/settings.txt"

# Passwords from where scripts keep them, and passwords refused before any tool runs: a NUL would
# cut the password short, bytes that are no UTF-8 would become another password.
printf 'file pass\nignored\n' >"$root/pw.txt"
input='' expect 0 "create with --password-file" "$host" create --password-file "$root/pw.txt" \
    --name File "$root/file.pfx"
input='' expect 0 "validate with --password-fd" "$host" validate --password-fd 3 "$root/file.pfx" \
    3<"$root/pw.txt"
input='' expect 0 "validate with --password-file from a pipe" "$host" validate \
    --password-file <(printf 'file pass\n') "$root/file.pfx"
for bad in 'ab\0cdef' 'm\xfcller'; do
    printf "$bad\n" | "$host" new --password-stdin --name Bad >"$root/out" 2>"$root/err"
    check "the password '$bad' is refused" test $? = 2
    check "no ID made of the password '$bad'" test ! -e "$store/Bad.pfx"
    printf "$bad\n" | "$host" validate --password-stdin "$root/file.pfx" >/dev/null 2>&1
    check "the password '$bad' is refused by validate" test $? = 2
done
grep -q "the password is no UTF-8 text" "$root/err" || { echo "FAIL: no reason for bytes that are no UTF-8"; failures=$((failures + 1)); }

# A missing ID is said as missing, with its own exit code, before any password is asked for.
for command in validate show passwd; do
    input='' expect 4 "$command of a missing file" "$host" "$command" "$root/none.pfx"
    expect_output "no file $root/none.pfx (and your store holds no digital ID of that name)."
done
input='' expect 4 "export of a missing file" "$host" export "$root/none.pfx" -
input='' expect 1 "validate of a folder" "$host" validate "$root"
expect_output "is a folder, not a digital ID file."

# Store names wherever an ID is named; a file standing at the path comes first.
input='new pass'
expect 0 "validate by the store's name" "$host" validate --password-stdin AnnLee.pfx
expect_output "the password opens $store/AnnLee.pfx"
expect 0 "export by the store's name" "$host" export --password-stdin AnnLee.pfx "$root/ann.cer"
check "exported by the store's name" cmp -s "$root/ann.cer" "$store/Certs/AnnLee.cer"
(cd "$root" && printf 'file pass\n' | "$host" create --password-stdin --name Local AnnLee.pfx >/dev/null)
(cd "$root" && printf 'file pass\n' | "$host" validate --password-stdin AnnLee.pfx >"$root/out")
check "a file at the path comes before the store's ID" grep -q "opens $root/AnnLee.pfx" "$root/out"

# Choices at creation: validity, key size; the country code upper-cased; PEM export.
input='x pass'
expect 0 "new with --days and 3072-bit keys" "$host" new --password-stdin --name Short --days 30 \
    --key-bits 3072 --country de
openssl x509 -inform DER -in "$store/Certs/Short.cer" -noout -text -dates >"$root/text"
grep -q "Public-Key: (3072 bit)" "$root/text" || { echo "FAIL: no 3072-bit key"; failures=$((failures + 1)); }
grep -q "Subject: CN = Short, C = DE" "$root/text" || { echo "FAIL: the country is not upper-cased"; failures=$((failures + 1)); }
[ "$(date -d "$(sed -n 's/^notAfter=//p' "$root/text")" +%s)" -le $(($(date +%s) + 30 * 86400 + 60)) ] ||
    { echo "FAIL: --days 30 is not 30 days"; failures=$((failures + 1)); }
expect 0 "export --pem" "$host" export --password-stdin --pem Short.pfx "$root/short.pem"
openssl x509 -inform DER -in "$store/Certs/Short.cer" -outform PEM | cmp -s - "$root/short.pem" ||
    { echo "FAIL: export --pem is not the tool's PEM"; failures=$((failures + 1)); }
expect 0 "export-id --certificate --pem to standard output" "$host" export-id --certificate --pem Short.pfx -
check "the PEM certificate on standard output" cmp -s "$root/out" "$root/short.pem"

# show: what a user checks, the fingerprints as the tool computes them.
expect 0 "show" "$host" show Short.pfx
for fingerprint in sha256 sha1; do
    want=$(openssl x509 -inform DER -in "$store/Certs/Short.cer" -noout -fingerprint -"$fingerprint" | cut -d= -f2)
    expect_output "^SHA-${fingerprint#sha}  *$want$"
done
expect_output "^SHA-1  "
expect_output "^Subject  *CN = Short, C = DE$"
expect_output "^Issuer  *CN = Short, C = DE (self-signed)$"
expect_output "^Valid until .* (expires in [23][09] days)$"
expect_output "^Key  *RSA, 3072 bits$"
expect_output "^Key usage  *Digital Signature, Non Repudiation, Key Encipherment$"
expect_output "^Certificate  *$store/Certs/Short.cer$"
expect 0 "show as JSON" "$host" show --format json Short.pfx
expect_output '"days_left": [23][09], '
expect_output '"key_bits": 3072, "key_usage": \["Digital Signature", "Non Repudiation", "Key Encipherment"\]'
input='file pass' expect 0 "show of an ID without its certificate copy" "$host" show \
    --password-stdin "$root/file.pfx"
expect_output "^Certificate  *(no copy in Certs: read from the digital ID)$"
input='wrong' expect 1 "show of an ID without a copy, with a wrong password" "$host" show \
    --password-stdin "$root/file.pfx"

# An ID whose file name is no UTF-8: the list shows a form the shell gives back whole, and the
# other commands take it.
odd=$'caf\xe9'
cp "$store/Short.pfx" "$store/$odd.pfx" && cp "$store/Certs/Short.cer" "$store/Certs/$odd.cer"
expect 0 "list with a name that is no UTF-8" "$host" list
expect_output "  \$'caf\\\\xE9.pfx'$"
typed=$(grep -o "\$'caf.*'$" "$root/out")
eval "\"\$host\" export-id $typed \"\$root/odd.pfx\"" >/dev/null 2>&1 &&
    cmp -s "$root/odd.pfx" "$store/$odd.pfx" || { echo "FAIL: export-id of $typed"; failures=$((failures + 1)); }
eval "\"\$host\" delete --yes $typed" >/dev/null 2>&1 && test ! -e "$store/$odd.pfx" ||
    { echo "FAIL: delete of $typed"; failures=$((failures + 1)); }

# Whatever cannot be written to standard output is a failure, not a success.
for command in "list" "list --format json" "--help" "--version" "show Short.pfx" "export-id Short.pfx -"; do
    # shellcheck disable=SC2086
    "$host" $command >/dev/full 2>"$root/err"
    check "'$command' into a full disk fails" test $? = 1
    grep -q "standard output could not be written" "$root/err" || { echo "FAIL: '$command' into a full disk is not said"; failures=$((failures + 1)); }
done
printf 'x pass\n' | "$host" create --password-stdin --name Closed - >&- 2>"$root/err"
check "create into a closed standard output fails" test $? = 1
printf 'x pass\n' | "$host" export --password-stdin Short.pfx - >&- 2>"$root/err"
check "export into a closed standard output fails" test $? = 1
check "nothing of the closed output stands in the temporary folder" \
    test -z "$(find "$XDG_RUNTIME_DIR" -name 'ZYQ*')"

[ "$failures" = 0 ] && echo "host program: all checks passed"
exit "$failures"
