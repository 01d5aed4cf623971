#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End-to-end check on GNOME: a headless GNOME Shell (no GPU, no display) with the AppIndicator
# extension, on a session bus of its own with a private system bus beside it. Sorvel (the demo,
# on an Xvfb display) must register its item with the extension's watcher, with the dashboard's
# line as its tooltip; Show() over D-Bus must map the dashboard's window; the Shell's search
# provider methods must find the demo's air and show it; without the extension the window must
# say how to get the icon, and the icon must follow when the extension comes back.
# Exits 77 (ctest: skipped) with a line saying why where the Shell is not there or cannot start.
#   scripts/gnome-e2e.sh [path/to/sorvel]
set -euo pipefail
SORVEL=${1:-build/src/app/sorvel}
. "$(dirname "$0")/lib/xvfb-tray.sh"
for tool in gnome-shell gsettings gdbus dbus-daemon dbus-run-session xdotool; do
  command -v "$tool" >/dev/null || { echo "gnome-e2e: SKIP: $tool is not installed (scripts/setup-deps.sh installs it)"; exit 77; }
done
[ -f /usr/share/gnome-shell/extensions/ubuntu-appindicators@ubuntu.com/metadata.json ] \
  || { echo "gnome-e2e: SKIP: gnome-shell-extension-appindicator is not installed"; exit 77; }
start_xvfb 70

export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" XDG_DATA_HOME="$WORK/home/.local/share"
export XDG_STATE_HOME="$WORK/state" XDG_CACHE_HOME="$WORK/cache" TZ=Asia/Seoul
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME" "$XDG_CACHE_HOME"; private_runtime_dir
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

# The Shell asks logind and accounts on the system bus: a private one that lets everything through.
cat >"$WORK/system.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN" "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$WORK/system_bus_socket</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/><allow own="*"/>
    <allow send_type="method_call"/><allow send_type="signal"/><allow send_type="method_return"/><allow send_type="error"/>
    <allow receive_type="method_call"/><allow receive_type="signal"/><allow receive_type="method_return"/><allow receive_type="error"/>
  </policy>
</busconfig>
CONF
dbus-daemon --config-file="$WORK/system.conf" --fork --print-pid >"$WORK/system.pid"
PIDS+=($(cat "$WORK/system.pid"))
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$WORK/system_bus_socket"

set +e
dbus-run-session -- bash -s "$SORVEL" "$WORK" "$(dirname "$0")/lib/xvfb-tray.sh" <<'SESSION'
set -uo pipefail
SORVEL=$1 WORK=$2
eval "$(sed -n '/^stop_sorvel() {/,/^}/p' "$3")" # the shared stop check, without the lib's traps
fail() { echo "gnome-e2e: FAIL: $*"; echo "--- log"; cut -c1-200 "$WORK/log" 2>/dev/null | grep -v "^  " | tail -30; echo "--- shell"; tail -15 "$WORK/shell.log"; exit 1; }
owned() { gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus --method org.freedesktop.DBus.NameHasOwner "$1" 2>/dev/null | grep -q true; }
wait_for() { for _ in $(seq "${2:-100}"); do eval "$1" && return 0; sleep 0.1; done; return 1; }
sorvel_call() { gdbus call --session --dest kr.sorvel.Sorvel --object-path "$1" --method "$2" "${@:3}"; }
extensions() { gsettings set org.gnome.shell enabled-extensions "$1"; }

extensions "['ubuntu-appindicators@ubuntu.com']"
gnome-shell --headless --wayland --no-x11 --virtual-monitor 1280x800 --unsafe-mode >"$WORK/shell.log" 2>&1 & SHELL_PID=$!
if ! wait_for "owned org.gnome.Shell" 150; then
  echo "gnome-e2e: SKIP: GNOME Shell did not start headless here"; tail -5 "$WORK/shell.log"; exit 77
fi
wait_for "owned org.kde.StatusNotifierWatcher" 100 || fail "the AppIndicator extension's watcher did not appear"
echo "gnome-e2e: GNOME Shell and the AppIndicator watcher are up"

XDG_CURRENT_DESKTOP=GNOME "$SORVEL" --demo >"$WORK/log" 2>&1 & SORVEL_PID=$!
items() { gdbus call --session --dest org.kde.StatusNotifierWatcher --object-path /StatusNotifierWatcher \
            --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher RegisteredStatusNotifierItems 2>/dev/null; }
wait_for "items | grep -q StatusNotifierItem" 100 || fail "sorvel's item did not register with the extension's watcher"
item=$(items | grep -oE "':[0-9.]+" | tr -d "'" | head -1)
echo "gnome-e2e: item registered: $item"
wait_for "owned kr.sorvel.Sorvel" 100 || fail "sorvel did not take its bus name"
# The tooltip says the dashboard's line (the demo's air).
wait_for "gdbus call --session --dest $item --object-path /StatusNotifierItem --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierItem ToolTip | grep -q 'PM10'" 100 \
  || fail "the item's tooltip does not say the dashboard's line"

