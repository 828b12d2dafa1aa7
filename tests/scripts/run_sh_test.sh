#!/usr/bin/env bash
# run.sh started from another folder, with stand-ins for the package check, CMake and the program
# (nothing is built): each file name reaches the program as the caller means it, and BUILD_DIR names
# the build that is started. Usage: run_sh_test.sh PATH/TO/run.sh
set -euo pipefail

work=$(realpath "$(mktemp -d)")
trap 'rm -rf "$work"' EXIT
project=$work/project
caller=$work/caller
mkdir -p "$project/scripts" "$work/bin" "$caller"
cp "$1" "$project/run.sh"
printf '#!/bin/sh\n' >"$project/scripts/deps.sh"
printf '#!/bin/sh\n' >"$work/bin/cmake"
chmod +x "$project/run.sh" "$project/scripts/deps.sh" "$work/bin/cmake"
export PATH=$work/bin:$PATH
# The program's stand-in in each build writes the full path of each argument, taken from the folder it
# was started in, into a file "started" beside it.
for build in "$project/build" "$project/other" "$work/elsewhere"; do
  mkdir -p "$build/src"
  touch "$build/build.ninja"
  printf '#!/bin/sh\nfor a in "$@"; do realpath -m -- "$a"; done >"$(dirname "$0")/started"\n' >"$build/src/korvel"
  chmod +x "$build/src/korvel"
done

failures=0
# check NAME BUILD EXPECTED COMMAND...: runs COMMAND in the caller's folder; the program of BUILD must
# get the EXPECTED paths, one a line.
check() {
  local name=$1 build=$2 expected=$3
  shift 3
  rm -f "$build/src/started"
  (cd "$caller" && "$@") || true
  local got
  got=$(cat "$build/src/started" 2>/dev/null || echo "(not started)")
  if [ "$got" != "$expected" ]; then
    printf 'FAIL: %s\nthe program got:\n%s\nexpected:\n%s\n' "$name" "$got" "$expected"
    failures=$((failures + 1))
  fi
}

check "a relative file" "$project/build" "$caller/shop.csv" ../project/run.sh shop.csv
check "several files" "$project/build" "$caller/in/a b.csv
$caller/b.csv
/abs/c.csv" "$project/run.sh" "in/a b.csv" ./b.csv /abs/c.csv
check "started through bash" "$project/build" "$caller/shop.csv" bash ../project/run.sh shop.csv
check "a relative BUILD_DIR is a folder of the project" "$project/other" "$caller/shop.csv" \
  env BUILD_DIR=other ../project/run.sh shop.csv
check "an absolute BUILD_DIR" "$work/elsewhere" "$caller/shop.csv" \
  env BUILD_DIR="$work/elsewhere" ../project/run.sh shop.csv
[ "$failures" -eq 0 ]
