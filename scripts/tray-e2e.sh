#!/usr/bin/env bash
# End-to-end check of the tray icon on a real X server: Xvfb with the trayer tray host, sorvel
# on its demo provider. The icon must be embedded in the tray, a click must open the dashboard
# and a second click close it, and SIGTERM must end sorvel cleanly.
#   scripts/tray-e2e.sh [path/to/sorvel]
set -euo pipefail
SORVEL=${1:-build/src/sorvel}
for tool in Xvfb trayer xdotool xwininfo; do
  command -v "$tool" >/dev/null || { echo "tray-e2e: $tool is missing (scripts/setup-deps.sh installs it)"; exit 1; }
done

WORK=$(mktemp -d)
PIDS=()
cleanup() {
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

# A free display number.
N=97
while [ -e "/tmp/.X${N}-lock" ] || [ -e "/tmp/.X11-unix/X${N}" ]; do N=$((N + 1)); done
export DISPLAY=":$N"
Xvfb "$DISPLAY" -screen 0 1024x600x24 -nolisten tcp >/dev/null 2>&1 & PIDS+=($!)
for _ in $(seq 50); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done
trayer --edge top --align right --widthtype pixel --width 120 --height 28 --SetDockType true --transparent false >/dev/null 2>&1 & PIDS+=($!)
sleep 0.5

export XDG_CONFIG_HOME="$WORK/config" XDG_STATE_HOME="$WORK/state" TZ=Asia/Seoul
unset QT_QPA_PLATFORM
"$SORVEL" --demo >"$WORK/log" 2>&1 & SORVEL_PID=$!; PIDS+=($SORVEL_PID)

fail() { echo "tray-e2e: FAIL: $*"; echo "--- log"; cut -c1-200 "$WORK/log" | tail -20; exit 1; }

# The icon: a window of class sorvel inside trayer's panel.
icon=""
for _ in $(seq 100); do
  icon=$(xwininfo -root -tree 2>/dev/null | awk '/"panel": \("panel" "trayer"\)/{p=1; next} p && /\("sorvel" "sorvel"\)/{print; exit}')
  [ -n "$icon" ] && break
  sleep 0.1
done
[ -n "$icon" ] || fail "no tray icon embedded in trayer"
# "  0x400006 "Sorvel": ("sorvel" "sorvel")  22x26+0+0  +1001+1"
geometry=$(echo "$icon" | grep -oE '\+[0-9]+\+[0-9]+$')
size=$(echo "$icon" | grep -oE '[0-9]+x[0-9]+\+' | head -1)
x=$(echo "$geometry" | cut -d+ -f2); y=$(echo "$geometry" | cut -d+ -f3)
w=${size%%x*}; h=${size#*x}; h=${h%+}
cx=$((x + w / 2)); cy=$((y + h / 2))
echo "tray-e2e: icon embedded at ${cx},${cy}"

grep -q "\[AppDelegate\] Success, Set NSStatusBar Button Image and Action." "$WORK/log" || fail "no status item line"
sleep 1
xdotool mousemove "$cx" "$cy" click 1
for _ in $(seq 50); do grep -q "Action, Show PopOverViewController." "$WORK/log" && break; sleep 0.1; done
grep -q "Action, Show PopOverViewController." "$WORK/log" || fail "a click did not open the dashboard"
sleep 0.5
xwininfo -root -tree | grep -qE '"(DEMO — )?Sorvel": \("sorvel" "sorvel"\)  [0-9]{3}x[0-9]{3}' || fail "no dashboard window is mapped"
xdotool mousemove "$cx" "$cy" click 1
for _ in $(seq 50); do grep -q "Action, Close PopOverViewController." "$WORK/log" && break; sleep 0.1; done
grep -q "Action, Close PopOverViewController." "$WORK/log" || fail "a second click did not close the dashboard"

kill -TERM "$SORVEL_PID"
status=0
wait "$SORVEL_PID" || status=$?
[ "$status" -eq 0 ] || fail "sorvel ended with status $status on SIGTERM"
grep -q "\[AppDelegate\] Action, Quit Sorvel." "$WORK/log" || fail "no quit line"
echo "tray-e2e: PASS"
