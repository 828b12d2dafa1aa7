#!/usr/bin/env bash
# Runs a command on a display of its own: a new Xvfb server with the openbox window manager, so that
# window tests see what a user's desktop does (focus, frames, placement) and send input through the
# X server. The server and the window manager end with the command.
set -euo pipefail

number=$(mktemp)
Xvfb -displayfd 1 -screen 0 1600x1000x24 -nolisten tcp -noreset >"$number" 2>/dev/null &
xvfb=$!
display=""
for _ in $(seq 600); do
  display=$(tr -dc 0-9 <"$number")
  [ -n "$display" ] && break
  sleep 0.1
done
rm -f "$number"
if [ -z "$display" ]; then
  echo "under_openbox.sh: Xvfb did not start" >&2
  kill "$xvfb" 2>/dev/null || true
  exit 1
fi
export DISPLAY=":$display"
# The window manager has a home of its own: it reads its settings there and writes its log there, so
# the user's home stays as it was and the user's settings shape no test's desktop.
wm_home=$(mktemp -d)
HOME=$wm_home XDG_CONFIG_HOME=$wm_home/.config XDG_DATA_HOME=$wm_home/.local/share XDG_CACHE_HOME=$wm_home/.cache \
  openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" "$xvfb" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$wm_home"' EXIT

# The window manager is up once it has named its check window on the root window. Without it the
# test would see windows no user sees (no frames, no focus rules) and openbox, starting late, would
# take them over midway; a loaded machine may take long to start it, so the bound is only a guard.
wm_up=""
for _ in $(seq 600); do
  if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
    wm_up=1
    break
  fi
  sleep 0.1
done
if [ -z "$wm_up" ]; then
  echo "under_openbox.sh: openbox did not start" >&2
  exit 1
fi
unset WAYLAND_DISPLAY
QT_QPA_PLATFORM=xcb "$@"
