#!/usr/bin/env bash
# Runs the demo from an existing build folder: scripts/run-demo.sh BUILD_DIR [app options]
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
exec "$build/apps/mivra/mivra" --first-start --seconds 20 --shots "$PWD/$build/demo-shots" "$@"
