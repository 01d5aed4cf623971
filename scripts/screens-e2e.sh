#!/usr/bin/env bash
# Every window and popup fits the screen: the test binary's Screens test on Xvfb at 1024×600,
# and at 1920×1080 with QT_SCALE_FACTOR=2 (960×540 in Qt's pixels).
#   scripts/screens-e2e.sh path/to/test_desktop [screenshot folder]
set -euo pipefail
TEST=${1:?path to test_desktop}
SHOTS=${2:-}
command -v Xvfb >/dev/null || { echo "Xvfb is missing (scripts/setup-deps.sh installs it)" >&2; exit 1; }
WORK=$(mktemp -d)
XVFB_PID=""
cleanup() { [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null; wait 2>/dev/null || true; rm -rf "$WORK"; }
trap cleanup EXIT
export XDG_RUNTIME_DIR="$WORK/runtime"; mkdir -m 700 "$XDG_RUNTIME_DIR"
export SORVEL_TEST_SCREENS=1 QT_QPA_PLATFORM=xcb TZ=Asia/Seoul

run_on() { # size, scale, screenshot folder
  local n=70
  while [ -e "/tmp/.X${n}-lock" ] || [ -e "/tmp/.X11-unix/X${n}" ]; do n=$((n + 1)); done
  export DISPLAY=":$n"
  Xvfb "$DISPLAY" -screen 0 "$1x24" -nolisten tcp >/dev/null 2>&1 & XVFB_PID=$!
  for _ in $(seq 50); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done
  echo "screens-e2e: $1 at scale $2"
  QT_SCALE_FACTOR=$2 SORVEL_SCREENSHOT_DIR="$3" "$TEST" --gtest_filter="Screens.*"
  kill "$XVFB_PID"; wait "$XVFB_PID" 2>/dev/null || true; XVFB_PID=""
}
run_on 1024x600 1 "$SHOTS"
run_on 1920x1080 2 ""
echo "screens-e2e: PASS"
