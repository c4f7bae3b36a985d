#!/usr/bin/env bash
# Sets up what is missing on a fresh Debian 12 machine, builds, and runs the
# whole test suite headless. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
./scripts/build.sh
export QT_QPA_PLATFORM=offscreen
# Every suite passes on its first run; a failure fails the run.
ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 600 "$@"
