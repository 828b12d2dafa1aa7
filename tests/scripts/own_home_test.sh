#!/usr/bin/env bash
# The tests read no settings of the user who runs them and leave that user's home as it was: test
# binaries started as a user starts them, from a home whose Qt file dialog layout does not fit the test
# screen, pass, and afterwards every file of that home has the bytes it had.
# Usage: own_home_test.sh LAYOUT_CONF UI_TESTS X11_TESTS UNDER_OPENBOX
set -euo pipefail
layout=$1 ui_tests=$2 x11_tests=$3 under_openbox=$4

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/.config/korvel"
cp "$layout" "$home/.config/QtProject.conf"
printf '<F1_ACTIVETAB>0</F1_ACTIVETAB>\r\n' >"$home/.config/korvel/projcache.cproj"

# Every entry of the home with its type and mode, and every file's checksum.
snapshot() {
  (cd "$home" && find . -printf '%y %m %p\n' | sort && find . -type f -exec sha256sum {} + | sort -k 2)
}
before=$(snapshot)

failures=0
# Runs a command with the user's home and none of the XDG folders set, as a login shell has it.
as_user() {
  if ! env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME -u XDG_STATE_HOME \
      HOME="$home" KORVEL_CONFIG_DIR="$home/.config/korvel" "$@"; then
    echo "FAIL: $*"
    failures=$((failures + 1))
  fi
}
as_user env QT_QPA_PLATFORM=offscreen "$ui_tests" --gtest_filter='QtHostChoosers.*'
as_user "$under_openbox" "$x11_tests" \
  --gtest_filter='Saves/SaveOverAFile.AsksBeforeItReplacesTheFileOfTheTypedName/CsvSaveAsYes'

after=$(snapshot)
if [ "$before" != "$after" ]; then
  echo "FAIL: the user's home changed:"
  diff <(echo "$before") <(echo "$after") || true
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ]
