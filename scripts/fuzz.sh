#!/usr/bin/env bash
# Runs one fuzz target for the given number of seconds: scripts/fuzz.sh TARGET SECONDS
# New inputs go to fuzz-build/corpus-TARGET; crashes to fuzz-build/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?target name, e.g. settings_items}
seconds=${2:-60}
BUILD_DIR=${FUZZ_BUILD_DIR:-build-asan}
[ -f "$BUILD_DIR/build.ninja" ] || CC=clang-14 CXX=clang++-14 cmake -S . -B "$BUILD_DIR" -G Ninja -DKORVEL_SANITIZE=ON
cmake --build "$BUILD_DIR" --target "fuzz_$target"
work="$BUILD_DIR/fuzz-work/$target"
mkdir -p "$work/corpus" "$work/artifacts"
export ASAN_OPTIONS=${ASAN_OPTIONS:-alloc_dealloc_mismatch=0}
exec "$BUILD_DIR/fuzz/fuzz_$target" -max_total_time="$seconds" -artifact_prefix="$work/artifacts/" \
  "$work/corpus" "fuzz/corpus/$target"
