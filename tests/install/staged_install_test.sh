#!/usr/bin/env bash
# Installs the build into a staging folder, as a package would lay it out, and uses it as a host
# developer and a user would: a C host compiled with pkg-config and one built with
# find_package(zyldsign) create and validate an ID, and the installed program lists the store.
# Usage: staged_install_test.sh BUILD_FOLDER
set -uo pipefail
build="$1"
here=$(cd "$(dirname "$0")" && pwd)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
export HOME="$root/home" XDG_DATA_HOME="$root/data" XDG_RUNTIME_DIR="$root/run"
mkdir -p "$HOME" "$XDG_DATA_HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

stage="$root/stage"
DESTDIR="$stage" cmake --install "$build" >/dev/null || { echo "FAIL: install"; exit 1; }
libdir=$(cd "$stage/usr/lib" && ls -d */pkgconfig | head -1 | xargs dirname)
for file in usr/bin/zyldsign usr/include/zyldsign/exports.h usr/include/zyldsign/settings_record.h \
    usr/include/zyldsign/version.h "usr/lib/$libdir/zyldsign/zyldsign-dialogs.so" \
    "usr/lib/$libdir/pkgconfig/zyldsign.pc" "usr/lib/$libdir/cmake/zyldsign/zyldsignConfig.cmake" \
    usr/lib/$libdir/zyldsign/Security/us/stamp01.bmp usr/lib/$libdir/zyldsign/Security/jp/stamp01.bmp \
    usr/share/man/man1/zyldsign.1 usr/share/bash-completion/completions/zyldsign \
    etc/zyldsign/registry.reg; do
    [ -e "$stage/$file" ] || fail "no $file"
done
soname=$(objdump -p "$stage/usr/lib/$libdir/libzyldsign.so" | awk '/SONAME/ {print $2}')
[[ $soname == libzyldsign.so.[0-9]* ]] || fail "soname $soname"
[ -e "$stage/usr/lib/$libdir/$soname" ] || fail "no $soname"
[ "$(readlink "$stage/usr/lib/$libdir/zyldsign/Security/openssl")" = "$(command -v openssl)" ] ||
    fail "the tool link"
host_folder=$(sed -n 's/^"ProgramPath32"="\(.*\)"\r$/\1/p' "$stage/etc/zyldsign/registry.reg")
[ "$host_folder" = "/usr/lib/$libdir/zyldsign" ] || fail "the registry names $host_folder"
man -l "$stage/usr/share/man/man1/zyldsign.1" 2>/dev/null | grep -q "zyldsign new" ||
    fail "the manual page"

# The registry stand-in of the staged installation names the staged host folder.
printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\ZYL Technologies\\Ostrafel7]\r\n"ProgramPath32"="%s"\r\n' \
    "$stage$host_folder" >"$root/registry.reg"
export ZYLDSIGN_REGISTRY="$root/registry.reg"

export PKG_CONFIG_PATH="$stage/usr/lib/$libdir/pkgconfig" PKG_CONFIG_SYSROOT_DIR="$stage"
flags=$(pkg-config --cflags --libs zyldsign) || fail "pkg-config"
cc -std=c11 -Wall -Werror -o "$root/pkg_config_host" "$here/installed_host.c" $flags ||
    fail "the pkg-config host does not compile"
cmake -S "$here/cmake_host" -B "$root/cmake_host" -DCMAKE_PREFIX_PATH="$stage/usr" \
    >"$root/cmake.log" 2>&1 && cmake --build "$root/cmake_host" >>"$root/cmake.log" 2>&1 ||
    { cat "$root/cmake.log"; fail "the find_package host does not build"; }

export LD_LIBRARY_PATH="$stage/usr/lib/$libdir"
store="$XDG_DATA_HOME/ZYL Technologies/DigitalID"
mkdir -p "$store/Certs"
"$root/pkg_config_host" "$store/Host.pfx" "$store/Certs/Host.cer" || fail "the pkg-config host"
"$root/cmake_host/installed_host" "$root/other.pfx" "$root/other.cer" || fail "the find_package host"
out=$("$stage/usr/bin/zyldsign" list) || fail "zyldsign list"
grep -q "^Installed Host  Installed Host .* Host.pfx$" <<<"$out" || fail "list: $out"
version=$("$stage/usr/bin/zyldsign" --version)
grep -q "^module .*: $stage/usr/lib/$libdir/libzyldsign.so" <<<"$version" ||
    fail "the installed program loads another module: $version"
grep -q "^tool: $stage$host_folder/Security/openssl OpenSSL" <<<"$version" ||
    fail "the installed tool link is not used: $version"

[ "$failures" = 0 ] && echo "the staged installation works"
exit "$failures"
