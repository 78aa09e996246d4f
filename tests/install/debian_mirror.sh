#!/usr/bin/env bash
# Prints the mirror that an apt configuration takes Debian 12 (bookworm) packages from: the URI
# of the first deb entry for the suite bookworm, in the order apt reads its sources
# (sources.list, then sources.list.d by name), in both of their forms: one-line entries in
# *.list files and deb822 stanzas in *.sources files.
# Usage: debian_mirror.sh [APT_FOLDER]   (default: /etc/apt)
# Exits 1, saying where it looked, when there is no such entry.
set -euo pipefail
apt=${1:-/etc/apt}
suite=bookworm

# "deb [OPTIONS] URI SUITE COMPONENT...", comments and options dropped.
one_line_entries() {
    sed -e 's/#.*//' -e 's/\[[^]]*\]//' "$1" |
        awk -v suite="$suite" '$1 == "deb" && $3 == suite { print $2 }'
}

# Stanzas of "Field: value" lines, separated by empty lines; field names in any case, a value
# may go on in indented lines.
deb822_entries() {
    awk -v suite="$suite" '
        function flush() {
            if ((" " value["types"] " ") ~ / deb / && (" " value["suites"] " ") ~ (" " suite " ") &&
                tolower(value["enabled"]) != "no" && split(value["uris"], uris, " ") > 0)
                print uris[1]
            delete value
        }
        { gsub(/[ \t]+/, " ") }
        /^ ?#/ { next }
        /^ ?$/ { flush(); next }
        /^ / { value[field] = value[field] $0; next }
        {
            field = tolower(substr($0, 1, index($0, ":") - 1))
            value[field] = substr($0, index($0, ":") + 1)
            sub(/^ /, "", value[field])
            sub(/ $/, "", value[field])
        }
        END { flush() }' "$1"
}

mirror=$(
    for file in "$apt/sources.list" "$apt"/sources.list.d/*; do
        [ -f "$file" ] || continue
        case $file in
            *.list) one_line_entries "$file" ;;
            *.sources) deb822_entries "$file" ;;
        esac
    done | awk 'NR == 1'
)
if [ -z "$mirror" ]; then
    echo "no Debian 12 mirror: no deb entry for $suite in $apt/sources.list or in the *.list" \
        "and *.sources files of $apt/sources.list.d" >&2
    exit 1
fi
printf '%s\n' "$mirror"
