#!/usr/bin/env bash
# Builds the program if needed and starts it with the given files.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
BUILD_DIR=${BUILD_DIR:-build}
[ -f "$BUILD_DIR/build.ninja" ] || cmake -S . -B "$BUILD_DIR" -G Ninja
cmake --build "$BUILD_DIR" --target korvel
exec "$BUILD_DIR/src/korvel" "$@"
