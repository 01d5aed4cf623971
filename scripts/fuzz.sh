#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets of fuzz/ with clang into build-fuzz/ and runs each for a bounded
# time from the seed corpora (tests/fixtures and fuzz/seeds), with a fixed seed.
#   scripts/fuzz.sh [seconds per target, default 20] [target ...]
# Exit status 1 when a target finds a crash; its input is left in build-fuzz/crashes/.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-20}
shift || true
TARGETS=("$@")
[ ${#TARGETS[@]} -gt 0 ] || TARGETS=(json xml portal date coordinate cache)
BUILD=${SORVEL_FUZZ_BUILD_DIR:-build-fuzz}

generator=()
if [ ! -f "$BUILD/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
CXX=clang++-14 CC=clang-14 cmake -S . -B "$BUILD" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORVEL_FUZZ=ON >/dev/null
mkdir -p "$BUILD"
if ! cmake --build "$BUILD" -j"$(nproc)" --target "${TARGETS[@]/#/fuzz_}" >"$BUILD/build.log" 2>&1; then
  grep -E "error|Error" "$BUILD/build.log" | head -40 >&2
  echo "fuzz: the targets did not build (see $BUILD/build.log)" >&2
  exit 1
fi

seeds_for() {
  case "$1" in
    json)       echo tests/fixtures/kakao tests/fixtures/openweather tests/fixtures/portal tests/fixtures/kma ;;
    xml)        echo tests/fixtures/airkorea ;;
    portal)     echo tests/fixtures/portal tests/fixtures/airkorea ;;
    date)       echo fuzz/seeds/date ;;
    coordinate) echo fuzz/seeds/coordinate ;;
    cache)      echo fuzz/seeds/cache tests/fixtures/dashboard ;;
  esac
}

mkdir -p "$BUILD/crashes"
status=0
for target in "${TARGETS[@]}"; do
  corpus="$BUILD/corpus/$target"
  mkdir -p "$corpus"
  # Qt is not instrumented: its own allocations at exit are not the project's leaks.
  if ! ASAN_OPTIONS=detect_leaks=0:halt_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
      "$BUILD/fuzz/fuzz_$target" -max_total_time="$SECONDS_EACH" -seed=1 -max_len=65536 -timeout=10 \
      -rss_limit_mb=2048 -artifact_prefix="$BUILD/crashes/$target-" -print_final_stats=0 \
      "$corpus" $(seeds_for "$target") >"$BUILD/fuzz-$target.log" 2>&1; then
    echo "fuzz: $target FOUND A CRASH (see $BUILD/fuzz-$target.log and $BUILD/crashes/)" >&2
    tail -40 "$BUILD/fuzz-$target.log" >&2
    status=1
  else
    echo "fuzz: $target: $(grep -Eo 'Done [0-9]+ runs in [0-9]+ second' "$BUILD/fuzz-$target.log" | tail -1)s, no crash"
  fi
done
exit $status
