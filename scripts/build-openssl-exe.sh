#!/usr/bin/env bash
# Builds openssl.exe for the Windows build, once, from Debian's OpenSSL source package with the
# mingw-w64 cross compiler: a static program that needs only the system's own DLLs. No prebuilt
# Windows tool exists to download, and the package's source is the one Debian patches and
# supports.
#
# Usage: scripts/build-openssl-exe.sh [OUTPUT_FOLDER [ARCHITECTURE]]
#   OUTPUT_FOLDER   default build/windows-openssl
#   ARCHITECTURE    x86_64 (default; OpenSSL's mingw64 target) or i686 (its mingw target, for
#                   the 32-bit module)
# Leaves OUTPUT_FOLDER/openssl.exe and the source version it was built from in
# OUTPUT_FOLDER/openssl.version; does nothing when they are there already. The source index
# comes from deb-src entries made from the machine's own apt sources, kept in a private apt
# state inside OUTPUT_FOLDER so that the machine's apt is left as it was.
# Takes about 30 s on 15 cores and 150 s on 2.
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(realpath -m "${1:-build/windows-openssl}")"
architecture="${2:-x86_64}"
case "$architecture" in
    x86_64) target=(mingw64) ;;
    # The 32-bit assembler modules do not assemble for this target (their position-independent
    # relocations have no COFF form): the C implementations serve.
    i686) target=(mingw no-asm) ;;
    *)
        echo "build-openssl-exe: no such architecture: $architecture (x86_64 or i686)" >&2
        exit 2
        ;;
esac
jobs="${ZYLD_JOBS:-$(nproc)}"
mkdir -p "$out"

apt_state="$out/apt"
mkdir -p "$apt_state/sources" "$apt_state/lists/partial" "$apt_state/cache/archives/partial"
apt_options=(
    -o "Dir::Etc::SourceList=/dev/null"
    -o "Dir::Etc::SourceParts=$apt_state/sources"
    -o "Dir::State::Lists=$apt_state/lists"
    -o "Dir::Cache=$apt_state/cache"
    -o "APT::Sandbox::User=root"
)

# deb-src twins of every deb entry the machine uses: one-line lists and deb822 files alike.
write_source_entries() {
    local list
    : >"$apt_state/sources/machine.list"
    for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$list" ] || continue
        sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$list" >>"$apt_state/sources/machine.list"
    done
    : >"$apt_state/sources/machine.sources"
    for list in /etc/apt/sources.list.d/*.sources; do
        [ -f "$list" ] || continue
        sed 's/^Types:.*/Types: deb-src/' "$list" >>"$apt_state/sources/machine.sources"
        printf '\n' >>"$apt_state/sources/machine.sources"
    done
}

# Built once: a tool in place stays until the folder is removed.
if [ -x "$out/openssl.exe" ] && [ -s "$out/openssl.version" ] && [ -s "$out/LICENSE.txt" ]; then
    exit 0
fi

write_source_entries
apt-get "${apt_options[@]}" -q update >"$apt_state/update.log" 2>&1 ||
    echo "build-openssl-exe: apt-get update reported problems (see $apt_state/update.log)" >&2
# The newest source version whose files the archive still serves (a mirror may lag behind its
# index): the first that downloads whole is built.
versions="$(apt-cache "${apt_options[@]}" showsrc openssl | sed -n 's/^Version: //p' | sort -rV)"
if [ -z "$versions" ]; then
    echo "build-openssl-exe: no OpenSSL source package is known to apt" >&2
    exit 1
fi
started=$SECONDS
source_root="$out/source"
version=""
for candidate in $versions; do
    rm -rf "$source_root"
    mkdir -p "$source_root"
    if (cd "$source_root" && apt-get "${apt_options[@]}" -q source "openssl=$candidate" \
        >>"$out/source.log" 2>&1); then
        version="$candidate"
        break
    fi
done
if [ -z "$version" ]; then
    echo "build-openssl-exe: no OpenSSL source package could be fetched (see $out/source.log)" >&2
    exit 1
fi
echo "build-openssl-exe: building the $architecture openssl.exe from Debian's openssl $version"
source_dir="$(find "$source_root" -mindepth 1 -maxdepth 1 -type d -name 'openssl-*' | head -n 1)"

# no-module builds the legacy provider into the program, so that PKCS#12 files with old
# ciphers open without a provider DLL beside it. The configuration folder is one that only
# administrators can write: the default, /usr/local/ssl, would be \usr\local\ssl on the current
# drive, a folder any user may create and fill with a configuration of their own.
(
    cd "$source_dir"
    ./Configure "${target[@]}" no-shared no-module no-tests \
        --prefix="C:/Program Files/OpenSSL" --openssldir="C:/Program Files/Common Files/SSL" \
        --cross-compile-prefix="$architecture-w64-mingw32-" --release
    make -j"$jobs" build_programs
) >"$out/build.log" 2>&1 || {
    tail -n 30 "$out/build.log" >&2
    exit 1
}
"$architecture-w64-mingw32-strip" -o "$out/openssl.exe" "$source_dir/apps/openssl.exe"
# OpenSSL's licence goes with the program wherever it is shipped.
cp "$source_dir/LICENSE.txt" "$out/LICENSE.txt"
printf '%s\n' "$version" >"$out/openssl.version"
rm -rf "$source_root"
echo "build-openssl-exe: done in $((SECONDS - started)) s"
