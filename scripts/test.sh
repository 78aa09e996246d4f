#!/usr/bin/env bash
# Sets everything up and runs the whole test suite: the source format check, the release build,
# the AddressSanitizer + UndefinedBehaviorSanitizer build and the Windows build (zyldsign.dll, run
# under Wine), each with all of its tests, the 32-bit Windows build with the tests that prove its
# exports (under 32-bit Wine), the Windows zip of each architecture made and installed, a short
# run of the fuzz harnesses, and the Debian package installed and used on a fresh Debian 12
# system in a chroot.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

echo "== format"
bash scripts/check-format.sh

for preset in release asan windows windows32; do
    echo "== $preset build"
    bash scripts/build.sh "$preset"
    echo "== $preset tests"
    ctest --preset "$preset"
done

echo "== fuzzing"
bash tests/fuzz/run_short.sh build/fuzz 20

echo "== the package on a fresh machine"
bash tests/install/fresh_machine_test.sh build/release
