#!/usr/bin/env bash
# Builds the benchmarks in Release (build-release/) and runs them all; each
# prints its figures and, as its last line, "what: ratio". A summary table of
# those last lines closes the run. A benchmark that fails is reported in the
# table and the others still run.
# Helper programs that a benchmark runs itself (the reference Qt Quick program,
# victims, frames programs) are not run on their own.
set -uo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build-release/CMakeCache.txt ]; then
  cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null || exit 1
fi
cmake --build build-release -j3 || exit 1

summary=()
for bench in build-release/bench/*/bench[-_]*; do
  case "$bench" in *minimal-quick|*-frame|*_autogen) continue ;; esac
  [ -f "$bench" ] && [ -x "$bench" ] || continue
  name=$(basename "$bench")
  echo "== $name"
  out=$("$bench" 2>/dev/null)
  status=$?
  echo "$out"
  last=$(printf '%s\n' "$out" | tail -n 1)
  [ $status -eq 0 ] || last="failed (exit $status)"
  summary+=("$(printf '%-24s %s' "$name" "$last")")
done
echo
echo "== summary (each benchmark's ratio against its reference)"
printf '%s\n' "${summary[@]}"
