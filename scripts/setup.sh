#!/usr/bin/env bash
# Installs what building, testing and running zyldsign needs, from Debian's archive.
# Run as root (or with sudo) on Debian 12. Installs only what is missing.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config
    openssl
    # The system's authorities: certificates made elsewhere, for the certificate-details tests.
    ca-certificates
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev
    qt6-base-dev libxkbcommon-dev fonts-ipaexfont-gothic fonts-dejavu-core
    xvfb xdotool imagemagick locales
    qt6-translations-l10n
    clang-format dpkg-dev debootstrap bash-completion
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    wine64 make perl
    # The 32-bit module: i686 mingw-w64, and 32-bit Wine from the i386 architecture.
    g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix binutils-mingw-w64-i686 wine32:i386
    # Wine's own Tahoma, and VL PGothic for the Japanese and Cyrillic glyphs it lacks.
    fonts-wine fonts-vlgothic
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing+=("$package")
done

if [ "${#missing[@]}" -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
