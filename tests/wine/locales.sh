# Sourced by the scripts that run Windows programs in other languages and code pages: Wine takes
# the user's language and the ANSI code page from LANG, and a fresh machine has only C.UTF-8
# compiled.
#
# zyld_compile_locales FOLDER LOCALE...   compiles each locale (ja_JP …) as UTF-8 into FOLDER,
#                                         once; run programs with LOCPATH=FOLDER.
zyld_compile_locales() {
    local folder="$1" locale status=0
    shift
    mkdir -p "$folder"
    exec 8>"$folder.lock"
    flock 8
    for locale in "$@"; do
        [ -d "$folder/$locale.UTF-8" ] && continue
        if ! localedef -i "$locale" -f UTF-8 "$folder/$locale.UTF-8" >/dev/null 2>&1; then
            echo "the locale $locale.UTF-8 could not be compiled (scripts/setup.sh installs locales)"
            status=1
            break
        fi
    done
    flock --unlock 8
    exec 8>&-
    return "$status"
}
