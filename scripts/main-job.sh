#!/usr/bin/env bash
# Sets up what building and running zyldsign needs, builds it, installs it as its package would
# (staged) and runs its main job with the installed zyldsign host program: adds a digital ID with
# its certificate copy to the user's store, checks its password, shows its certificate, shows
# the signature dialog (where there is a display) and lists the store.
# The password is asked for at the terminal, first, so that a run without one stops before
# anything is installed and the rest goes on unattended; it is never built in.
set -euo pipefail
cd "$(dirname "$0")/.."
name="${ZYLDSIGN_NAME:-$(id -un)}"
if [ ! -t 0 ]; then
    echo "main job: a terminal is needed to ask for the new digital ID's password" >&2
    exit 2
fi
read -rsp "Password for the new digital ID of \"$name\": " password; echo
read -rsp "The same password again: " again; echo
if [ -z "$password" ] || [ "$password" != "$again" ]; then
    echo "main job: the passwords are empty or do not match" >&2
    exit 2
fi

bash scripts/setup.sh main
bash scripts/build.sh module

# The module installed as a package installs it, staged under build/host-install: the program,
# the module and its dialogs, and the host installation (the default stamps and the tool's link
# in its Security folder), registered where the module looks for the host.
stage="$PWD/build/host-install"
rm -rf "$stage"
DESTDIR="$stage" cmake --install build/module >/dev/null
host_folder="$stage$(sed -n 's/^"ProgramPath32"="\(.*\)"\r*$/\1/p' "$stage/etc/zyldsign/registry.reg")"
registered_path=$(printf '%s' "$host_folder" | sed 's/[\\"]/\\&/g')
printf 'Windows Registry Editor Version 5.00\r\n\r\n%s\r\n"ProgramPath32"="%s"\r\n' \
    '[HKEY_LOCAL_MACHINE\Software\ZYL Technologies\Ostrafel7]' "$registered_path" \
    >"$stage/registry.reg"
export ZYLDSIGN_REGISTRY="${ZYLDSIGN_REGISTRY:-$stage/registry.reg}"
host="$stage/usr/bin/zyldsign"

# new takes the store's next free file name, NAME, NAME01 ... NAME99, and makes the ID's
# certificate copy in Certs: "added ID_FILE with its certificate CERT_FILE".
added=$(printf '%s\n' "$password" | "$host" new --password-stdin --name "$name" --key-bits 2048)
echo "$added"
id_file=${added#added }
id_file=${id_file% with its certificate *}
printf '%s\n' "$password" | "$host" validate --password-stdin "$id_file"
# The certificate once more, through standard output, as a host would hand it on.
printf '%s\n' "$password" | "$host" export --password-stdin "$id_file" - |
    openssl x509 -inform DER -noout -subject -enddate

# The signature dialog in sign mode over a settings file of the main job's own.
settings="${XDG_CONFIG_HOME:-$HOME/.config}/zyldsign/main-job.settings"
mkdir -p "$(dirname "$settings")"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    "$host" sign --mode 1 --title "zyldsign main job" "$settings" ||
        echo "main job: the signature dialog was closed without OK"
else
    echo "main job: no display here, so the signature dialog cannot be shown; going on without it"
fi

"$host" list
