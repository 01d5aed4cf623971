#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every window and popup fits the screen: the test binary's Screens test on Xvfb at 1024×600,
# and at 1920×1080 with QT_SCALE_FACTOR=2 (960×540 in Qt's pixels); and at 1024×600 a real
# pointer (xdotool) on a chart point shows its tooltip, on each chart as opened from the dashboard;
# the screen and pointer checks again in English.
#   scripts/screens-e2e.sh path/to/test_desktop [screenshot folder]
set -euo pipefail
TEST=${1:?path to test_desktop}
SHOTS=${2:-}
. "$(dirname "$0")/lib/xvfb-tray.sh"
private_runtime_dir
export SORVEL_TEST_SCREENS=1 QT_QPA_PLATFORM=xcb TZ=Asia/Seoul

run_on() { # size, scale, screenshot folder, tests
  start_xvfb 70 "$1"
  echo "screens-e2e: $1 at scale $2"
  QT_SCALE_FACTOR=$2 SORVEL_SCREENSHOT_DIR="$3" "$TEST" --gtest_filter="$4"
  kill "$XVFB_PID"; wait "$XVFB_PID" 2>/dev/null || true
}
run_on 1024x600 1 "$SHOTS" "Screens.*:Pointer.*"
run_on 1920x1080 2 "" "Screens.*"
# English words are longer: the same screens in English.
export SORVEL_TEST_LANGUAGE=en
run_on 1024x600 1 "" "Screens.*:Pointer.*"
run_on 1920x1080 2 "" "Screens.*"
echo "screens-e2e: PASS"
