# Sourced by the scripts that run Windows programs under Wine, with no display, in a Wine prefix
# of their own that is removed afterwards: a copy of a template prefix that the first run makes
# (wineboot) and every later one reuses. The copy shares the template's unchanging files through
# hard links; the registry, which Wine rewrites, is copied for real. So every run starts from the
# same fresh machine, with its own registry, application data and temporary folder.
#
# zyld_wine_prefix TEMPLATE   makes the prefix and exports WINEPREFIX; zyld_wine_cleanup removes
#                             it (call it on exit). A script that defines zyld_wine_set_up has it
#                             run once in a new template, after wineboot.
# $zyld_wine, $zyld_wineserver   the programs: 64-bit Wine, or with ZYLD_WINE_BITS=32 the 32-bit
#                             Wine (wine32) in 32-bit prefixes, as a 32-bit Windows is.
if [ "${ZYLD_WINE_BITS:-64}" = 32 ]; then
    zyld_wine=/usr/lib/wine/wine
    export WINEARCH=win32
else
    zyld_wine=/usr/lib/wine/wine64
fi
zyld_wineserver=/usr/lib/wine/wineserver
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY

zyld_make_template() {
    local template="$1"
    exec 9>"$template.lock"
    flock 9
    if [ ! -f "$template/.zyld-ready" ]; then
        rm -rf "$template"
        WINEPREFIX="$template" "$zyld_wine" wineboot --init >/dev/null 2>&1
        if declare -F zyld_wine_set_up >/dev/null; then WINEPREFIX="$template" zyld_wine_set_up; fi
        WINEPREFIX="$template" "$zyld_wineserver" --wait
        touch "$template/.zyld-ready"
    fi
    flock --unlock 9
    exec 9>&-
}

zyld_wine_prefix() {
    local template registry
    template="$(realpath -m "$1")"
    [ -f "$template/.zyld-ready" ] || zyld_make_template "$template"
    mkdir -p "$template.runs"
    zyld_wine_made="$(mktemp -d "$template.runs/prefix-XXXXXX")"
    export WINEPREFIX="$zyld_wine_made"
    cp -al "$template/." "$WINEPREFIX/"
    for registry in "$template"/*.reg; do
        cp --remove-destination "$registry" "$WINEPREFIX/"
    done
}

# Removes only the prefix zyld_wine_prefix made, never one that WINEPREFIX named before.
zyld_wine_cleanup() {
    [ -n "${zyld_wine_made-}" ] || return 0
    WINEPREFIX="$zyld_wine_made" "$zyld_wineserver" --kill >/dev/null 2>&1
    rm -rf "$zyld_wine_made"
}
