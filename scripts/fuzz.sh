#!/usr/bin/env bash
# The fuzz targets of fuzz/ (libFuzzer, clang): see docs/fuzzing.md.
#
#   scripts/fuzz.sh build               builds every target into build-fuzz/ (or $MIVRA_FUZZ_BUILD_DIR)
#   scripts/fuzz.sh check               builds, then runs each target once over its seed corpus (CI)
#   scripts/fuzz.sh run TARGET [SECONDS] fuzzes one target (default 600 s); new inputs go to
#                                       <build>/corpus/TARGET, crashes to <build>/crashes/TARGET
#   scripts/fuzz.sh list                names the targets
set -euo pipefail
cd "$(dirname "$0")/.."

build=${MIVRA_FUZZ_BUILD_DIR:-build-fuzz}
targets=(device_answer catalogue server_frame server_record sim_server settings html)

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Qt, fontconfig and FreeType keep a few allocations for the life of the process.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp}

do_build() {
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DMIVRA_FUZZ=ON
  cmake --build "$build" --parallel "${MIVRA_JOBS:-$(nproc)}"
}

known() {
  local t
  for t in "${targets[@]}"; do [ "$t" = "$1" ] && return 0; done
  echo "unknown target: $1 (one of: ${targets[*]})" >&2
  exit 2
}

case "${1:-check}" in
  build) do_build ;;
  check)
    do_build
    for t in "${targets[@]}"; do
      echo "fuzz_$t over fuzz/corpus/$t"
      "$build/fuzz/fuzz_$t" -runs=0 "fuzz/corpus/$t"
    done
    ;;
  run)
    t=${2:?usage: scripts/fuzz.sh run TARGET [SECONDS]}
    known "$t"
    mkdir -p "$build/corpus/$t" "$build/crashes/$t"
    "$build/fuzz/fuzz_$t" -max_total_time="${3:-600}" -max_len=65536 -timeout=10 -rss_limit_mb=4096 \
      -artifact_prefix="$build/crashes/$t/" "$build/corpus/$t" "fuzz/corpus/$t"
    ;;
  list) printf '%s\n' "${targets[@]}" ;;
  *) echo "usage: scripts/fuzz.sh [build|check|run TARGET [SECONDS]|list]" >&2; exit 2 ;;
esac
