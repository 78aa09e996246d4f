#!/usr/bin/env bash
# Fails when a tracked C or C++ source file drifts from the project's .clang-format, naming the
# files and the lines.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t sources < <(git ls-files '*.c' '*.cpp' '*.h')
if ! clang-format --dry-run --Werror "${sources[@]}" 2>"${TMPDIR:-/tmp}/format-drift.$$"; then
    grep -E '^[^ ]+:[0-9]+:[0-9]+: (error|warning)' "${TMPDIR:-/tmp}/format-drift.$$" | head -40
    rm -f "${TMPDIR:-/tmp}/format-drift.$$"
    echo "format: these files differ from .clang-format; run clang-format -i on them" >&2
    exit 1
fi
rm -f "${TMPDIR:-/tmp}/format-drift.$$"
echo "format: all ${#sources[@]} sources follow .clang-format"
