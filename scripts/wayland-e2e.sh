#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sorvel under a Wayland compositor (weston's headless backend): without a tray the dashboard
# is an ordinary window, a second start hands over to the first, and the test binary's Wayland
# test checks that the detail screens are dialogs of the dashboard (and takes a screenshot).
#   scripts/wayland-e2e.sh path/to/sorvel path/to/test_desktop [screenshot folder]
set -euo pipefail
SORVEL=${1:?path to sorvel}
TEST=${2:?path to test_desktop}
SHOTS=${3:-}
. "$(dirname "$0")/lib/xvfb-tray.sh"
need_tools weston
fail() { echo "wayland-e2e: FAIL: $*"; echo "--- log"; cut -c1-200 "$WORK/log" 2>/dev/null | tail -20; exit 1; }

private_runtime_dir
export XDG_CONFIG_HOME="$WORK/config" XDG_STATE_HOME="$WORK/state" XDG_CACHE_HOME="$WORK/cache" TZ=Asia/Seoul
export WAYLAND_DISPLAY=wl-sorvel QT_QPA_PLATFORM=wayland
unset DISPLAY
weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --width=1280 --height=800 >"$WORK/weston.log" 2>&1 & PIDS+=($!)
for _ in $(seq 50); do [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] || fail "weston did not start: $(tail -3 "$WORK/weston.log")"

"$SORVEL" --demo >"$WORK/log" 2>&1 & SORVEL_PID=$!; PIDS+=($SORVEL_PID)
for _ in $(seq 100); do grep -q "Fail, Could't get NSStatusBar Item." "$WORK/log" && break; sleep 0.1; done
grep -q "Fail, Could't get NSStatusBar Item." "$WORK/log" || fail "no tray-less start"
sleep 1
kill -0 "$SORVEL_PID" 2>/dev/null || fail "sorvel ended under Wayland"

status=0
timeout 20 "$SORVEL" --demo >"$WORK/second" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "a second start ended with status $status: $(cat "$WORK/second")"
for _ in $(seq 50); do grep -q "Another Start Asked For The Dashboard." "$WORK/log" && break; sleep 0.1; done
grep -q "Another Start Asked For The Dashboard." "$WORK/log" || fail "the second start did not reach the first"

stop_sorvel "$SORVEL_PID" "$WORK/log"

SORVEL_TEST_WAYLAND=1 SORVEL_SCREENSHOT_DIR="$SHOTS" "$TEST" --gtest_filter="Wayland.*"
echo "wayland-e2e: PASS"
