#!/usr/bin/env bash
# Sets everything up and runs the whole test suite: the release build, the
# AddressSanitizer + UndefinedBehaviorSanitizer build and the Windows build (zyldsign.dll, run
# under Wine), each with all of its tests, then a short run of the fuzz harnesses.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

for preset in release asan windows; do
    echo "== $preset build"
    bash scripts/build.sh "$preset"
    echo "== $preset tests"
    ctest --preset "$preset"
done

echo "== fuzzing"
bash tests/fuzz/run_short.sh build/fuzz 20
