#!/usr/bin/env bash
# Runs one Windows program under Wine, with no display, in a Wine prefix of its own that is
# removed afterwards: a copy of a template prefix that the first run makes (wineboot) and every
# later one reuses. The copy shares the template's unchanging files through hard links; the
# registry, which Wine rewrites, is copied for real. So every test starts from the same fresh
# machine, with its own registry, application data and temporary folder.
#
# Usage: run.sh TEMPLATE PROGRAM [ARGUMENTS...]   (the exit code is the program's)
set -uo pipefail
template="$(realpath -m "$1")"
shift
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY

make_template() {
    exec 9>"$template.lock"
    flock 9
    if [ ! -f "$template/.zyld-ready" ]; then
        rm -rf "$template"
        WINEPREFIX="$template" "$wine" wineboot --init >/dev/null 2>&1
        WINEPREFIX="$template" "$wineserver" --wait
        touch "$template/.zyld-ready"
    fi
    flock --unlock 9
    exec 9>&-
}

[ -f "$template/.zyld-ready" ] || make_template

runs="$template.runs"
mkdir -p "$runs"
prefix="$(mktemp -d "$runs/prefix-XXXXXX")"
cleanup() {
    WINEPREFIX="$prefix" "$wineserver" --kill >/dev/null 2>&1
    rm -rf "$prefix"
}
trap cleanup EXIT
cp -al "$template/." "$prefix/"
for registry in "$template"/*.reg; do
    cp --remove-destination "$registry" "$prefix/"
done

WINEPREFIX="$prefix" "$wine" "$@"
