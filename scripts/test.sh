#!/usr/bin/env bash
# Sets everything up and runs the whole test suite: the source format check, the release build,
# the AddressSanitizer + UndefinedBehaviorSanitizer build and the Windows build (zyldsign.dll, run
# under Wine), each with all of its tests, the 32-bit Windows build with the tests that prove its
# exports (under 32-bit Wine), the Windows zip of each architecture made and installed, a short
# run of the fuzz harnesses, and the Debian packages: built, checked with lintian, installed, used
# and purged on a fresh Debian 12 system in a chroot.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh test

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

echo "== the Debian packages"
bash scripts/build-packages.sh build/packages
lintian --pedantic --info --fail-on error,warning build/packages/zyldsign_*.changes
echo "lintian: no error and no warning in $(ls build/packages/*.deb | wc -l) packages"

echo "== the packages on a fresh machine"
bash tests/install/fresh_machine_test.sh build/packages
