#!/usr/bin/env bash
# Drives zyldsign.exe under Wine as a Windows user would: every command on a store in the
# prefix's application-data folder, with the tool in a host installation that the registry
# names; usage errors and exit codes; a refused tool explained; and passwords typed at a console
# with echo off (a pseudo-terminal, as a terminal window gives one).
# Usage: host_cli_test.sh ZYLDSIGN_EXE OPENSSL_EXE WINE_TEMPLATE FAKE_TOOL_EXE
set -uo pipefail
host="$1"
tool="$2"
fake_tool="$4"
source "$(dirname "${BASH_SOURCE[0]}")/../../wine/prefix.sh"
root=$(mktemp -d)
trap 'mountpoint -q "${locked-}" 2>/dev/null && umount "$locked"; zyld_wine_cleanup; rm -rf "$root"' EXIT
zyld_wine_prefix "$3"
# Arguments reach Windows programs decoded by the locale's character set.
export LC_ALL=C.UTF-8
unset ZYLDSIGN_LIBRARY
# One server for all the runs of the test, instead of one started per run.
"$zyld_wineserver" -p

# The Unix path of a path on the prefix's drive C:.
unix() { printf '%s/drive_c/%s' "$WINEPREFIX" "$(printf '%s' "${1#C:\\}" | tr '\\' /)"; }

# The host's installation: its Security folder holds the tool; HKLM names the folder.
mkdir -p "$(unix 'C:\Host\Security')"
cp "$tool" "$(unix 'C:\Host\Security\openssl.exe')"
"$zyld_wine" reg add 'HKLM\Software\ZYL Technologies\Ostrafel7' /v ProgramPath32 /t REG_SZ \
    /d 'C:\Host' /f >/dev/null
appdata='C:\users\'"$(id -un)"'\AppData\Roaming'
store="$appdata"'\ZYL Technologies\DigitalID'

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# expect CODE DESCRIPTION ARGUMENTS...: runs zyldsign.exe (stdin from $input), checks its exit code.
expect() {
    local want="$1" what="$2"
    shift 2
    "$zyld_wine" "$host" "$@" <<<"${input-}" >"$root/out" 2>"$root/err"
    local got=$?
    [ "$got" = "$want" ] || { fail "$what: exit $got, wanted $want"; cat "$root/out" "$root/err"; }
}
expect_output() {
    grep -q -- "$1" "$root/out" "$root/err" || { fail "no '$1' in the output"; cat "$root/out" "$root/err"; }
}
# The same for a text as it stands (Windows paths are full of backslashes).
expect_text() {
    grep -qF -- "$1" "$root/out" "$root/err" || { fail "no '$1' in the output"; cat "$root/out" "$root/err"; }
}
# Usage errors go to standard error alone.
expect_no_output() {
    [ ! -s "$root/out" ] || { fail "standard output not empty"; cat "$root/out"; }
}
check() {
    local what="$1"
    shift
    "$@" || fail "$what"
}

expect 2 "no command"
expect_no_output
expect 0 "help" --help
expect_output "validate"
expect 0 "version" --version
expect_output '^zyldsign [0-9]*\.[0-9]*\.[0-9]*$'
expect_output '^module [0-9]*\.[0-9]*\.[0-9]*: Z:\\.*\\zyldsign\.dll$'
expect_output '^registry key: HKEY_LOCAL_MACHINE\\Software\\ZYL Technologies\\Ostrafel7$'
expect_output '^tool: C:\\Host\\Security\\openssl\.exe OpenSSL 3\.'
expect 2 "unknown command" frobnicate
expect_output "there is no command 'frobnicate'."
expect_no_output
expect 2 "unknown option" validate --frob x.pfx
expect_output "unknown option --frob"
expect_no_output
expect 2 "a value for a switch" validate --password-stdin=yes x.pfx
expect_output "--password-stdin takes no value"
expect 2 "a missing value" create --password-stdin x.pfx --name
expect_output "--name needs a value"
expect 2 "bad key size" create --password-stdin --key-bits 512 x.pfx
expect_output "--key-bits takes 2048, 3072 or 4096"
expect_no_output
expect 2 "a country that is no two letters" new --password-stdin --country Germany
expect_output "two-letter country code"
expect 2 "a typo of a command" lsit
expect_output "did you mean 'list'?"

# create, validate, export and list on the store in the application-data folder: a subject
# with commas, quotes and characters no ANSI code page holds, a password with blanks and quotes.
password='pass "word" with blanks'
id="$store"'\Jörg'"'"'s ID.pfx'
cert="$store"'\Certs\Jörg'"'"'s ID.cer'
input="$password"
expect 0 "new, for the store folder" new --password-stdin --name "Ann Lee" --country DE
expect_text "added $store\AnnLee.pfx with its certificate $store\Certs\AnnLee.cer"
check "the new certificate" test -s "$(unix "$store"'\Certs\AnnLee.cer')"
expect 0 "create into the store" create --password-stdin --name='Jörg "JD" 日本, Jr.' \
    --org 'Acme, Inc.' "$id"
expect_output "zyldsign new"
openssl pkcs12 -in "$(unix "$id")" -nokeys -passin pass:"$password" 2>/dev/null |
    openssl x509 -noout -text -nameopt oneline,-esc_msb >"$root/text" ||
    fail "the created ID does not open"
grep -q "Public-Key: (2048 bit)" "$root/text" || fail "the default key is not 2048 bits"
grep -q 'CN = "Jörg \\"JD\\" 日本, Jr."' "$root/text" ||
    { fail "the subject"; grep Subject: "$root/text"; }
expect 1 "create over an ID" create --password-stdin --name Other "$id"
expect_output "--replace"
expect 0 "validate" validate --password-stdin "$id"
expect_output "the password opens"
input='pass "word" with blank'
expect 1 "a wrong password" validate --password-stdin "$id"
expect_output "does not open"
input=''
expect 2 "no password" validate --password-stdin "$id"
input="$password"
expect 0 "export into the store's Certs folder" export --password-stdin "$id" "$cert"
expect_output "certificate written"
openssl x509 -inform DER -in "$(unix "$cert")" -noout -subject -nameopt oneline,-esc_msb 2>/dev/null |
    grep -q "Jörg" ||
    fail "the exported certificate"
expect 0 "export to standard output" export --password-stdin "$id" -
check "the certificate on standard output, byte for byte" cmp -s "$root/out" "$(unix "$cert")"
expect 1 "export into a missing folder" export --password-stdin "$id" 'C:\none\x.cer'
expect_output 'the folder C:\\none does not exist'
expect 1 "export under a file" export --password-stdin "$id" "$cert"'\x.cer'
expect_output "is not a folder"
# A folder that cannot be written: for root, whom Wine lets write anything, a read-only mount.
locked="$(unix 'C:\locked')"
mkdir "$locked"
if mount -t tmpfs -o ro,size=64k tmpfs "$locked" 2>/dev/null; then
    expect 1 "export into a read-only folder" export --password-stdin "$id" 'C:\locked\x.cer'
    expect_text 'the folder C:\locked cannot be written by you'
    umount "$locked"
else
    echo "note: cannot make a read-only folder here; that case is left out"
fi
expect 0 "create to standard output" create --password-stdin --name Piped -
openssl pkcs12 -in "$root/out" -nokeys -passin pass:"$password" 2>/dev/null | grep -q "CN = Piped" ||
    fail "the ID on standard output does not open"
expect 0 "list" list
expect_text "Digital IDs in $store"
expect_output '^Jörg "JD" 日本, Jr\.  *Jörg "JD" 日本, Jr\.  .* GMT  Jörg'"'"'s ID\.pfx$'
expect_output "^Ann Lee  .*  AnnLee\.pfx$"
expect 0 "list as JSON" list --format json
expect_output '"name": "Jörg \\"JD\\" 日本, Jr\.", '
expect_output '"expired": false, "file": "C:\\\\users\\\\.*\\\\DigitalID\\\\AnnLee\.pfx"'

# The other store commands, and names that would leave the store.
expect 0 "export-id" export-id AnnLee.pfx 'C:\copy.pfx'
check "exported byte for byte" cmp -s "$(unix 'C:\copy.pfx')" "$(unix "$store"'\AnnLee.pfx')"
expect 1 "export-id out of the store, by backslashes" export-id '..\DigitalID\AnnLee.pfx' 'C:\x'
expect_output "is no file of your store"
expect 1 "delete out of the store, by slashes" delete '../DigitalID/AnnLee.pfx'
check "nothing removed" test -e "$(unix "$store"'\AnnLee.pfx')"
expect 0 "import" import --password-stdin 'C:\copy.pfx'
expect_text "imported C:\copy.pfx as $store\copy.pfx"
check "the imported certificate" test -s "$(unix "$store"'\Certs\copy.cer')"
expect 1 "delete without a console to ask at" delete copy.pfx
expect_output "give --yes"
expect 0 "delete" delete --yes copy.pfx
check "the ID and its certificate are gone" test ! -e "$(unix "$store"'\copy.pfx')" -a \
    ! -e "$(unix "$store"'\Certs\copy.cer')"

# The store's names wherever an ID is named, missing IDs said as missing, passwords from a file,
# show and passwd.
input="$password"
expect 0 "validate by the store's name" validate --password-stdin AnnLee.pfx
expect 4 "validate of a missing file" validate --password-stdin 'C:\none.pfx'
expect_output 'no file C:\\none.pfx'
printf '%s\r\nnew pass\r\n' "$password" >"$(unix 'C:\both.txt')"
expect 0 "passwd from a file" passwd --password-file 'C:\both.txt' AnnLee.pfx
expect_output "changed the password of"
input='new pass'
expect 0 "the new password opens it" validate --password-stdin AnnLee.pfx
expect 0 "validate with --password-fd 0" validate --password-fd 0 AnnLee.pfx
expect 0 "show" show AnnLee.pfx
want=$(openssl x509 -inform DER -in "$(unix "$store"'\Certs\AnnLee.cer')" -noout -fingerprint -sha256 | cut -d= -f2)
expect_output "^SHA-256  *$want"
expect_output "^Subject  *CN = Ann Lee, C = DE"
expect 0 "show as JSON" show --format json AnnLee.pfx
expect_output '"key_bits": 2048'
expect 0 "export --pem" export --password-stdin --pem AnnLee.pfx -
openssl x509 -inform DER -in "$(unix "$store"'\Certs\AnnLee.cer')" -outform PEM | cmp -s - "$root/out" ||
    fail "export --pem is not the tool's PEM"
"$zyld_wine" "$host" list >/dev/full 2>"$root/err"
check "list into a full disk fails" test $? = 1
input="$password"
"$zyld_wine" "$host" create --password-stdin --name Closed - <<<"$input" >&- 2>"$root/err"
check "create into a closed standard output fails" test $? = 1

# sign: the record file is read and reported; with no display no window can be shown (the
# desktop tests show the dialogs).
printf 'reason = For the record\nimage-size = 55\n' >"$(unix 'C:\settings.txt')"
expect 2 "sign with a bad page" sign --page A4 'C:\settings.txt'
expect 2 "sign over a folder" sign 'C:\Host'
expect_output "cannot be read as a settings file"
expect 1 "sign" sign 'C:\settings.txt'
expect_output "^result -1$"
expect_output "^reason = For the record$"

# A tool that others may change is refused, and the program says why; so is a missing module.
chmod 777 "$(unix 'C:\Host\Security')"
expect 3 "a tool others may change" validate --password-stdin "$id"
expect_output 'the certificate tool is refused: others may change C:\\Host\\Security\.$'
chmod 755 "$(unix 'C:\Host\Security')"
ZYLDSIGN_LIBRARY='C:\missing.dll' expect 3 "no module" sign 'C:\settings.txt'
expect_output 'C:\\missing\.dll'

# A tool that crashes is no wrong password: the program says so, and exits with 3. The fake
# tool finds what to do in fake-tool.env above its Security folder.
mkdir -p "$(unix 'C:\Faulty\Security')"
cp "$fake_tool" "$(unix 'C:\Faulty\Security\openssl.exe')"
printf 'ZYLD_FAKE_CRASH=pkcs12\n' >"$(unix 'C:\Faulty\fake-tool.env')"
"$zyld_wine" reg add 'HKLM\Software\ZYL Technologies\Ostrafel7' /v ProgramPath32 /t REG_SZ \
    /d 'C:\Faulty' /f >/dev/null
input="$password" expect 3 "a crashing tool" validate --password-stdin "$id"
expect_text 'the certificate tool crashed or was killed (exception 0xC0000005)'
"$zyld_wine" reg add 'HKLM\Software\ZYL Technologies\Ostrafel7' /v ProgramPath32 /t REG_SZ \
    /d 'C:\Host' /f >/dev/null

# At a console: prompts with echo off, text shown as the console shows UTF-16.
# console NAME ARGUMENTS...: runs zyldsign.exe in a pseudo-terminal and types the lines of
# $typed, each once the program has asked for it (shown $asks, by default "Password"); the
# screen goes to $root/NAME.screen.
console() {
    local name="$1" line asked=0 waited
    local screen="$root/$name.screen"
    shift
    rm -f "$root/keys" "$screen"
    mkfifo "$root/keys"
    SHELL=/bin/bash script -qfec "$(printf '%q ' "$zyld_wine" "$host" "$@")" "$screen" \
        <"$root/keys" >/dev/null &
    local session=$!
    exec 7>"$root/keys"
    while IFS= read -r line; do
        asked=$((asked + 1))
        for ((waited = 0; waited < 200; waited++)); do
            [ "$(grep -o "${asks:-Password}" "$screen" 2>/dev/null | wc -l)" -ge "$asked" ] && break
            sleep 0.1
        done
        printf '%s\r' "$line" >&7
    done <<<"$typed"
    wait "$session"
    local code=$?
    exec 7>&-
    # What a person sees: the console's cursor moves taken out.
    sed -e 's/\x1b\[[0-9]*C/ /g' -e 's/\x1b\[[0-9;?]*[A-Za-z]//g' -e 's/\r//g' "$screen" \
        >"$root/$name.seen"
    return "$code"
}
typed_id='C:\Jörg typed.pfx'
typed=$'typed pass\ntyped pasz'
console mismatch create --name Jörg "$typed_id"
check "mismatched passwords refused" test $? = 2
check "told they do not match" grep -q "the passwords do not match" "$root/mismatch.seen"
typed=$'typed pass\ntyped pass'
console create create --name Jörg "$typed_id"
check "created at the console" test $? = 0
check "asked twice" grep -q "Password again:" "$root/create.seen"
check "shown as UTF-16 at the console" grep -qF "created $typed_id" "$root/create.seen"
typed='typed pass'
console refused validate "$id"
check "a wrong typed password refused" test $? = 1
console validate validate "$typed_id"
check "validated at the console" test $? = 0
typed='n'
asks='y/N' console keep delete "Jörg's ID.pfx"
check "delete answered n refused" test $? = 1
check "the question names the subject" grep -qF 'Remove the digital ID "Jörg' "$root/keep.seen"
check "the refused delete left the ID" test -e "$(unix "$id")"
for screen in "$root"/*.screen; do
    ! grep -q "typed pas" "$screen" || fail "a typed password was echoed: $screen"
done
check "the typed password opens the ID" openssl pkcs12 -in "$(unix "$typed_id")" -nokeys \
    -passin pass:'typed pass' -out /dev/null

[ "$failures" = 0 ] && echo "zyldsign.exe: all checks passed"
exit "$failures"
