#!/usr/bin/env bash
# Runs the demo from an existing build folder: scripts/run-demo.sh BUILD_DIR [app options]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
shift
export MIVRA_APP_DIR=${MIVRA_APP_DIR:-$PWD/assets}
export MIVRA_STORAGE_DIR=${MIVRA_STORAGE_DIR:-$PWD/$build/demo-storage}
mkdir -p "$MIVRA_STORAGE_DIR"
echo "mivra demo: the connection screen and the controller are not built yet, so this runs"
echo "what exists: a step programme uploaded to two simulated devices through the device hub,"
echo "started, read and stopped (in real time, 40 ms a frame), then the app's window with the programme"
echo "gallery from the shipped catalogue (offscreen for 5 s when there is no display)."
"$build/apps/mivra-tool/mivra-tool" run --programme 11 --devices 2 --latency 40 --real-time
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/apps/mivra/mivra" --symbol imageHolder_sym "$@"
fi
exec "$build/apps/mivra/mivra" --symbol imageHolder_sym --seconds 5 "$@"
