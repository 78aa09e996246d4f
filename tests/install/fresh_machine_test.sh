#!/usr/bin/env bash
# The Debian packages on a fresh Debian 12 machine, as a user meets them: a minimal Debian 12
# system is made in a chroot from this machine's own mirror, the packages are installed there
# with apt without their recommendations (apt brings what they declare they need), a small C
# host is compiled with pkg-config against them, creates and validates an ID, and the installed
# program lists the store and loads the dialogs. Then the packages are purged, and with them
# what apt brought for them: the system must be as it was before, the user's ID kept.
# Run as root. Usage: fresh_machine_test.sh PACKAGES_FOLDER   (made by scripts/build-packages.sh)
set -euo pipefail
packages=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
# Beside the packages: a temporary folder may be a file system without device files.
work="$(dirname "$packages")/fresh-machine"
machine="$work/debian12"

cleanup() {
    if mountpoint -q "$machine/proc"; then umount "$machine/proc"; fi
    rm -rf --one-file-system "$work"
}
trap cleanup EXIT
cleanup
mkdir -p "$work"

debs=("$packages"/*.deb)
[ -e "${debs[0]}" ] || { echo "FAIL: no packages in $packages"; exit 1; }
for deb in "${debs[@]}"; do
    echo "fresh machine: $(basename "$deb") depends on: $(dpkg-deb -f "$deb" Depends)"
done

mirror=$(bash "$here/debian_mirror.sh") ||
    { echo "FAIL: a fresh Debian 12 system is made from this machine's mirror"; exit 1; }
echo "fresh machine: making a minimal Debian 12 system from $mirror"
start=$(date +%s)
debootstrap --variant=minbase bookworm "$machine" "$mirror" >"$work/debootstrap.log" 2>&1 ||
    { tail -20 "$work/debootstrap.log"; exit 1; }
mount -t proc proc "$machine/proc"
mkdir "$machine/tmp/packages"
cp "${debs[@]}" "$machine/tmp/packages/"
cp "$here/installed_host.c" "$machine/tmp/"

cat >"$machine/tmp/as_a_user.sh" <<'SCRIPT'
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
fail() { echo "FAIL: $*"; exit 1; }
quietly() { "$@" >/tmp/apt.log 2>&1 || { tail -20 /tmp/apt.log; fail "$*"; }; }

# Everything but the state apt, dpkg and the logs keep, and the user's home.
system_files() {
    find / -xdev \( -path /proc -o -path /tmp -o -path /home -o -path /var/log -o -path /var/cache \
        -o -path /var/lib/apt -o -path /var/lib/dpkg \) -prune -o -printf '%p %y %l\n' | sort
}

quietly apt-get install -y -q --no-install-recommends gcc libc6-dev pkg-config
system_files >/tmp/before.txt
quietly apt-get install -y -q --no-install-recommends /tmp/packages/*.deb

if ldd /usr/lib/*/libzyldsign.so.0 | grep -i qt; then fail "the module links Qt"; fi
ldconfig -p | grep -q "libzyldsign.so.0 " || fail "libzyldsign.so.0 is not in the linker's cache"
cc -std=c11 -o /tmp/host /tmp/installed_host.c $(pkg-config --cflags --libs zyldsign)
export HOME=/home/user
mkdir -p "$HOME"
store="$HOME/.local/share/ZYL Technologies/DigitalID"
mkdir -p "$store/Certs"
/tmp/host "$store/Fresh.pfx" "$store/Certs/Fresh.cer"
zyldsign --version
zyldsign list | tee /tmp/list.txt
grep -q "^Installed Host  Installed Host .* Fresh.pfx$" /tmp/list.txt || fail "list"
printf 'installed pass\n' | zyldsign validate --password-stdin "$store/Fresh.pfx"
zcat /usr/share/man/man1/zyldsign.1.gz | grep -q "zyldsign new" || fail "the manual page"
test -s /usr/share/bash-completion/completions/zyldsign || fail "the completion"
for stamp in /usr/lib/*/zyldsign/Security/{us,jp}/stamp01.bmp; do
    test -s "$stamp" || fail "no stamp $stamp"
done
# Installed without recommendations, the Japanese dialogs still have a font for their text.
[ -n "$(fc-list :lang=ja family)" ] || fail "no Japanese font came with the packages"
# ZYLDSIGN loads its dialogs and Qt from what the packages brought; with no display it then
# returns -1.
if LD_DEBUG=files zyldsign sign /tmp/settings 2>/tmp/loads >/tmp/sign.txt; then exit 1; fi
grep -qx "result -1" /tmp/sign.txt || fail "sign without a display: $(cat /tmp/sign.txt)"
grep -q "file=.*zyldsign-dialogs.so" /tmp/loads || fail "the dialogs were not loaded"
grep -q "file=.*libQt6Widgets.so" /tmp/loads || fail "Qt was not loaded"

ours=$(for deb in /tmp/packages/*.deb; do dpkg-deb -f "$deb" Package; done)
quietly apt-get purge -y -q $ours
quietly apt-get autoremove --purge -y -q
left=$(dpkg-query -W -f='${Package} ${db:Status-Abbrev}\n' $ours 2>/dev/null || true)
[ -z "$left" ] || fail "dpkg still knows: $left"
if ldconfig -p | grep zyldsign; then fail "the linker's cache still names the module"; fi
system_files >/tmp/after.txt
diff /tmp/before.txt /tmp/after.txt || fail "the purge left the system changed (above: < gone, > new)"
test -s "$store/Fresh.pfx" && test -s "$store/Certs/Fresh.cer" || fail "the user's ID went with the packages"
echo "installed, used, purged: nothing left behind, the user's ID kept"
SCRIPT
chroot "$machine" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin bash /tmp/as_a_user.sh
echo "fresh machine: the packages work ($(($(date +%s) - start)) s for the machine and the test)"
