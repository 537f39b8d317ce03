#!/usr/bin/env bash
# Builds the Debian package of the suite and checks it: lintian reports no error or warning
# and no missing hardening; the files it holds pass the installed-tree checks; and, with
# --chroot, it is installed with apt into a fresh Debian 12 minbase system made by debootstrap
# (its dependencies come from the registry there, so a missing one shows), where each program
# is started from its menu entry's Exec in an empty home folder, on an Xvfb of this machine, and
# must show its window, with its icon, and no error box. Needs root for --chroot, and Debian's
# archive (the mirror this machine's apt sources name, or DEBIAN_MIRROR). --can-chroot prints
# why this machine cannot run the --chroot step, and fails, or prints nothing.
#
# What can be kept between runs is kept in BUILD_DIR/chroot-cache/, each part only while it is
# valid: the minbase system as debootstrap made it, under the hash of the archive's Release
# file it was made from (a new point release makes a new one); apt's package lists and the
# packages it downloaded, which apt checks against the archive's index before it uses them.
# Usage: desktop/check_package.sh [BUILD_DIR] [--chroot]
#        desktop/check_package.sh --can-chroot
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
build="$root/build"
chroot_check=0
suite=bookworm
# The mirror of this machine's apt sources (DEBIAN_MIRROR, when set, instead).
mirror=${DEBIAN_MIRROR:-$(sed -n 's/^URIs: //p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n1)}
mirror=${mirror:-http://deb.debian.org/debian}

# The archive's Release file for the suite, into $1 (fails when the archive cannot be reached).
fetch_release() { wget -q -T 15 -t 2 -O "$1" "$mirror/dists/$suite/InRelease"; }

# Why the --chroot step cannot run here, or nothing.
cannot_chroot() {
  local t
  [ "$(id -u)" -eq 0 ] || { echo "needs root (debootstrap, chroot and mount)"; return; }
  for t in debootstrap wget chroot mount; do
    command -v "$t" >/dev/null || { echo "$t is missing (scripts/setup test installs it)"; return; }
  done
  t=$(mktemp)
  fetch_release "$t" || echo "Debian's archive $mirror cannot be reached from this machine"
  rm -f "$t"
}

for a in "$@"; do
  case "$a" in
    --chroot) chroot_check=1 ;;
    --can-chroot) why=$(cannot_chroot); [ -z "$why" ] || { echo "$why"; exit 1; }; exit 0 ;;
    *) build="$(cd "$a" && pwd)" ;;
  esac
done
source "$root/tests/e2e/lib.sh"
source "$root/tests/e2e/installed.sh"

(cd "$build" && cpack -G DEB >"$E2E_TMP/cpack.log") || { cat "$E2E_TMP/cpack.log"; e2e_fail "cpack failed"; }
deb=$(ls -t "$build"/zub-canvas-demos_*_*.deb | head -n1)
echo "package: $deb"
dpkg-deb -f "$deb" Depends
lintian -I --fail-on error,warning "$deb" >"$E2E_TMP/lintian.log" 2>&1 ||
  { cat "$E2E_TMP/lintian.log"; e2e_fail "lintian reports errors or warnings"; }
# Debian's standard hardening: no tag of lintian's says a part of it is missing.
grep -E '^[EWI]: .*hardening-' "$E2E_TMP/lintian.log" && e2e_fail "lintian finds hardening missing"
# Any other remark is shown (the overrides the package carries are not).
grep -E '^[EWI]: ' "$E2E_TMP/lintian.log" || true
echo "lintian: no error, no warning, no hardening tag"

# Every file under /usr.
dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '^\./usr/' | grep -v '^\./$' && e2e_fail "files outside /usr"
dpkg-deb -x "$deb" "$E2E_TMP/unpacked"
installed_check_tree "$E2E_TMP/unpacked/usr"
echo "unpacked tree: entries, icons, metadata and manual pages valid"

[ "$chroot_check" = 1 ] || exit 0

why=$(cannot_chroot)
[ -z "$why" ] || e2e_fail "the fresh-system check cannot run: $why"
cache="$build/chroot-cache"
mkdir -p "$cache/archives" "$cache/lists"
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
started=$SECONDS

# The minbase system: from the cache when it was made from the archive's present Release file,
# else made now by debootstrap and kept (written aside, then renamed: never half a file).
fetch_release "$E2E_TMP/InRelease" || e2e_fail "Debian's archive $mirror cannot be reached"
base="$cache/minbase-$suite-$(sha256sum "$E2E_TMP/InRelease" | cut -c1-16).tar.gz"
if [ -s "$base" ] && tar -C "$ch" --numeric-owner -xzf "$base" 2>"$E2E_TMP/tar.log"; then
  echo "minbase system from the cache: $(basename "$base")"
else
  rm -rf "$ch" && mkdir "$ch"
  rm -f "$cache"/minbase-*.tar.gz*
  debootstrap --variant=minbase "$suite" "$ch" "$mirror" >"$E2E_TMP/debootstrap.log" 2>&1 ||
    { tail -20 "$E2E_TMP/debootstrap.log"; e2e_fail "debootstrap failed"; }
  tar -C "$ch" --numeric-owner -I 'gzip -1' -cf "$base.partial" . && mv "$base.partial" "$base"
  echo "minbase system made by debootstrap ($((SECONDS - started)) s), kept as $(basename "$base")"
fi
mount -t proc proc "$ch/proc"
cp "$deb" "$ch/tmp/"
# apt's lists and packages of the last run: apt asks the archive whether each list changed and
# checks each package against the index before using it.
cp -a "$cache/lists/." "$ch/var/lib/apt/lists/"
cp -a "$cache/archives/." "$ch/var/cache/apt/archives/"
chroot "$ch" apt-get update -qq >/dev/null 2>"$E2E_TMP/update.log" ||
  { cat "$E2E_TMP/update.log"; e2e_fail "apt-get update failed in the fresh system"; }
chroot "$ch" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
  "/tmp/$(basename "$deb")" >"$E2E_TMP/apt.log" 2>&1 || { tail -20 "$E2E_TMP/apt.log"; e2e_fail "apt could not install the package"; }
# Kept for the next run: the lists, and the packages this install used (no others pile up).
rm -rf "$cache/lists" "$cache/archives"
mkdir -p "$cache/lists" "$cache/archives"
cp -a "$ch/var/lib/apt/lists/." "$cache/lists/"
find "$ch/var/cache/apt/archives" -maxdepth 1 -name '*.deb' -exec cp -a -t "$cache/archives/" {} +
rm -f "$cache/lists/lock" && rm -rf "$cache/lists/partial"
echo "$(ls "$cache/archives" | wc -l) packages installed or reused ($((SECONDS - started)) s since the chroot step began)"
echo "installed with apt into a fresh Debian 12 minbase system"

# The programs reach this machine's X server through its abstract socket (the chroot shares
# the network namespace), so nothing of this machine is mounted into the chroot but /proc.
e2e_start_x
installed_start_each /usr "$ch"
echo "each program started from its menu entry in the fresh system, with no error box ($((SECONDS - started)) s for the chroot step)"
