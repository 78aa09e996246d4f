#!/usr/bin/env bash
# Configures and builds one preset (release, module, asan, windows or windows32) of zyldsign. The
# Windows presets first build their openssl.exe from Debian's source package (once per build tree).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
case "$preset" in
    windows) bash scripts/build-openssl-exe.sh build/windows-openssl x86_64 ;;
    windows32) bash scripts/build-openssl-exe.sh build/windows32-openssl i686 ;;
esac
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
