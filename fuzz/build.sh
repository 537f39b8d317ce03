#!/bin/sh
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer).
#   fuzz/build.sh            builds into build-fuzz/ (FUZZ_BUILD_DIR to change)
# Needs clang and its runtime (clang-14 and libclang-rt-14-dev on Debian 12), installed here
# when missing.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out=${FUZZ_BUILD_DIR:-$(dirname "$here")/build-fuzz}

if ! command -v "${CXX_CLANG:-clang++}" >/dev/null 2>&1 ||
   ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  sudo=""; [ "$(id -u)" = 0 ] || sudo=sudo
  $sudo apt-get install -y clang libclang-rt-14-dev
fi

cmake -S "$here" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_CXX_COMPILER="${CXX_CLANG:-clang++}" >/dev/null
cmake --build "$out" -j "${FUZZ_JOBS:-4}"
