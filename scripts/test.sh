#!/usr/bin/env bash
# Installs what is missing, builds everything in a Debug build with AddressSanitizer and
# UndefinedBehaviorSanitizer, runs every test, then builds the fuzz targets and runs each over
# its seed corpus. Used by CI (.ci/run) as it is.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build=${MIVRA_TEST_BUILD_DIR:-build-test}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMIVRA_SANITIZE=ON
cmake --build "$build" --parallel "$(nproc)"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Qt's own libraries keep a few allocations for the life of the process.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp}
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 300

# The fuzz targets: a small clang build of just them and the libraries they need, each run
# once over its seed corpus.
MIVRA_FUZZ_BUILD_DIR=${MIVRA_FUZZ_BUILD_DIR:-build-fuzz} bash scripts/fuzz.sh check
