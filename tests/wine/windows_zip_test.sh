#!/usr/bin/env bash
# The Windows zip as a user installs it: cpack makes it in the build tree; it holds what it
# promises (the DLL stripped, the program, the tool with OpenSSL's licence, the stamps in the
# host folder's layout, the headers, the import library, the registry file, the README); unpacked
# into Program Files of a fresh Wine prefix and registered with "reg import" in the registry view
# of its architecture, its own zyldsign.exe makes an ID in the store, finds the tool there and
# the password opens the ID.
#
# Usage: windows_zip_test.sh BUILD_DIR ARCHITECTURE OBJDUMP TEMPLATE   (a prefix of its own)
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/prefix.sh"
build="$1"
architecture="$2"
objdump="$3"
WINE="$zyld_wine"
fail() {
    echo "FAIL: $*"
    exit 1
}
(cd "$build" && cpack -G ZIP >"$build/cpack.log" 2>&1) || fail "cpack -G ZIP (see $build/cpack.log)"
zip="$(ls "$build"/zyldsign-*-windows-"$architecture".zip 2>/dev/null | head -n 1)"
[ -f "$zip" ] || fail "no zip for $architecture in $build"
name="$(basename "$zip" .zip)"

work="$(mktemp -d)"
trap 'zyld_wine_cleanup; rm -rf "$work"' EXIT
zyld_wine_prefix "$4"
unzip -q "$zip" -d "$work" || fail "$zip does not unpack"
top="$work/$name"
for file in zyldsign.dll zyldsign.exe zyldsign.reg README.txt lib/zyldsign.dll.a \
    include/zyldsign/exports.h include/zyldsign/settings_record.h include/zyldsign/version.h \
    Security/openssl.exe Security/OpenSSL-LICENSE.txt Security/us/stamp01.bmp \
    Security/jp/stamp01.bmp; do
    [ -s "$top/$file" ] || fail "$name lacks $file"
done
[ "$(find "$top" -type f | wc -l)" = 12 ] || fail "$name holds more than it should: $(cd "$top" && find . -type f)"
"$objdump" -h "$top/zyldsign.dll" | grep -q '\.debug' && fail "zyldsign.dll is not stripped"
grep -q "Apache License" "$top/Security/OpenSSL-LICENSE.txt" || fail "OpenSSL's licence is not its own"
echo "$name: every file in place"

# Installed as the README says, in the registry view of the architecture.
install="$WINEPREFIX/drive_c/Program Files/ZYL Technologies/Ostrafel7"
[ "$architecture" = x86 ] && [ -d "$WINEPREFIX/drive_c/Program Files (x86)" ] &&
    install="$WINEPREFIX/drive_c/Program Files (x86)/ZYL Technologies/Ostrafel7"
mkdir -p "$(dirname "$install")"
cp -r "$top" "$install"
view="/reg:64"
[ "$architecture" = x86 ] && view="/reg:32"
registry="$("$WINE" winepath -w "$install/zyldsign.reg" 2>/dev/null)"
if [ "$architecture" = x86 ] && [ ! -d "$WINEPREFIX/drive_c/Program Files (x86)" ]; then
    # A 32-bit Windows has one registry view, and its Program Files is the 32-bit one.
    sed -i 's/Program Files (x86)/Program Files/' "$install/zyldsign.reg"
    view=""
fi
"$WINE" reg import "$registry" $view >/dev/null 2>&1 || fail "reg import $view did not take zyldsign.reg"
program="$install/zyldsign.exe"
"$WINE" "$program" --version >"$work/version.out" 2>&1
tr -d '\r' <"$work/version.out" | grep -q 'Ostrafel7\\Security\\openssl.exe' ||
    fail "the installed zyldsign.exe does not find the installed tool: $(tr -d '\r' <"$work/version.out")"
added="$("$WINE" "$program" new --password-stdin --name Jane <<<"jane secret" 2>&1 | tr -d '\r')"
[[ "$added" == "added "* ]] || fail "zyldsign.exe new said: $added"
id="${added#added }"
id="${id% with its certificate *}"
"$WINE" "$program" validate --password-stdin "$id" <<<"jane secret" >/dev/null 2>&1 ||
    fail "the installed zyldsign.exe does not open the ID it made"
echo "$name: unpacked, registered and used: $id"
