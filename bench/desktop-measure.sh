#!/usr/bin/env bash
# Desktop figures of Sorvel next to a minimal Qt 6 tray application with a chart popup (built
# here, bench/minimal-tray), on Xvfb with the trayer tray host, over RUNS runs (default 5):
#  - start: time from exec to the tray icon embedded in the tray (xwininfo);
#  - memory: resident set size (VmRSS, /proc) 30 s after the first refresh, the popover opened
#    and closed once;
#  - idle: CPU time (/proc/PID/stat) and wake-ups (context switches of all threads,
#    /proc/PID/task/*/status) over 60 s with the popover closed.
# Public tools only. Prints one line per run and the medians.
#   bench/desktop-measure.sh [path/to/sorvel]
set -euo pipefail
cd "$(dirname "$0")/.."
SORVEL=${1:-build/src/app/sorvel}
RUNS=${RUNS:-5}
SETTLE=${SETTLE:-30}
IDLE=${IDLE:-60}

. scripts/lib/xvfb-tray.sh

cmake -S bench/minimal-tray -B "$WORK/minimal-build" -G Ninja >/dev/null
cmake --build "$WORK/minimal-build" >/dev/null
MINIMAL="$WORK/minimal-build/minimal-tray"

start_xvfb_tray 90
sleep 0.5

now_ms() { date +%s%3N; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/ctxt_switches/{s += $2} END {print s}'; }
rss_kb() { awk '/VmRSS/{print $2}' "/proc/$1/status"; }

measure() { # $1: name, $2: class, rest: command
  local name=$1 cls=$2; shift 2
  local t0 t1 pid line rss c0 c1 s0 s1
  rm -rf "$WORK/home"; mkdir -p "$WORK/home"
  t0=$(now_ms)
  XDG_CONFIG_HOME="$WORK/home/config" XDG_STATE_HOME="$WORK/home/state" TZ=Asia/Seoul "$@" >"$WORK/$name.log" 2>&1 &
  pid=$!
  line=""
  for _ in $(seq 400); do line=$(tray_icon_line "$cls"); [ -n "$line" ] && break; sleep 0.025; done
  t1=$(now_ms)
  [ -n "$line" ] || { echo "$name: no tray icon"; kill "$pid"; return 1; }
  sleep 1 # the first refresh
  click_tray_icon "$line"; sleep 1; click_tray_icon "$line"; sleep 0.5
  sleep "$SETTLE"
  rss=$(rss_kb "$pid")
  c0=$(cpu_ticks "$pid"); s0=$(switches "$pid")
  sleep "$IDLE"
  c1=$(cpu_ticks "$pid"); s1=$(switches "$pid")
  kill -TERM "$pid"; wait "$pid" 2>/dev/null || true
  local tick; tick=$(getconf CLK_TCK)
  echo "$name start_ms=$((t1 - t0)) rss_kb=$rss idle_cpu_ms=$(( (c1 - c0) * 1000 / tick )) idle_wakeups=$((s1 - s0))" | tee -a "$WORK/results"
}

for run in $(seq "$RUNS"); do
  measure sorvel sorvel "$SORVEL" --demo
  measure minimal minimal-tray "$MINIMAL"
done

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
echo "--- medians over $RUNS runs (settle ${SETTLE}s, idle ${IDLE}s)"
for name in sorvel minimal; do
  for key in start_ms rss_kb idle_cpu_ms idle_wakeups; do
    printf '%s %s=%s\n' "$name" "$key" "$(grep "^$name " "$WORK/results" | grep -oE "$key=[0-9]+" | cut -d= -f2 | median)"
  done
done
