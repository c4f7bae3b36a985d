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
# Under AddressSanitizer the OpenGL is Mesa's softpipe, without LLVM: llvmpipe
# compiles its shaders to machine code and registers their unwind tables with
# libgcc, and with ASan's slow unwinding on every malloc (scripts/sanitize.sh
# asks for it, for whole leak stacks) a malloc made while libgcc's unwinder
# holds its lock unwinds again and waits for that same lock: the render thread
# hangs for good, and the test's wait for the window with it.
if [ -n "${ASAN_OPTIONS:-}" ]; then
  export GALLIUM_DRIVER=softpipe DRAW_USE_LLVM=0
fi
DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$@"
