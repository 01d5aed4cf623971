#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs the whole test suite (no display needed):
#   1. the ordinary build and every test;
#   2. the Debian package built and checked (scripts/check-package.sh);
#   3. the same tests in a second build with AddressSanitizer, UndefinedBehaviorSanitizer and
#      LeakSanitizer (build-asan/; any report fails the run);
#   4. each fuzz target for a bounded time (scripts/fuzz.sh; FUZZ_SECONDS each, default 20).
# SORVEL_SKIP_SANITIZE=1 or SORVEL_SKIP_FUZZ=1 leave out step 3 or 4 for a quick local run.
# Arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup-deps.sh
./scripts/build.sh
export QT_QPA_PLATFORM=offscreen
started=$SECONDS
ctest --test-dir "${SORVEL_BUILD_DIR:-build}" --output-on-failure -j"$(nproc)" "$@"
echo "test.sh: tests took $((SECONDS - started)) s"

started=$SECONDS
./scripts/check-package.sh "${SORVEL_BUILD_DIR:-build}"
echo "test.sh: package and its checks took $((SECONDS - started)) s"

if [ "${SORVEL_SKIP_SANITIZE:-0}" != 1 ]; then
  started=$SECONDS
  SORVEL_BUILD_DIR=build-asan ./scripts/build.sh -DSORVEL_SANITIZE=ON -DSORVEL_BUILD_BENCH=OFF
  # halt_on_error: the first report ends the test with a failure. Leaks inside Qt, fontconfig
  # and the graphics stack are suppressed in tests/lsan.supp (each with its reason).
  ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp":print_suppressions=0 \
    ctest --test-dir build-asan --output-on-failure -j"$(nproc)" --timeout 600 "$@"
  echo "test.sh: sanitizer build and tests took $((SECONDS - started)) s"
fi

if [ "${SORVEL_SKIP_FUZZ:-0}" != 1 ]; then
  started=$SECONDS
  ./scripts/fuzz.sh "${FUZZ_SECONDS:-20}"
  echo "test.sh: fuzzing took $((SECONDS - started)) s"
fi
