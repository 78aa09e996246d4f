#!/usr/bin/env bash
# The man page and the bash completion agree with the option table of every command, as the
# program's own help tells it: each option of a command is in its section of the man page and
# among what completion offers after it, and neither knows an option or command the program
# lacks.
# Usage: documents_test.sh PATH_TO_ZYLDSIGN PATH_TO_MAN_PAGE PATH_TO_COMPLETION
set -uo pipefail
host="$1"
page="$2"
completion=$(realpath "$3")
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
export HOME="$root" XDG_DATA_HOME="$root/data"
source /usr/share/bash-completion/bash_completion
source "$completion"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The options completion offers after "zyldsign COMMAND --".
completed() {
    COMP_WORDS=(zyldsign "$1" --)
    COMP_CWORD=2 COMP_LINE="zyldsign $1 --" COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _zyldsign
    printf '%s\n' "${COMPREPLY[@]}" | sort
}
# The man page's section of a command, with the subject options when it names them.
section() {
    local text
    text=$(awk -v name="$1" '{title = $0; gsub(/\\-/, "-", title)}
        title == ".SS " name {on = 1; next} /^\.S[SH] / {on = 0} on' "$page")
    if grep -q "subject options" <<<"$text"; then
        text+=$(awk '$0 == ".SS Subject options" {on = 1; next} /^\.S[SH] / {on = 0} on' "$page")
    fi
    printf '%s\n' "$text"
}

commands=$("$host" --help | sed -n '/^Commands:/,/^Run/p' | sed -n 's/^  \([a-z-]*\) .*/\1/p')
[ "$(wc -w <<<"$commands")" -ge 11 ] || fail "the help lists too few commands: $commands"
COMP_WORDS=(zyldsign "") COMP_CWORD=1 COMP_LINE="zyldsign " COMP_POINT=9 COMPREPLY=()
_zyldsign
[ "$(printf '%s\n' "${COMPREPLY[@]}" | grep -v '^--' | sort)" = "$(sort <<<"$commands")" ] ||
    fail "completion offers the commands ${COMPREPLY[*]}"
for command in $commands; do
    options=$("$host" "$command" --help | sed -n 's/^  \(--[a-z-]*\).*/\1/p' | sort)
    [ -n "$options" ] || fail "$command: its help names no option"
    [ "$(completed "$command")" = "$options" ] ||
        fail "$command: completion offers $(completed "$command" | xargs), the help $(xargs <<<"$options")"
    text=$(section "$command")
    [ -n "$text" ] || { fail "$command: no section in the man page"; continue; }
    for option in $options; do
        [ "$option" = --help ] && continue
        grep -qF -- "${option//-/\\-}" <<<"$text" || fail "$command: the man page lacks $option"
    done
    grep -qF "zyldsign ${command//-/\\-}" <<<"$text" || fail "$command: the man page's synopsis lacks it"
done
# The man page is well formed.
if command -v groff >/dev/null; then
    warnings=$(groff -man -ww -z "$page" 2>&1)
    [ -z "$warnings" ] || fail "the man page: $warnings"
fi

[ "$failures" = 0 ] && echo "man page and completion agree with the program"
exit "$failures"
