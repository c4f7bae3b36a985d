#!/usr/bin/env bash
# Runs a test on a virtual X display of its own (Xvfb picks a free display
# and says which), with Qt Quick's GPU scene graph: OpenGL, in software when
# the machine has no GPU. The player's frame checks thus cover that path too.
set -euo pipefail
ready=$(mktemp)
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$ready" 2>/dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -f "$ready"' EXIT
for _ in $(seq 1 300); do
  [ -s "$ready" ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.1
done
display=$(head -n1 "$ready" || true)
if [ -z "$display" ]; then
  echo "Xvfb did not start" >&2
  exit 1
fi
unset QT_QUICK_BACKEND
DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$@"
