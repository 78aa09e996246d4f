#!/usr/bin/env bash
# The Debian package on a fresh Debian 12 machine, as a user meets it: a minimal Debian 12
# system is made in a chroot, the package is installed there with apt (which brings what it
# declares it needs), a small C host is compiled with pkg-config against it, creates and
# validates an ID, and the installed program lists the store. Run as root.
# Usage: fresh_machine_test.sh BUILD_FOLDER
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work="$build/fresh-machine"
machine="$work/debian12"

cleanup() {
    mountpoint -q "$machine/proc" && umount "$machine/proc"
    rm -rf "$work"
}
trap cleanup EXIT
cleanup
mkdir -p "$work"

echo "fresh machine: making the Debian package"
(cd "$build" && cpack -G DEB -B "$work/package" >"$work/cpack.log") ||
    { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/package/zyldsign_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
echo "fresh machine: $(basename "$deb") depends on: $depends"
for needed in openssl libc6 libstdc++6 libqt6widgets6; do
    grep -q "\b$needed\b" <<<"$depends" || { echo "FAIL: the package does not depend on $needed"; exit 1; }
done

# The mirror this machine's own packages come from.
mirror=$(sed -n 's/^URIs: *\([^ ]*\).*/\1/p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -1)
mirror=${mirror:-http://deb.debian.org/debian}
echo "fresh machine: making a minimal Debian 12 system from $mirror"
start=$(date +%s)
debootstrap --variant=minbase bookworm "$machine" "$mirror" >"$work/debootstrap.log" 2>&1 ||
    { tail -20 "$work/debootstrap.log"; exit 1; }
mount -t proc proc "$machine/proc"
cp "$deb" "$machine/tmp/zyldsign.deb"
cp "$here/installed_host.c" "$machine/tmp/"

cat >"$machine/tmp/as_a_user.sh" <<'SCRIPT'
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
apt-get install -y -q --no-install-recommends /tmp/zyldsign.deb gcc libc6-dev pkg-config >/tmp/apt.log ||
    { tail -20 /tmp/apt.log; exit 1; }
if ldd /usr/lib/*/libzyldsign.so.0 | grep -i qt; then echo "FAIL: the module links Qt"; exit 1; fi
cc -std=c11 -o /tmp/host /tmp/installed_host.c $(pkg-config --cflags --libs zyldsign)
export HOME=/home/user
mkdir -p "$HOME"
store="$HOME/.local/share/ZYL Technologies/DigitalID"
mkdir -p "$store/Certs"
/tmp/host "$store/Fresh.pfx" "$store/Certs/Fresh.cer"
zyldsign --version
zyldsign list | tee /tmp/list.txt
grep -q "^Installed Host  Installed Host .* Fresh.pfx$" /tmp/list.txt
printf 'installed pass\n' | zyldsign validate --password-stdin "$store/Fresh.pfx"
test -e /usr/share/man/man1/zyldsign.1
test -e /usr/share/bash-completion/completions/zyldsign
# ZYLDSIGN loads its dialogs and Qt from what the package brought; with no display it then
# returns -1.
if LD_DEBUG=files zyldsign sign /tmp/settings 2>/tmp/loads >/tmp/sign.txt; then exit 1; fi
grep -qx "result -1" /tmp/sign.txt
grep -q "file=.*zyldsign-dialogs.so" /tmp/loads
grep -q "file=.*libQt6Widgets.so" /tmp/loads
SCRIPT
chroot "$machine" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin bash /tmp/as_a_user.sh
echo "fresh machine: the package works ($(($(date +%s) - start)) s for the machine and the test)"
