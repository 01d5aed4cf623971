#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End-to-end check of the tray icon through the StatusNotifierItem protocol (KDE, GNOME with
# the AppIndicator extension, Xfce): Xvfb, a session bus of its own, openbox and xfce4-panel,
# whose status tray is the host. The item must be registered with the watcher, an activation
# (what a host sends on a click) must open the dashboard and a second close it, and SIGTERM
# must end sorvel cleanly.
#   scripts/sni-e2e.sh [path/to/sorvel]
set -euo pipefail
SORVEL=${1:-build/src/app/sorvel}
. "$(dirname "$0")/lib/xvfb-tray.sh"
need_tools openbox xfce4-panel dbus-run-session dbus-send
start_xvfb 60

export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" XDG_STATE_HOME="$WORK/state" XDG_CACHE_HOME="$WORK/cache"
export TZ=Asia/Seoul
mkdir -p "$HOME"; private_runtime_dir
unset QT_QPA_PLATFORM

dbus-run-session -- bash -s "$SORVEL" "$WORK" "$(dirname "$0")/lib/xvfb-tray.sh" <<'SESSION'
set -uo pipefail
SORVEL=$1 WORK=$2
eval "$(sed -n '/^stop_sorvel() {/,/^}/p' "$3")" # the shared stop check, without the lib's traps
fail() { echo "sni-e2e: FAIL: $*"; echo "--- log"; cut -c1-200 "$WORK/log" 2>/dev/null | grep -v "^  " | tail -30; exit 1; }
watcher() { dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
              org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher "string:$1" 2>/dev/null; }
openbox >/dev/null 2>&1 &
XFCE_PANEL_MIGRATE_DEFAULT=1 xfce4-panel --disable-wm-check >"$WORK/panel.log" 2>&1 &
for _ in $(seq 100); do watcher IsStatusNotifierHostRegistered | grep -q "boolean true" && break; sleep 0.1; done
watcher IsStatusNotifierHostRegistered | grep -q "boolean true" || fail "xfce4-panel registered no StatusNotifierItem host"

"$SORVEL" --demo >"$WORK/log" 2>&1 & SORVEL_PID=$!
item=""
for _ in $(seq 100); do
  item=$(watcher RegisteredStatusNotifierItems | grep -oE '"[^"]+"' | tr -d '"' | head -1)
  [ -n "$item" ] && break
  sleep 0.1
done
[ -n "$item" ] || fail "sorvel registered no StatusNotifierItem"
echo "sni-e2e: item registered: $item"
grep -q "\[AppDelegate\] Success, Set NSStatusBar Button Image and Action." "$WORK/log" || fail "no status item line"
# The item's bus name and object path, as the watcher lists it ("name/path" or "name").
service=${item%%/*}; path=/${item#*/}; [ "$path" = "/$item" ] && path=/StatusNotifierItem
sleep 1
activate() { dbus-send --session --print-reply --dest="$service" "$path" org.kde.StatusNotifierItem.Activate int32:900 int32:10 >/dev/null; }
activate || fail "the item did not take Activate"
for _ in $(seq 50); do grep -q "Action, Show PopOverViewController." "$WORK/log" && break; sleep 0.1; done
grep -q "Action, Show PopOverViewController." "$WORK/log" || fail "an activation did not open the dashboard"
sleep 0.5
activate
for _ in $(seq 50); do grep -q "Action, Close PopOverViewController." "$WORK/log" && break; sleep 0.1; done
grep -q "Action, Close PopOverViewController." "$WORK/log" || fail "a second activation did not close the dashboard"

stop_sorvel "$SORVEL_PID" "$WORK/log"
kill %1 %2 2>/dev/null
echo "sni-e2e: PASS"
SESSION