sorvel_call /kr/sorvel/Sorvel kr.sorvel.Sorvel1.Show >/dev/null || fail "Show() failed"
wait_for "grep -q 'Action, Show PopOverViewController.' '$WORK/log'" 100 || fail "Show() did not open the dashboard"
wait_for "xdotool search --onlyvisible --pid $SORVEL_PID >/dev/null 2>&1" 100 || fail "Show() mapped no dashboard window"
echo "gnome-e2e: Show() mapped the dashboard"
if [ -n "${SORVEL_SCREENSHOT_DIR:-}" ]; then
  sleep 1
  gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell/Screenshot --method org.gnome.Shell.Screenshot.Screenshot \
    false false "$SORVEL_SCREENSHOT_DIR/gnome-top-bar.png" >/dev/null || echo "gnome-e2e: no screenshot"
fi

# The Shell's search provider, as the Shell calls it.
provider=/kr/sorvel/Sorvel/SearchProvider
found=$(sorvel_call $provider org.gnome.Shell.SearchProvider2.GetInitialResultSet "['미세먼지']") || fail "GetInitialResultSet failed"
id=$(echo "$found" | grep -oE "'[^']+\|air'" | head -1 | tr -d "'")
[ -n "$id" ] || fail "the search found no air: $found"
metas=$(sorvel_call $provider org.gnome.Shell.SearchProvider2.GetResultMetas "['$id']") || fail "GetResultMetas failed"
echo "$metas" | grep -q "미세먼지" || fail "the result's meta does not say the air: $metas"
sorvel_call $provider org.gnome.Shell.SearchProvider2.ActivateResult "$id" "['미세먼지']" 0 >/dev/null || fail "ActivateResult failed"
sorvel_call /kr/sorvel/Sorvel kr.sorvel.Sorvel1.Places | grep -q "true" || fail "no place is shown after ActivateResult"
echo "gnome-e2e: the search provider found '$id'"
stop_sorvel "$SORVEL_PID" "$WORK/log"

# Without the extension: the window says how to get the icon; switched on again, the icon follows.
extensions "[]"
wait_for "! owned org.kde.StatusNotifierWatcher" 100 || fail "the watcher stayed after the extension was switched off"
XDG_CURRENT_DESKTOP=GNOME "$SORVEL" --demo >"$WORK/log" 2>&1 & SORVEL_PID=$!
wait_for "grep -q 'Say How To Show The Icon On GNOME' '$WORK/log'" 150 || fail "the window did not say how to get the icon on GNOME"
wait_for "owned kr.sorvel.Sorvel" 150 || fail "sorvel did not take its bus name without a tray"
echo "gnome-e2e: without the extension the window says how to get the icon"
extensions "['ubuntu-appindicators@ubuntu.com']"
# Qt decides once per process whether it speaks to a StatusNotifierItem host: a start takes
# the running one's place by itself, and its item registers.
wait_for "grep -q 'A Tray Appeared' '$WORK/log'" 300 || fail "the icon did not follow the extension"
wait "$SORVEL_PID" || fail "the replaced sorvel did not end cleanly"
wait_for "items | grep -q StatusNotifierItem" 300 || fail "the item did not register after the extension came back"
echo "gnome-e2e: the icon followed the extension, no restart by hand"
NEXT_PID=$(pgrep -n -f -- "$SORVEL --demo") || fail "no sorvel in the replaced one's place"
kill -TERM "$NEXT_PID"; for _ in $(seq 50); do kill -0 "$NEXT_PID" 2>/dev/null || break; sleep 0.1; done

# Not running, activated through its bus name (as the menu entry, DBusActivatable, and the
# search do): the bus starts it from its service file and it shows the dashboard.
mkdir -p "$XDG_DATA_HOME/dbus-1/services"
printf '[D-BUS Service]\nName=kr.sorvel.Sorvel\nExec=%s --demo\n' "$(readlink -f "$SORVEL")" >"$XDG_DATA_HOME/dbus-1/services/kr.sorvel.Sorvel.service"
gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus --method org.freedesktop.DBus.ReloadConfig >/dev/null
timeout 30 gdbus call --session --dest kr.sorvel.Sorvel --object-path /kr/sorvel/Sorvel --method org.freedesktop.Application.Activate "{}" >/dev/null \
  || fail "activation through the bus name did not start sorvel"
ACTIVATED_PID=$(pgrep -n -f -- "$(readlink -f "$SORVEL") --demo") || fail "no sorvel after the activation"
wait_for "xdotool search --onlyvisible --pid $ACTIVATED_PID >/dev/null 2>&1" 100 || fail "the activated sorvel showed no dashboard"
echo "gnome-e2e: activated through its bus name, it shows the dashboard"
kill -TERM "$ACTIVATED_PID"; for _ in $(seq 50); do kill -0 "$ACTIVATED_PID" 2>/dev/null || break; sleep 0.1; done
kill "$SHELL_PID" 2>/dev/null
echo "gnome-e2e: PASS"
SESSION
status=$?
exit $status
