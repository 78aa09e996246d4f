#!/usr/bin/env bash
# Configures and builds one preset (release, module, asan or windows) of zyldsign. The windows
# preset first builds its openssl.exe from Debian's source package (once per build tree).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
if [ "$preset" = windows ]; then
    bash scripts/build-openssl-exe.sh build/windows-openssl
fi
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
