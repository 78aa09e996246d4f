#!/usr/bin/env bash
# Sets everything up and runs the whole test suite: the release build and the
# AddressSanitizer + UndefinedBehaviorSanitizer build, each with all of its tests, the Windows
# build with its tests under Wine, then a short run of the fuzz harnesses.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

for preset in release asan; do
    echo "== $preset build"
    bash scripts/build.sh "$preset"
    echo "== $preset tests"
    ctest --preset "$preset"
done

echo "== windows build"
bash scripts/build-openssl-exe.sh
bash scripts/build.sh windows
echo "== windows tests (Wine; the dialogs on a private X server)"
ctest --preset windows

echo "== fuzzing"
bash tests/fuzz/run_short.sh build/fuzz 20
