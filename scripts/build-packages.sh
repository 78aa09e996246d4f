#!/usr/bin/env bash
# Builds zyldsign's Debian packages with Debian's own tooling (dpkg-buildpackage, debhelper;
# `bash scripts/setup.sh test` installs them): libzyldsign0, libzyldsign-dev and zyldsign, each
# with its -dbgsym package of debug symbols, and the .changes file that lists them.
#
# Usage: scripts/build-packages.sh [OUTPUT_FOLDER]   (default: build/packages)
# The source tree's files (those git tracks or would track) are copied to OUTPUT_FOLDER/zyldsign-
# VERSION and built there, so that the tree itself stays clean; the packages land in
# OUTPUT_FOLDER. Jobs: CMAKE_BUILD_PARALLEL_LEVEL, else every core.
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(realpath -m "${1:-build/packages}")"
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

# The changelog's version is the packages' version; it must be the project's own.
version=$(dpkg-parsechangelog -S Version)
project_version=$(sed -n 's/^project(zyldsign VERSION \([^ ]*\).*/\1/p' CMakeLists.txt)
if [ "$version" != "$project_version" ]; then
    echo "build-packages: debian/changelog says $version, CMakeLists.txt $project_version" >&2
    exit 1
fi

source="$out/zyldsign-$version"
rm -rf "$out"
mkdir -p "$source"
git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
    tar --null --files-from=- -cf - | tar -xf - -C "$source"

started=$SECONDS
(cd "$source" && DEB_BUILD_OPTIONS="parallel=$jobs" dpkg-buildpackage --build=binary --no-sign) \
    >"$out/build.log" 2>&1 || {
    tail -n 40 "$out/build.log" >&2
    echo "build-packages: dpkg-buildpackage failed (see $out/build.log)" >&2
    exit 1
}
rm -rf "$source"
echo "build-packages: built in $((SECONDS - started)) s:"
(cd "$out" && ls -1 ./*.deb ./*.changes)
