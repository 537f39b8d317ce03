#!/usr/bin/env bash
# Builds the Debian package of the suite and checks it: lintian reports no error or warning;
# the files it holds pass the installed-tree checks; and, with --chroot, it is installed with
# apt into a fresh Debian 12 minbase system made by debootstrap (its dependencies come from the
# registry there, so a missing one shows), where each program is started from its menu entry's
# Exec in an empty home folder, on an Xvfb of this machine, and must show its window with no
# error box. Needs root for --chroot.
# Usage: desktop/check_package.sh [BUILD_DIR] [--chroot]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
build="$root/build"
chroot_check=0
for a in "$@"; do
  case "$a" in
    --chroot) chroot_check=1 ;;
    *) build="$(cd "$a" && pwd)" ;;
  esac
done
source "$root/tests/e2e/lib.sh"
source "$root/tests/e2e/installed.sh"

(cd "$build" && cpack -G DEB >"$E2E_TMP/cpack.log") || { cat "$E2E_TMP/cpack.log"; e2e_fail "cpack failed"; }
deb=$(ls -t "$build"/zub-canvas-demos_*_*.deb | head -n1)
echo "package: $deb"
dpkg-deb -f "$deb" Depends
lintian --fail-on error,warning "$deb" || e2e_fail "lintian reports errors or warnings"
echo "lintian: no error, no warning"

# Every file under /usr.
dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '^\./usr/' | grep -v '^\./$' && e2e_fail "files outside /usr"
dpkg-deb -x "$deb" "$E2E_TMP/unpacked"
installed_check_tree "$E2E_TMP/unpacked/usr"
echo "unpacked tree: entries, icons, metadata and manual pages valid"

[ "$chroot_check" = 1 ] || exit 0

mirror=$(sed -n 's/^URIs: //p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n1)
mirror=${mirror:-http://deb.debian.org/debian}
ch=$(mktemp -d /var/tmp/zub-chroot.XXXXXX)
# The system is removed only when nothing is mounted in it any more.
remove_chroot() {
  if mountpoint -q "$ch/proc"; then umount "$ch/proc" || umount -l "$ch/proc" || true; fi
  if mountpoint -q "$ch/proc"; then
    echo "left $ch in place: still mounted" >&2
  else
    rm -rf --one-file-system "$ch"
  fi
}
trap 'e2e_cleanup; remove_chroot' EXIT
debootstrap --variant=minbase bookworm "$ch" "$mirror" >"$E2E_TMP/debootstrap.log" 2>&1 ||
  { tail -20 "$E2E_TMP/debootstrap.log"; e2e_fail "debootstrap failed"; }
mount -t proc proc "$ch/proc"
cp "$deb" "$ch/tmp/"
chroot "$ch" apt-get update -qq >/dev/null
chroot "$ch" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
  "/tmp/$(basename "$deb")" >"$E2E_TMP/apt.log" 2>&1 || { tail -20 "$E2E_TMP/apt.log"; e2e_fail "apt could not install the package"; }
echo "installed with apt into a fresh Debian 12 minbase system"

# The programs reach this machine's X server through its abstract socket (the chroot shares
# the network namespace), so nothing of this machine is mounted into the chroot but /proc.
e2e_start_x
installed_start_each /usr "$ch"
echo "each program started from its menu entry in the fresh system, with no error box"
