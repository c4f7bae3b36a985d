#!/usr/bin/env bash
# Builds and runs every benchmark; each prints its ratio as its last line.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
for bench in build/bench/*/bench-*; do
  case "$bench" in *minimal-quick*) continue ;; esac
  [ -x "$bench" ] || continue
  echo "== $(basename "$bench")"
  "$bench"
done
