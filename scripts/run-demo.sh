#!/usr/bin/env bash
# Runs the demo from an existing build folder: scripts/run-demo.sh BUILD_DIR [app options]
# Without a display and without options it plays tests/scenarios/demo.scenario instead.
# The app against the simulated device and the in-process simulated server, as a first start.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
shift
export MIVRA_STORAGE_DIR=${MIVRA_STORAGE_DIR:-$PWD/$build/demo-storage}
mkdir -p "$MIVRA_STORAGE_DIR"
echo "mivra demo: the app against a simulated therapy device and the simulated server (first start)."
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/apps/mivra/mivra" --first-start "$@"
fi
if [ $# -eq 0 ]; then
  # No display: the demo scenario plays a first start on to the menu, a programme started,
  # run for a minute and stopped, on the virtual clock, and writes a picture of each step.
  exec "$build/apps/mivra-tool/mivra-tool" scenario tests/scenarios/demo.scenario --shots "$PWD/$build/demo-shots"
fi
exec "$build/apps/mivra/mivra" --first-start --seconds 20 --shots "$PWD/$build/demo-shots" "$@"
