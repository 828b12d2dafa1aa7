#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless; then builds the core with
# AddressSanitizer and UndefinedBehaviorSanitizer (clang, with the fuzz targets) and runs the core tests
# and the fuzz corpora there. Both parts run even when the first has failing tests, so that one failure
# hides no result; exits non-zero on any failure, ending with the closing lines of each part that failed.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

failed_logs=()
# Runs the tests of build folder $1, keeping ctest's output in $1/ctest.log; a failure is noted, not fatal.
run_tests() {
  if ! (cd "$1" && ctest --output-on-failure -j "$jobs") 2>&1 | tee "$1/ctest.log"; then
    failed_logs+=("$1/ctest.log")
  fi
}

BUILD_DIR=${BUILD_DIR:-build}
[ -f "$BUILD_DIR/build.ninja" ] || cmake -S . -B "$BUILD_DIR" -G Ninja
cmake --build "$BUILD_DIR"
run_tests "$BUILD_DIR"

if [ "${KORVEL_SKIP_SANITIZERS:-0}" != 1 ]; then
  export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
  ASAN_DIR=${ASAN_BUILD_DIR:-build-asan}
  [ -f "$ASAN_DIR/build.ninja" ] ||
    CC=clang-14 CXX=clang++-14 cmake -S . -B "$ASAN_DIR" -G Ninja -DKORVEL_SANITIZE=ON
  cmake --build "$ASAN_DIR"
  run_tests "$ASAN_DIR"
fi

for log in "${failed_logs[@]}"; do
  echo "Tests failed in ${log%/ctest.log}:"
  sed -n '/tests passed, /,$p' "$log"
done
[ ${#failed_logs[@]} -eq 0 ]
