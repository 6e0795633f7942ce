#!/usr/bin/env bash
# The benchmarks: builds them in a Release build, runs every Google Benchmark program, then
# prints each figure's ratio to its baseline (bench/ratios.py) and the whole-process figures
# (bench/process_figures.py: cold start, a still screen, a real-time programme run).
# Takes about two minutes. Arguments go to every benchmark program (e.g. --benchmark_filter=Load).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${MIVRA_BENCH_BUILD_DIR:-build-release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMIVRA_BUILD_TESTS=OFF
cmake --build "$build" --target bench mivra mivra-tool --parallel "$(nproc)"
export QT_QPA_PLATFORM=offscreen
results=()
for b in "$build"/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  out="$build/bench/$(basename "$b").json"
  "$b" --benchmark_out="$out" --benchmark_out_format=json "$@"
  results+=("$out")
done
python3 bench/ratios.py "${results[@]}"
python3 bench/process_figures.py "$build"
