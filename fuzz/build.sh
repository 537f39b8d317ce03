#!/bin/sh
# Builds the fuzz targets with clang (libFuzzer) in two kinds: with AddressSanitizer and
# UndefinedBehaviorSanitizer for findings, and optimised without sanitizers for throughput.
#   fuzz/build.sh            builds into build-fuzz/ and build-fuzz-fast/ (FUZZ_BUILD_DIR and
#                            FUZZ_FAST_BUILD_DIR to change)
# Needs clang and its runtime (clang-14 and libclang-rt-14-dev on Debian 12), installed here
# when missing.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out=${FUZZ_BUILD_DIR:-$(dirname "$here")/build-fuzz}
fast=${FUZZ_FAST_BUILD_DIR:-$(dirname "$here")/build-fuzz-fast}

if ! command -v "${CXX_CLANG:-clang++}" >/dev/null 2>&1 ||
   ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  sudo=""; [ "$(id -u)" = 0 ] || sudo=sudo
  $sudo apt-get install -y clang libclang-rt-14-dev
fi

cmake -S "$here" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFUZZ_FAST=OFF \
      -DCMAKE_CXX_COMPILER="${CXX_CLANG:-clang++}" >/dev/null
cmake --build "$out" -j "${FUZZ_JOBS:-4}"
cmake -S "$here" -B "$fast" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFUZZ_FAST=ON \
      -DCMAKE_CXX_COMPILER="${CXX_CLANG:-clang++}" >/dev/null
cmake --build "$fast" -j "${FUZZ_JOBS:-4}"
