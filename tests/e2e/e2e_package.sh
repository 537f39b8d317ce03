#!/usr/bin/env bash
# The Debian package: built by cpack from the given build, lintian reports no error or
# warning, every file is under /usr, and the unpacked tree passes the installed-tree checks
# (desktop/check_package.sh without its chroot step).
# Usage: e2e_package.sh BUILD_DIR
set -euo pipefail
build="$(cd "${1:?usage: e2e_package.sh BUILD_DIR}" && pwd)"
for tool in cpack lintian dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "e2e: $tool is missing (scripts/setup installs it)" >&2; exit 1; }
done
exec bash "$(dirname "$0")/../../desktop/check_package.sh" "$build"
