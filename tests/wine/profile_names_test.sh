#!/usr/bin/env bash
# A user whose profile folder's name the ANSI code page may lack: in a Wine prefix whose user is
# USER (the profile C:\users\USER, with the temporary folder and the application data in it),
# on code pages 1252, 932 and 1251 in turn (Wine takes the code page from LANG), runs the
# profile-name tests (every export, the store's list, a tool without UTF-8 mode, the refusal
# where no short name helps) and zyldsign.exe as a user would: new, validate and export.
#
# Usage: profile_names_test.sh USER TEMPLATE LOCALE_FOLDER TEST_PROGRAM ZYLDSIGN_EXE OPENSSL_EXE
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/prefix.sh"
source "$(dirname "${BASH_SOURCE[0]}")/locales.sh"
export USER="$1" LOGNAME="$1"
template="$2"
locales="$3"
tests="$4"
host="$5"
tool="$6"
trap zyld_wine_cleanup EXIT
fail() {
    echo "FAIL ($USER, $language): $*"
    exit 1
}
zyld_compile_locales "$locales" en_US ja_JP ru_RU || exit 1

# The host program's own run: the store in the profile's application data, the tool in a host
# installation that the registry names.
host_commands() {
    local work install
    work="$WINEPREFIX/drive_c/zyldtest"
    install="$work/install"
    mkdir -p "$install/Security"
    cp "$tool" "$install/Security/openssl.exe"
    "$zyld_wine" reg add 'HKLM\Software\ZYL Technologies\Ostrafel7' /v ProgramPath32 /t REG_SZ \
        /d 'C:\zyldtest\install' /f >/dev/null 2>&1 || fail "the installation was not registered"
    local added id
    added="$("$zyld_wine" "$host" new --password-stdin --name Jane <<<"Kennwort 7" 2>&1 | tr -d '\r')"
    [[ "$added" == "added C:\\users\\$USER\\"* ]] || fail "zyldsign.exe new said: $added"
    id="${added#added }"
    id="${id% with its certificate *}"
    "$zyld_wine" "$host" validate --password-stdin "$id" <<<"Kennwort 7" >/dev/null 2>&1 ||
        fail "zyldsign.exe validate refused the right password"
    "$zyld_wine" "$host" validate --password-stdin "$id" <<<"wrong" >/dev/null 2>&1 &&
        fail "zyldsign.exe validate took a wrong password"
    "$zyld_wine" "$host" export --password-stdin "$id" 'C:\zyldtest\Jane.cer' <<<"Kennwort 7" \
        >/dev/null 2>&1 || fail "zyldsign.exe export"
    [ -s "$work/Jane.cer" ] || fail "zyldsign.exe export wrote no certificate"
}

status=0
for language in en_US ja_JP ru_RU; do
    zyld_wine_prefix "$template"
    export LOCPATH="$locales" LANG="$language.UTF-8"
    [ -d "$WINEPREFIX/drive_c/users/$USER" ] || fail "the prefix has no profile of $USER"
    if ! "$zyld_wine" "$tests" --gtest_brief=1; then
        echo "FAIL ($USER, $language): the profile-name tests"
        status=1
    fi
    host_commands
    echo "$USER on $language: every export, the store's list and zyldsign.exe work"
    zyld_wine_cleanup
    zyld_wine_made=""
done
exit "$status"
