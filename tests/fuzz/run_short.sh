#!/usr/bin/env bash
# Builds the fuzz harnesses of the certificate-text, bitmap and registry-file reading with clang
# (libFuzzer, ASan, UBSan)
# into BUILD_DIR and runs each for a short time. Exits non-zero when a harness cannot be built
# or finds an input that crashes it; the input is then left in BUILD_DIR as crash-*.
# Usage: tests/fuzz/run_short.sh BUILD_DIR [SECONDS_EACH]   (default 20 seconds each)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build="${1:?usage: run_short.sh BUILD_DIR [SECONDS_EACH]}"
seconds="${2:-20}"
cxx="${FUZZ_CXX:-clang++}"
mkdir -p "$build"
build=$(cd "$build" && pwd)

harnesses=(decode_name_value details_text bitmap_header registry_export)
# The readers and what they link: the drawing asks the dialog backend first, and the backend's
# defaults open files through the platform.
sources=("$root/store/name_value.cpp" "$root/store/details_text.cpp" "$root/platform/text.cpp"
         "$root/platform/posix/native_text.cpp" "$root/ui/kit/bitmap_header.cpp"
         "$root/ui/kit/bitmap.cpp" "$root/ui/kit/backend.cpp" "$root/ui/sign/bitmap_file.cpp"
         "$root/platform/paths.cpp" "$root/platform/posix/environment.cpp"
         "$root/platform/posix/shell_open.cpp" "$root/platform/posix/registry_export.cpp")
flags=(-std=c++20 -O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined
       -fno-sanitize-recover=undefined -I "$root" -I "$root/platform/posix")

for harness in "${harnesses[@]}"; do
    echo "== building ${harness}_fuzz"
    "$cxx" "${flags[@]}" "$here/${harness}_fuzz.cpp" "${sources[@]}" -o "$build/${harness}_fuzz"
done

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
for harness in "${harnesses[@]}"; do
    echo "== running ${harness}_fuzz for ${seconds} s"
    # New inputs go to the build folder's corpus; the seeds in the source tree stay as they are.
    corpus="$build/${harness}_corpus"
    mkdir -p "$corpus"
    "$build/${harness}_fuzz" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
        -print_final_stats=1 -artifact_prefix="$build/${harness}-" \
        "$corpus" "$here/corpus/$harness"
done
echo "== fuzzing found nothing"
