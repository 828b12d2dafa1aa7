#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless; then builds the core with
# AddressSanitizer and UndefinedBehaviorSanitizer (clang, with the fuzz targets) and runs the core tests
# and the fuzz corpora there. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

BUILD_DIR=${BUILD_DIR:-build}
[ -f "$BUILD_DIR/build.ninja" ] || cmake -S . -B "$BUILD_DIR" -G Ninja
cmake --build "$BUILD_DIR"
(cd "$BUILD_DIR" && ctest --output-on-failure -j "$jobs")

if [ "${KORVEL_SKIP_SANITIZERS:-0}" != 1 ]; then
  ASAN_DIR=${ASAN_BUILD_DIR:-build-asan}
  [ -f "$ASAN_DIR/build.ninja" ] ||
    CC=clang-14 CXX=clang++-14 cmake -S . -B "$ASAN_DIR" -G Ninja -DKORVEL_SANITIZE=ON
  cmake --build "$ASAN_DIR"
  # libstdc++'s temporary buffers (std::stable_sort) pair operator new with free: not the program's fault.
  (cd "$ASAN_DIR" && ASAN_OPTIONS=alloc_dealloc_mismatch=0 ctest --output-on-failure -j "$jobs")
fi
