#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End-to-end check of the desktop notifications against a real notification service: Xvfb,
# a session bus of its own (dbus-run-session) and dunst on it; the test binary's Dunst test
# sends a notification, finds it on screen and clicks it.
#   scripts/notify-e2e.sh path/to/test_desktop [screenshot folder]
set -euo pipefail
TEST=${1:?path to test_desktop}
SHOTS=${2:-}
. "$(dirname "$0")/lib/xvfb-tray.sh"
need_tools dunst dunstctl dbus-run-session
start_xvfb 80

# dunst with its stock look, a font that has Korean, and a notification that stays until clicked.
cat >"$WORK/dunstrc" <<'CONF'
[global]
font = NanumGothic 10
width = 420
origin = top-right
offset = 10x10
mouse_left_click = do_action, close_current
[urgency_normal]
timeout = 0
[urgency_critical]
timeout = 0
CONF

private_runtime_dir
export SORVEL_TEST_DUNST=1 SORVEL_SCREENSHOT_DIR="$SHOTS" QT_QPA_PLATFORM=xcb TZ=Asia/Seoul
dbus-run-session -- bash -c '
  dunst -config "$0/dunstrc" >"$0/dunst.log" 2>&1 & DUNST=$!
  for _ in $(seq 50); do dunstctl is-paused >/dev/null 2>&1 && break; sleep 0.1; done
  status=0
  "$1" --gtest_filter="Dunst.*" --gtest_also_run_disabled_tests || status=$?
  kill $DUNST 2>/dev/null
  exit $status
' "$WORK" "$TEST"
echo "notify-e2e: PASS"
