#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a screen reader reads: Xvfb, a D-Bus session of its own with the AT-SPI bus
# (at-spi2-core), sorvel on its demo, and its accessible tree walked with pyatspi
# (scripts/lib/a11y-walk.py): once with no tray (the dashboard a window), once with the trayer
# tray host and the dashboard opened from the icon as a popup.
#   scripts/a11y-e2e.sh [path/to/sorvel]
set -euo pipefail
SORVEL=$(realpath "${1:-build/src/app/sorvel}")
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/lib/xvfb-tray.sh"
need_tools dbus-run-session trayer xdotool
PY=/usr/bin/python3; [ -x "$PY" ] || PY=python3
"$PY" -c "import pyatspi" 2>/dev/null || { echo "a11y-e2e: python3-pyatspi is missing (scripts/setup-deps.sh installs it)"; exit 1; }
LAUNCHER=/usr/libexec/at-spi-bus-launcher
[ -x "$LAUNCHER" ] || { echo "a11y-e2e: at-spi2-core is missing (scripts/setup-deps.sh installs it)"; exit 1; }
private_runtime_dir
export TZ=Asia/Seoul QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 LANG=ko_KR.UTF-8

walk() { # mode: window or popup
  export XDG_CONFIG_HOME="$WORK/$1/config" XDG_STATE_HOME="$WORK/$1/state" XDG_CACHE_HOME="$WORK/$1/cache"
  mkdir -p "$WORK/$1"
  local status=0
  dbus-run-session -- bash -c '
    "$0" --launch-immediately >/dev/null 2>&1 & BUS=$!
    sleep 1
    "$1" --demo >"$2/log" 2>&1 & SORVEL=$!
    if [ "$5" = popup ]; then
      . "$6/lib/tray-icon.sh"
      for _ in $(seq 60); do [ -n "$(tray_icon_line sorvel)" ] && break; sleep 0.2; done
      sleep 2
      click_tray_icon "$(tray_icon_line sorvel)"
    fi
    "$3" "$4"; status=$?
    kill -TERM $SORVEL 2>/dev/null; wait $SORVEL 2>/dev/null
    kill $BUS 2>/dev/null
    exit $status' "$LAUNCHER" "$SORVEL" "$WORK/$1" "$PY" "$HERE/lib/a11y-walk.py" "$1" "$HERE" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "a11y-e2e: FAIL ($1); --- log"; cut -c1-200 "$WORK/$1/log" | grep -v "^  " | tail -20
    exit "$status"
  fi
  echo "a11y-e2e: $1 read"
}

start_xvfb 85
walk window
kill "$XVFB_PID"; wait "$XVFB_PID" 2>/dev/null || true
start_xvfb_tray 85
walk popup
echo "a11y-e2e: PASS"
