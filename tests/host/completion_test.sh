#!/usr/bin/env bash
# The bash completion of zyldsign completes commands, each command's options, option values
# and the store's IDs.
# Usage: completion_test.sh PATH_TO_COMPLETION_SCRIPT
set -uo pipefail
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
export HOME="$root" XDG_DATA_HOME="$root/data"
store="$XDG_DATA_HOME/ZYL Technologies/DigitalID"
mkdir -p "$store/Certs" && touch "$store/Jane.pfx" "$store/Joe.p12" "$store/Jx.txt"
source /usr/share/bash-completion/bash_completion
source "$1"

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
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | xargs)
    want=$(printf '%s\n' "$@" | sort | xargs)
    [ "$got" = "$want" ] || { echo "FAIL: '$line': got '$got', wanted '$want'"; failures=$((failures + 1)); }
}

completes "zyldsign ex" export export-id
completes "zyldsign --v" --version
completes "zyldsign create --re" --replace
completes "zyldsign new --k" --key-bits
completes "zyldsign new --key-bits " 1024 2048
completes "zyldsign list --format j" json
completes "zyldsign new --usage signature,n" signature,non-repudiation
completes "zyldsign delete J" Jane.pfx Joe.p12
completes "zyldsign validate --p" --password-stdin
[ "$failures" = 0 ] && echo "all completions right"
exit "$failures"
