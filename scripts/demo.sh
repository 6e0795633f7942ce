#!/usr/bin/env bash
# Installs what is missing, builds the app in a Release build and runs its main job:
# the app against the simulated therapy devices and the simulated server.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${MIVRA_DEMO_BUILD_DIR:-build-release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMIVRA_BUILD_TESTS=OFF -DMIVRA_BUILD_BENCH=OFF
cmake --build "$build" --parallel "$(nproc)"
exec bash scripts/run-demo.sh "$build" "$@"
