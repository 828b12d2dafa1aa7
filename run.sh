#!/usr/bin/env bash
# Builds the program if needed and starts it with the given files. It runs from any folder: the program
# starts in the caller's folder, where a relative file name is taken from, and a relative BUILD_DIR
# names a folder of the project.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/deps.sh"
build=${BUILD_DIR:-build}
[[ $build == /* ]] || build=$here/$build
[ -f "$build/build.ninja" ] || cmake -S "$here" -B "$build" -G Ninja
cmake --build "$build" --target korvel
exec "$build/src/korvel" "$@"
