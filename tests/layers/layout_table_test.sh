#!/usr/bin/env bash
# The README's layout table is the one map of the source tree: every folder that holds a file is
# named in it, but for the posix/ and win32/ halves of a folder it names, and every folder it
# names exists. A row names a folder by its whole path, `ui/kit/`; `tests/fuzz/corpus/*/` names
# each folder inside tests/fuzz/corpus.
# Usage: layout_table_test.sh SOURCE_ROOT
set -uo pipefail
cd "$1" || exit 1
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    files=$(git ls-files)
else
    files=$(find . -path ./build -prune -o -path ./.git -prune -o -type f -printf '%P\n')
fi
folders=$(printf '%s\n' "$files" | sed -n 's|/[^/]*$||p' | sort -u)
named=$(sed -n '/^## Layout$/,/^## /p' README.md | grep '^| ' | grep -o '`[^` ]*/`' |
    tr -d '`' | sed 's|/$||' | sort -u)

is_named() { grep -qxF -- "$1" <<<"$named"; }

failures=0
while read -r folder; do
    parent=$(dirname "$folder")
    is_named "$folder" && continue
    is_named "$parent/*" && continue
    case "$(basename "$folder")" in
        posix | win32) is_named "$parent" && continue ;;
    esac
    echo "FAIL: the layout table does not name $folder/"
    failures=$((failures + 1))
done <<<"$folders"
while read -r folder; do
    [ -d "${folder%/\*}" ] && continue
    echo "FAIL: the layout table names $folder/, which does not exist"
    failures=$((failures + 1))
done <<<"$named"
exit $((failures > 0))
