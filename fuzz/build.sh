#!/bin/sh
# Builds the bitmap reader's fuzz target with clang and runs it for a bounded time.
#   fuzz/build.sh [seconds]      (default 60)
# The corpus starts from the bitmap test files; new inputs found go to build-fuzz/corpus,
# crashes to build-fuzz/crash-*.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
out=${FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${1:-60}

cmake -S "$here" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_CXX_COMPILER="${CXX_CLANG:-clang++}" >/dev/null
cmake --build "$out" --target fuzz_bmp -j "${FUZZ_JOBS:-6}"

mkdir -p "$out/corpus"
cd "$out"
exec ./fuzz_bmp -max_total_time="$seconds" -max_len=70000 -rss_limit_mb=2048 \
     -timeout=10 -print_final_stats=1 -artifact_prefix="$out/" \
     "$out/corpus" "$root/tests/data/bmpsuite/g" "$root/tests/data/bmpsuite/q" "$root/tests/data/bmpsuite/b"
