#!/usr/bin/env bash
# Soaks the four programs in parallel, each in X servers of its own, for SECONDS (default 600),
# from build-sanitize/ and build/ of the tree; fails when any soak does.
#   tests/soak/soak_all.sh [SECONDS]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
seconds=${1:-600}
logs=$(mktemp -d)
pids=()
for p in Easel Trio Tinker Elastic; do
  "$here/soak.sh" "$p" "$seconds" "$root/build-sanitize" "$root/build" >"$logs/$p.log" 2>&1 &
  pids+=($!)
done
status=0
i=0
for p in Easel Trio Tinker Elastic; do
  wait "${pids[$i]}" || status=1
  cat "$logs/$p.log"
  i=$((i + 1))
done
rm -rf "$logs"
exit $status
