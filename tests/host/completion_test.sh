#!/usr/bin/env bash
# The bash completion of zyldsign completes commands, each command's options, option values
# and the store's IDs.
# Usage: completion_test.sh PATH_TO_COMPLETION_SCRIPT
set -uo pipefail
completion=$(realpath "$1")
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
export HOME="$root" XDG_DATA_HOME="$root/data"
store="$XDG_DATA_HOME/ZYL Technologies/DigitalID"
mkdir -p "$store/Certs" && touch "$store/Jane.pfx" "$store/Joe.p12" "$store/Jx.txt" \
    "$store/my id.p12" "$store/$(printf 'caf\xe9.pfx')"
mkdir "$root/here" && touch "$root/here/Local.pfx" && cd "$root/here"
source /usr/share/bash-completion/bash_completion
source "$completion"

failures=0
# completes "WORDS..." EXPECTED...: completing the last word gives exactly these, in any order.
completes() {
    local line="$1"
    shift
    read -ra COMP_WORDS <<<"$line"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="$line" COMP_POINT=${#line}
    COMPREPLY=()
    _zyldsign
    local got want
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd ' ')
    want=$(printf '%s\n' "$@" | sort | paste -sd ' ')
    [ "$got" = "$want" ] || { echo "FAIL: '$line': got '$got', wanted '$want'"; failures=$((failures + 1)); }
}

completes "zyldsign ex" export export-id
completes "zyldsign --v" --version
completes "zyldsign create --re" --replace
completes "zyldsign new --k" --key-bits
completes "zyldsign list --format j" json
completes "zyldsign new --usage signature,n" signature,non-repudiation
completes "zyldsign new --usage signature," signature,encipherment signature,non-repudiation
completes "zyldsign new --usage signature,non-repudiation," signature,non-repudiation,encipherment
completes "zyldsign new --key-bits " 2048 3072 4096
completes "zyldsign delete J" Jane.pfx Joe.p12
completes "zyldsign delete m" "'my id.p12'"
completes "zyldsign delete c" "\$'caf\\351.pfx'"
completes "zyldsign delete --" --yes --help
completes "zyldsign export-id --certificate J" Jane.pfx Joe.p12
completes "zyldsign show J" Jane.pfx Joe.p12
completes "zyldsign validate L" Local.pfx
completes "zyldsign show --format " text json
completes "zyldsign list --format " table json
completes "zyldsign pa" passwd
completes "zyldsign passwd --new-password-f" --new-password-fd --new-password-file
completes "zyldsign validate --p" --password-stdin --password-file --password-fd
completes "zyldsign validate --password-stdin --p" --password-file --password-fd
[ "$failures" = 0 ] && echo "all completions right"
exit "$failures"
