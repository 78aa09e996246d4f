#!/usr/bin/env bash
# debian_mirror.sh on apt configurations as Debian 12 machines have them: written by the
# installer or debootstrap (one-line sources.list), by a cloud image (deb822 debian.sources), or
# both, with comments, options, disabled stanzas and only other suites.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failures=0

# case NAME EXPECTED FILE CONTENT [FILE CONTENT ...]: EXPECTED is the mirror, or "none".
case_of() {
    local name=$1 expected=$2 apt="$root/$1" got status
    shift 2
    mkdir -p "$apt/sources.list.d"
    while [ $# -gt 0 ]; do
        printf '%b' "$2" >"$apt/$1"
        shift 2
    done
    got=$(bash "$here/debian_mirror.sh" "$apt" 2>"$apt.err")
    status=$?
    if [ "$expected" = none ]; then
        if [ "$status" != 1 ] || [ -n "$got" ] || ! grep -q "no Debian 12 mirror" "$apt.err"; then
            echo "FAIL: $name: exit $status, printed '$got', said '$(cat "$apt.err")'"
            failures=$((failures + 1))
        fi
    elif [ "$status" != 0 ] || [ "$got" != "$expected" ]; then
        echo "FAIL: $name: exit $status, printed '$got' instead of '$expected'"
        failures=$((failures + 1))
    fi
}

case_of debootstrap http://mirror.example/debian \
    sources.list "deb http://mirror.example/debian bookworm main\n"
case_of installer http://ftp.example/debian \
    sources.list "#deb cdrom:[Debian GNU/Linux 12]/ bookworm main\n\n# deb http://old.example/debian bookworm main\ndeb-src http://src.example/debian bookworm main\ndeb http://security.example/debian-security bookworm-security main\ndeb [arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://ftp.example/debian bookworm main contrib\n"
case_of deb822 http://deb.example/debian \
    sources.list.d/debian.sources "Types: deb\n# http://snapshot.example/archive\nURIs: http://deb.example/debian\nSuites: bookworm bookworm-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n\nTypes: deb\nURIs: http://deb.example/debian-security\nSuites: bookworm-security\nComponents: main\n"
case_of deb822-other-spelling http://second.example/debian \
    sources.list.d/a.sources "types: deb-src deb\nuris:\n\thttp://second.example/debian\n\thttp://third.example/debian\nsuites:\tbookworm\ncomponents: main\n"
case_of disabled-stanza-then-list http://list.example/debian \
    sources.list.d/a.sources "Enabled: no\nTypes: deb\nURIs: http://off.example/debian\nSuites: bookworm\nComponents: main\n" \
    sources.list.d/b.list "deb http://list.example/debian bookworm main\n"
case_of sources-list-first http://first.example/debian \
    sources.list "deb http://first.example/debian bookworm main\n" \
    sources.list.d/debian.sources "Types: deb\nURIs: http://later.example/debian\nSuites: bookworm\nComponents: main\n"
case_of other-suites-only none \
    sources.list "deb http://x.example/debian trixie main\ndeb http://x.example/debian-security bookworm-security main\n" \
    sources.list.d/debian.sources "Types: deb-src\nURIs: http://x.example/debian\nSuites: bookworm\nComponents: main\n"
case_of no-sources none

[ "$failures" = 0 ] && echo "the mirror is found in both forms of apt's sources"
exit "$failures"
