#!/usr/bin/env bash
# Builds and runs every benchmark; each prints its ratio as its last line.
# Helper programs that a benchmark runs itself (the reference Qt Quick program,
# the scroller's single-frame program) are not run on their own.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
for bench in build/bench/*/bench[-_]*; do
  case "$bench" in *minimal-quick|*-frame|*_autogen) continue ;; esac
  [ -f "$bench" ] && [ -x "$bench" ] || continue
  echo "== $(basename "$bench")"
  "$bench"
done
