#!/usr/bin/env bash
# Installs from Debian's archive what zyldsign needs for one purpose, only what is missing:
#   setup.sh main   building the module, its dialogs and the host program, and running them
#   setup.sh test   that, and everything the whole test suite needs
# Run as root (or with sudo) on Debian 12. A package of another architecture is written
# NAME:ARCH; its architecture is added to dpkg before the package lists are read.
set -euo pipefail

# Building and running the module: compiler and build tools, the tool the module runs, Qt for
# the dialogs and Qt's own translations, and fonts for all four languages (DejaVu for the Latin
# and Cyrillic texts, IPAex Gothic for the Japanese).
main_packages=(
    g++ cmake ninja-build pkg-config
    openssl
    qt6-base-dev libxkbcommon-dev qt6-translations-l10n
    fonts-dejavu-core fonts-ipaexfont-gothic
)

# What the test suite needs beyond that, one concern a line.
test_packages=(
    clang-format                             # the source format check
    ca-certificates                          # the system's authorities, certificates made elsewhere
    libgtest-dev libgmock-dev                # the unit tests
    libbenchmark-dev                         # the benchmarks
    clang libclang-rt-14-dev                 # the fuzz harnesses (libFuzzer)
    xvfb xdotool imagemagick locales         # real windows under a private X server, other locales
    man-db bash-completion                   # the installed manual page and shell completion
    build-essential debhelper lintian        # the Debian packages and their check
    debootstrap                              # the packages on a fresh Debian 12 system
    # the Windows build (mingw-w64), and its openssl.exe built from Debian's source package
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 make perl
    # the 32-bit Windows build: i686 mingw-w64, and 32-bit Wine from the i386 architecture
    g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix binutils-mingw-w64-i686 wine32:i386
    wine64                                   # the Windows builds' tests
    fonts-wine fonts-vlgothic                # Wine's Tahoma; VL PGothic for the glyphs it lacks
)

case "${1:-}" in
    main) packages=("${main_packages[@]}") ;;
    test) packages=("${main_packages[@]}" "${test_packages[@]}") ;;
    *)
        echo "usage: setup.sh main|test" >&2
        exit 2
        ;;
esac

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing+=("$package")
done
[ "${#missing[@]}" -gt 0 ] || exit 0

native=$(dpkg --print-architecture)
for package in "${missing[@]}"; do
    architecture=${package#*:}
    [ "$architecture" != "$package" ] && [ "$architecture" != "$native" ] || continue
    dpkg --print-foreign-architectures | grep -qx "$architecture" ||
        dpkg --add-architecture "$architecture"
done

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
