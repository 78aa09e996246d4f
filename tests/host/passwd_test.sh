#!/usr/bin/env bash
# zyldsign passwd as a script uses it: every way of giving the old and the new password, and
# a fault at every tool run (the fake tool's matrix), after each of which the old file is there
# byte for byte and no temporary file is left.
# Usage: passwd_test.sh PATH_TO_ZYLDSIGN PATH_TO_FAKE_TOOL
set -uo pipefail
host="$1"
fake="$2"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
export HOME="$root/home" XDG_DATA_HOME="$root/data" XDG_RUNTIME_DIR="$root/run"
mkdir -p "$HOME" "$XDG_DATA_HOME" "$root/Certs" && mkdir -m 700 "$XDG_RUNTIME_DIR"
# The host installation whose tool is the fake one, which hands every run it is not told to spoil
# on to the real tool.
mkdir -p "$root/install/Security"
ln -s "$fake" "$root/install/Security/openssl"
printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\ZYL Technologies\\Ostrafel7]\r\n"ProgramPath32"="%s"\r\n' \
    "$root/install" >"$root/fake.reg"
export ZYLDSIGN_REGISTRY="$root/fake.reg"

failures=0
fail() { echo "FAIL: $*"; cat "$root/out" "$root/err" 2>/dev/null; failures=$((failures + 1)); }
opens() {  # opens PASSWORD: the ID opens with it, key included
    printf '%s\n' "$1" | openssl pkcs12 -in "$id" -passin stdin -noenc -out /dev/null 2>/dev/null
}
no_temporary_left() {
    local left
    left=$(find "$XDG_RUNTIME_DIR" "$root" -maxdepth 4 -name 'ZYQ*' 2>/dev/null)
    [ -z "$left" ] || fail "$1: temporary files left: $left"
}

# An ID outside the store, at a path without blanks (the fake tool's rules name it), with its
# certificate copy beside it.
id="$root/pat.pfx"
cert="$root/Certs/pat.cer"
printf 'old pass\n' | "$host" create --password-stdin --name "Pat Doe" "$id" >/dev/null &&
    printf 'old pass\n' | "$host" export --password-stdin "$id" "$cert" >/dev/null ||
    fail "no ID to start with"
cp "$cert" "$root/cert.before"

# Every way of giving both passwords, each changing the password back and forth.
printf 'old pass\nnew pass\n' >"$root/both.txt"
printf 'new pass\n' >"$root/new.txt"
printf 'old pass\n' >"$root/old.txt"
changes() {  # changes DESCRIPTION FROM TO COMMAND...: the command gives the ID the password TO
    local what="$1" from="$2" to="$3"
    shift 3
    "$@" >"$root/out" 2>"$root/err" || { fail "$what: exit $?"; return; }
    grep -q "changed the password of $id" "$root/out" || fail "$what: not said"
    opens "$to" || fail "$what: the new password does not open it"
    ! opens "$from" || fail "$what: the old password still opens it"
    cmp -s "$cert" "$root/cert.before" || fail "$what: the certificate copy changed"
    [ "$(stat -c %a "$id")" = 600 ] || fail "$what: the new file is readable by others"
    no_temporary_left "$what"
}
changes "two lines of standard input" "old pass" "new pass" \
    "$host" passwd --password-stdin "$id" <"$root/both.txt"
changes "a file for each" "new pass" "old pass" \
    "$host" passwd --password-file "$root/new.txt" --new-password-file "$root/old.txt" "$id"
changes "two lines of a descriptor" "old pass" "new pass" \
    "$host" passwd --password-fd 3 "$id" 3<"$root/both.txt"
changes "a pipe and standard input" "new pass" "old pass" \
    "$host" passwd --password-file <(printf 'new pass\n') --new-password-stdin "$id" \
    <"$root/old.txt"

# Refusals before any change: a wrong old password, a new one the tool cannot take whole, no
# new one, a missing ID.
refused() {  # refused CODE DESCRIPTION INPUT ARGUMENTS...
    local want="$1" what="$2" input="$3"
    shift 3
    cp "$id" "$root/id.before"
    printf '%b' "$input" | "$host" passwd "$@" >"$root/out" 2>"$root/err"
    local got=$?
    [ "$got" = "$want" ] || fail "$what: exit $got, wanted $want"
    cmp -s "$id" "$root/id.before" || fail "$what: the ID changed"
    no_temporary_left "$what"
}
refused 1 "a wrong old password" 'wrong\nnew pass\n' --password-stdin "$id"
grep -q "the old password does not open" "$root/err" || fail "the wrong old password is not named"
refused 2 "no new password" 'old pass\n' --password-stdin "$id"
refused 2 "a new password of 1023 bytes" "old pass\n$(head -c 1023 /dev/zero | tr '\0' x)\n" \
    --password-stdin "$id"
refused 2 "a new password with a NUL" 'old pass\nab\0cd\n' --password-stdin "$id"
refused 4 "a missing ID" 'old pass\nnew pass\n' --password-stdin "$root/none.pfx"
grep -q "no file $root/none.pfx" "$root/err" || fail "the missing ID is not named"

# The fault matrix: each tool run of the change, spoiled each way the fake tool knows (told in
# fake-tool.env above its Security folder). The check of the old password and the proof read
# into nowhere, so only a run that fails counts there. A run that was killed is a failure of the
# tool, not a refusal: exit code 3.
cp "$id" "$root/id.before"
steps=(
    "check:pkcs12 $id !-passout"
    "unpack:pkcs12 $id -passout"
    "pack:pkcs12 -export"
    "prove:pkcs12 -noenc !$id"
)
for step in "${steps[@]}"; do
    for fault in FAIL PARTIAL GARBAGE CUT KILLED EXIT; do
        name="${step%%:*}"
        [[ $name == @(check|prove) ]] && [[ $fault == @(PARTIAL|GARBAGE|CUT) ]] && continue
        printf 'ZYLD_FAKE_%s=%s\n' "$fault" "${step#*:}" >"$root/install/fake-tool.env"
        "$host" passwd --password-stdin "$id" <<<$'old pass\nnew pass' >"$root/out" 2>"$root/err"
        code=$?
        want=1
        [ "$fault" = KILLED ] && want=3
        [ "$code" = "$want" ] || fail "$fault at $name: exit $code, wanted $want"
        cmp -s "$id" "$root/id.before" || fail "$fault at $name: the old file changed"
        cmp -s "$cert" "$root/cert.before" || fail "$fault at $name: the certificate changed"
        no_temporary_left "$fault at $name"
    done
done
rm "$root/install/fake-tool.env"
opens "old pass" || fail "the ID no longer opens with its password after the faults"

[ "$failures" = 0 ] && echo "passwd: all checks passed"
exit "$failures"
