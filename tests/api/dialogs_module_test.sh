#!/usr/bin/env bash
# The module links no toolkit: a host that only checks passwords never loads Qt, and ZYLDSIGN
# without the dialogs' private module, or without Qt, returns -1 and lets the host go on.
# Usage: dialogs_module_test.sh LIBZYLDSIGN ZYLDSIGN_PROGRAM
set -uo pipefail
module="$1" host="$2"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
export HOME="$root/home" XDG_DATA_HOME="$root/data" XDG_RUNTIME_DIR="$root/run"
export ZYLDSIGN_REGISTRY="$root/none.reg" QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME" "$XDG_DATA_HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if ldd "$module" | grep -i 'qt'; then fail "the module depends on Qt"; fi
[ -e "$(dirname "$module")/zyldsign/zyldsign-dialogs.so" ] || fail "no dialogs module beside it"

# The loader's own record of every library it maps.
# loaded COMMAND...: runs it, then prints the libraries it loaded; keeps its exit code.
loaded() {
    LD_DEBUG=files LD_DEBUG_OUTPUT="$root/loads" "$@"
    local status=$?
    cat "$root/loads".* 2>/dev/null
    rm -f "$root/loads".*
    return "$status"
}

id="$root/a.pfx"
printf 'pw\n' | "$host" create --password-stdin --name A "$id" >/dev/null || fail "create"
if printf 'pw\n' | loaded "$host" validate --password-stdin "$id" | grep -i 'file=.*libQt6'; then
    fail "validate loaded Qt"
fi

# The module alone in a folder: ZYLDSIGN cannot load its dialogs.
mkdir "$root/alone"
cp "$module" "$root/alone/libzyldsign.so.0"
out=$(ZYLDSIGN_LIBRARY="$root/alone/libzyldsign.so.0" loaded "$host" sign "$root/settings" 2>&1)
status=$?
[ "$status" = 1 ] || fail "sign without the dialogs: exit $status, wanted 1"
grep -q '^result -1$' <<<"$out" || fail "sign without the dialogs: $out"
if grep -i 'file=.*libQt6' <<<"$out"; then fail "sign without the dialogs loaded Qt"; fi

# The dialogs' module present but Qt missing: hidden in a mount namespace of this test's own.
widgets=$(ldd "$(dirname "$module")/zyldsign/zyldsign-dialogs.so" | awk '/libQt6Widgets/ {print $3}')
if [ "$(id -u)" = 0 ] && [ -n "$widgets" ] && unshare --mount true 2>/dev/null; then
    out=$(unshare --mount --propagation private sh -c \
        'mount --bind /dev/null "$(readlink -f "$1")" && shift && exec "$@"' \
        sh "$widgets" "$host" sign "$root/settings" 2>&1)
    status=$?
    [ "$status" = 1 ] || fail "sign without Qt: exit $status, wanted 1: $out"
    grep -q '^result -1$' <<<"$out" || fail "sign without Qt: $out"
else
    echo "note: Qt cannot be hidden here (needs root and mount namespaces); that case is left out"
fi

[ "$failures" = 0 ] && echo "all passed"
exit "$failures"
