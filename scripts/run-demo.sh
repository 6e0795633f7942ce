#!/usr/bin/env bash
# Runs the demo from an existing build folder: scripts/run-demo.sh BUILD_DIR [app options]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
shift
export MIVRA_APP_DIR=${MIVRA_APP_DIR:-$PWD/assets}
echo "mivra demo: the controller and the connection screen are not built yet;"
echo "this runs what exists: a programme upload on simulated devices, then the app's stage."
if [ -x "$build/apps/mivra-tool/mivra-tool" ]; then
  "$build/apps/mivra-tool/mivra-tool" run --programme 0 --devices 1 --latency 30 || true
fi
if [ -x "$build/apps/mivra/mivra" ]; then
  if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$build/apps/mivra/mivra" "$@"
  fi
  exec "$build/apps/mivra/mivra" --offscreen "$@"
fi
