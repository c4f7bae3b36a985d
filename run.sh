#!/usr/bin/env bash
# Sets up what is missing on a fresh Debian 12 machine, builds, starts the
# local development service on loopback and opens the app against it in
# "local" mode. Extra arguments go to the app (e.g. --platform Desktop).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
./scripts/build.sh

data_dir="${NORVI_DATA_DIR:-$PWD/build/run-data}"
mkdir -p "$data_dir"
log="$data_dir/devservice.log"
./build/norvi-devservice --port 0 --state-dir "$data_dir/devservice" >"$data_dir/devservice.out" 2>"$log" &
service_pid=$!
trap 'kill "$service_pid" 2>/dev/null || true' EXIT

base=""
for _ in $(seq 1 100); do
  base=$(grep -m1 -o 'http://127\.0\.0\.1:[0-9]*/' "$data_dir/devservice.out" 2>/dev/null || true)
  [ -n "$base" ] && break
  sleep 0.1
done
if [ -z "$base" ]; then
  echo "The development service did not start; see $log" >&2
  exit 1
fi
echo "Development service at $base (log: $log; verification codes are written there)"

app=(./build/norvi --mode local --server "$base" --web "$base" --data-dir "$data_dir/app" "$@")
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  "${app[@]}"
elif command -v xvfb-run >/dev/null; then
  echo "No display found: running the app under Xvfb (virtual display)."
  xvfb-run -a -s "-screen 0 1280x1024x24" "${app[@]}"
else
  echo "No display found: running the app offscreen."
  QT_QPA_PLATFORM=offscreen "${app[@]}"
fi
