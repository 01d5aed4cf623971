#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End-to-end check of the tray icon on a real X server: Xvfb with the trayer tray host, sorvel
# on its demo provider. The icon must be embedded in the tray (a dark one: with the light glyph),
# a click must open the dashboard and a second click close it, the tray menu's places must
# switch the place from the keyboard, and SIGTERM must end sorvel cleanly.
#   scripts/tray-e2e.sh [path/to/sorvel]
set -euo pipefail
SORVEL=${1:-build/src/app/sorvel}
. "$(dirname "$0")/lib/xvfb-tray.sh"


# A dark panel under the light default theme: the icon must take the light glyph.
start_xvfb_tray 97 0x202225

export XDG_CONFIG_HOME="$WORK/config" XDG_STATE_HOME="$WORK/state" XDG_CACHE_HOME="$WORK/cache" TZ=Asia/Seoul
private_runtime_dir
# Two saved places; "현재 위치" (with a position it gave before) is the current one.
mkdir -p "$XDG_CONFIG_HOME/sorvel"
printf "[General]\nSV_COORDINATE_LATITUDE_KEY=37.5665\nSV_COORDINATE_LONGITUDE_KEY=126.978\n" >"$XDG_CONFIG_HOME/sorvel/sorvel.conf"
"$SORVEL" --add-place 집 "37.5665, 126.978" >/dev/null 2>&1
"$SORVEL" --add-place 회사 "37.4979, 127.0276" >/dev/null 2>&1
"$SORVEL" --demo >"$WORK/log" 2>&1 & SORVEL_PID=$!; PIDS+=($SORVEL_PID)

fail() { echo "tray-e2e: FAIL: $*"; echo "--- log"; cut -c1-200 "$WORK/log" | grep -v "^  " | tail -40; exit 1; }

# The icon's line once trayer has settled it: the panel moves it while it lays out, and a click
# at a place read before then misses it (seen under the sanitizer build on a loaded machine).
settled_icon() {
  local last="" now=""
  for _ in $(seq 30); do
    now=$(tray_icon_line sorvel)
    [ -n "$now" ] && [ "$now" = "$last" ] && break
    last=$now
    sleep 0.2
  done
  echo "$now"
}

# The icon: a window of class sorvel inside trayer's panel.
icon=""
for _ in $(seq 100); do
  icon=$(tray_icon_line sorvel)
  [ -n "$icon" ] && break
  sleep 0.1
done
[ -n "$icon" ] || fail "no tray icon embedded in trayer"
echo "tray-e2e: icon embedded: $icon"

# The line follows the icon's show(); the tray may embed the icon before it is written.
for _ in $(seq 50); do grep -q "\[AppDelegate\] Success, Set NSStatusBar Button Image and Action." "$WORK/log" && break; sleep 0.1; done
grep -q "\[AppDelegate\] Success, Set NSStatusBar Button Image and Action." "$WORK/log" || fail "no status item line"
for _ in $(seq 50); do grep -q "\[TrayShell\] Action, The Panel Is Dark: The Light Glyph." "$WORK/log" && break; sleep 0.1; done
grep -q "\[TrayShell\] Action, The Panel Is Dark: The Light Glyph." "$WORK/log" || fail "the dark panel kept the dark glyph"
sleep 1
click_tray_icon "$(settled_icon)"
for _ in $(seq 100); do grep -q "Action, Show PopOverViewController." "$WORK/log" && break; sleep 0.1; done
grep -q "Action, Show PopOverViewController." "$WORK/log" || fail "a click did not open the dashboard"
sleep 0.5
xwininfo -root -tree | grep -qE '"(DEMO — )?Sorvel": \("sorvel" "sorvel"\)  [0-9]{3}x[0-9]{3}' || fail "no dashboard window is mapped"
click_tray_icon "$(settled_icon)"
for _ in $(seq 100); do grep -q "Action, Close PopOverViewController." "$WORK/log" && break; sleep 0.1; done
grep -q "Action, Close PopOverViewController." "$WORK/log" || fail "a second click did not close the dashboard"

# The tray menu from the keyboard: 대시보드 열기, 장소 ▸ (현재 위치, 집, 회사): the office.
sleep 0.5
# Slow enough for the sanitizer build on two cores: each menu is given time to open.
click_tray_icon "$(settled_icon)" 3
sleep 2
xdotool key Down; sleep 0.4; xdotool key Down; sleep 0.4; xdotool key Right; sleep 1
xdotool key Down; sleep 0.4; xdotool key Down; sleep 0.4; xdotool key Return
# The office is current: in the settings a moment after the switch's line (the line comes first,
# which a slow build shows).
office_is_current() { grep -q "^SV_PLACE_CURRENT_KEY=p2$" "$XDG_CONFIG_HOME/sorvel/sorvel.conf" 2>/dev/null; }
for _ in $(seq 100); do office_is_current && break; sleep 0.1; done
grep -q "\[Places\] Action, Switch To Another Place." "$WORK/log" || fail "the tray menu's places did not switch"
office_is_current || fail "the office is not the current place"

# A second start opens the running one's dashboard and ends at once with status 0.
status=0
timeout 20 "$SORVEL" --demo >"$WORK/second" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "a second start ended with status $status: $(cat "$WORK/second")"
grep -q "already running" "$WORK/second" || fail "the second start did not say it handed over"
for _ in $(seq 50); do [ "$(grep -c "Action, Show PopOverViewController." "$WORK/log")" -ge 2 ] && break; sleep 0.1; done
[ "$(grep -c "Action, Show PopOverViewController." "$WORK/log")" -ge 2 ] || fail "the second start did not open the dashboard"
[ "$(xwininfo -root -tree | grep -c '("sorvel" "sorvel")')" -ge 1 ] || fail "no second window expected, and no first either"

stop_sorvel "$SORVEL_PID" "$WORK/log"
echo "tray-e2e: PASS"
