#!/usr/bin/env bash
# End-to-end check of the desktop notifications against a real notification service: Xvfb,
# a session bus of its own (dbus-run-session) and dunst on it; the test binary's Dunst test
# sends a notification, finds it on screen and clicks it.
#   scripts/notify-e2e.sh path/to/test_desktop [screenshot folder]
set -euo pipefail
TEST=${1:?path to test_desktop}
SHOTS=${2:-}
for tool in Xvfb dunst dunstctl dbus-run-session xwininfo; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/setup-deps.sh installs it)" >&2; exit 1; }
done
WORK=$(mktemp -d)
XVFB_PID=""
cleanup() { [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null; wait 2>/dev/null || true; rm -rf "$WORK"; }
trap cleanup EXIT

n=80
while [ -e "/tmp/.X${n}-lock" ] || [ -e "/tmp/.X11-unix/X${n}" ]; do n=$((n + 1)); done
export DISPLAY=":$n"
Xvfb "$DISPLAY" -screen 0 1024x600x24 -nolisten tcp >/dev/null 2>&1 & XVFB_PID=$!
for _ in $(seq 50); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done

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

export XDG_RUNTIME_DIR="$WORK/runtime"; mkdir -m 700 "$XDG_RUNTIME_DIR"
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
