#!/usr/bin/env bash
# Runs one fuzz target for the given number of seconds: scripts/fuzz.sh TARGET SECONDS [libFuzzer options]
# New inputs go to build-asan/fuzz-work/TARGET/corpus, findings to build-asan/fuzz-work/TARGET/artifacts/.
# The seed corpus fuzz/corpus/TARGET is read, never written: minimise new finds into it with -merge=1.
# libFuzzer stops an input after 10 s, or after the time a target names in a line
# "// libFuzzer: -timeout=SECONDS" of its source: a target that bounds its own time names one above
# that bound. An option given on the command line wins.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?target name, e.g. csv}
seconds=${2:-60}
shift $(($# < 2 ? $# : 2))
BUILD_DIR=${FUZZ_BUILD_DIR:-build-asan}
[ -f "$BUILD_DIR/build.ninja" ] || CC=clang-14 CXX=clang++-14 cmake -S . -B "$BUILD_DIR" -G Ninja -DKORVEL_SANITIZE=ON
cmake --build "$BUILD_DIR" --target "fuzz_$target"
export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
timeout=$(sed -n 's|^// libFuzzer: \(-timeout=[0-9]*\)$|\1|p' "fuzz/${target}_fuzz.cpp")
work="$BUILD_DIR/fuzz-work/$target"
mkdir -p "$work/corpus" "$work/artifacts"
exec "$BUILD_DIR/fuzz/fuzz_$target" -max_total_time="$seconds" "${timeout:--timeout=10}" -print_final_stats=1 \
  -artifact_prefix="$work/artifacts/" "$@" "$work/corpus" "fuzz/corpus/$target"
