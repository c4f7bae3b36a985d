#!/usr/bin/env bash
# Sets up what is missing on a fresh Debian 12 machine, builds, and runs the
# whole test suite headless. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
./scripts/build.sh
export QT_QPA_PLATFORM=offscreen
# A suite that fails is run once more before the run counts as failed: the
# media pipeline's timing on a loaded machine is not ours to control. A suite
# that fails twice fails the run.
ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 600 --repeat until-pass:2 "$@"
