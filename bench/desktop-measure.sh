#!/usr/bin/env bash
# Desktop figures of Sorvel next to a minimal Qt 6 tray application with a chart popup (built
# here, bench/minimal-tray), on Xvfb with the trayer tray host, over RUNS runs (default 5):
#  - start: time and CPU time (/proc/PID/stat, all threads) from exec to the tray icon embedded
#    in the tray (xwininfo);
#  - memory: resident set size (VmRSS, /proc) 30 s after the first refresh, the popover opened
#    and closed once;
#  - idle: CPU time (/proc/PID/stat) and wake-ups (context switches of all threads,
#    /proc/PID/task/*/status) over 60 s with the popover closed;
#  - period: Sorvel alone with its refresh period shortened to PERIOD seconds (default 60) and
#    every refresh asking for everything (the benchmark's own variables), the popover closed,
#    over PERIODS periods (default 3): the refreshes it made (log lines), CPU time and wake-ups,
#    i.e. the cost of one whole background refresh, set beside the same refresh headless
#    (bench_refresh's BM_DemoRefresh, on the same demo provider).
# Public tools only. Prints one line per run, the medians and the ratios against their goals:
# CPU to the icon <= 1.2x the floor's, memory <= 1.25x, idle equal, one refresh in the running
# application <= 2x the headless one.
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
# Context switches per thread ("tid count" lines); a thread that ends between two samples would
# take its count with it, so differences are summed over the threads present in both.
thread_switches() { for f in /proc/"$1"/task/*/status; do awk -v t="${f%/status}" '/ctxt_switches/{s += $2} END {n = split(t, p, "/"); print p[n], s}' "$f" 2>/dev/null; done; }
switch_delta() { awk 'NR == FNR {a[$1] = $2; next} ($1 in a) {d += $2 - a[$1]} END {print d + 0}' "$1" "$2"; }
switches() { thread_switches "$1" >"$WORK/switches.$2"; }
rss_kb() { awk '/VmRSS/{print $2}' "/proc/$1/status"; }

measure() { # $1: name, $2: class, rest: command
  local name=$1 cls=$2; shift 2
  local t0 t1 pid line rss c0 c1 cstart
  rm -rf "$WORK/home"; mkdir -p "$WORK/home"
  t0=$(now_ms)
  XDG_CONFIG_HOME="$WORK/home/config" XDG_STATE_HOME="$WORK/home/state" XDG_CACHE_HOME="$WORK/home/cache" TZ=Asia/Seoul "$@" >"$WORK/$name.log" 2>&1 &
  pid=$!
  line=""
  for _ in $(seq 400); do line=$(tray_icon_line "$cls"); [ -n "$line" ] && break; sleep 0.025; done
  t1=$(now_ms)
  cstart=$(cpu_ticks "$pid")
  [ -n "$line" ] || { echo "$name: no tray icon"; kill "$pid"; return 1; }
  sleep 1 # the first refresh
  click_tray_icon "$line"; sleep 1; click_tray_icon "$line"; sleep 0.5
  sleep "$SETTLE"
  rss=$(rss_kb "$pid")
  c0=$(cpu_ticks "$pid"); switches "$pid" 0
  sleep "$IDLE"
  c1=$(cpu_ticks "$pid"); switches "$pid" 1
  kill -TERM "$pid"; wait "$pid" 2>/dev/null || true
  local tick; tick=$(getconf CLK_TCK)
  echo "$name start_ms=$((t1 - t0)) start_cpu_ms=$((cstart * 1000 / tick)) rss_kb=$rss idle_cpu_ms=$(( (c1 - c0) * 1000 / tick )) idle_wakeups=$(switch_delta "$WORK/switches.0" "$WORK/switches.1")" | tee -a "$WORK/results"
}

for run in $(seq "$RUNS"); do
  measure sorvel sorvel "$SORVEL" --demo
  measure minimal minimal-tray "$MINIMAL"
done

PERIOD=${PERIOD:-60}
PERIODS=${PERIODS:-3}
measure_period() {
  local pid line c0 c1 r0 r1 tick
  rm -rf "$WORK/home"; mkdir -p "$WORK/home"
  SORVEL_REFRESH_SECONDS_FOR_BENCHMARK=$PERIOD SORVEL_ASK_EVERYTHING_FOR_BENCHMARK=1 XDG_CONFIG_HOME="$WORK/home/config" XDG_STATE_HOME="$WORK/home/state" \
    XDG_CACHE_HOME="$WORK/home/cache" TZ=Asia/Seoul "$SORVEL" --demo >"$WORK/period.log" 2>&1 &
  pid=$!
  line=""
  for _ in $(seq 400); do line=$(tray_icon_line sorvel); [ -n "$line" ] && break; sleep 0.025; done
  [ -n "$line" ] || { echo "period: no tray icon"; kill "$pid"; return 1; }
  sleep 2
  click_tray_icon "$line"; sleep 1; click_tray_icon "$line"; sleep 1
  r0=$(grep -c "Action, Refresh Sorvel Data" "$WORK/period.log" || true)
  c0=$(cpu_ticks "$pid"); switches "$pid" 0
  sleep $((PERIOD * PERIODS))
  c1=$(cpu_ticks "$pid"); switches "$pid" 1
  r1=$(grep -c "Action, Refresh Sorvel Data" "$WORK/period.log" || true)
  kill -TERM "$pid"; wait "$pid" 2>/dev/null || true
  tick=$(getconf CLK_TCK)
  local refreshes=$((r1 - r0)) cpu=$(( (c1 - c0) * 1000 / tick ))
  echo "period ${PERIOD}s x $PERIODS, popover closed: refreshes=$refreshes cpu_ms=$cpu wakeups=$(switch_delta "$WORK/switches.0" "$WORK/switches.1")"
  [ "$refreshes" -gt 0 ] || return 0
  local headless
  headless=$("$(dirname "$SORVEL")/../../bench/bench_refresh" --benchmark_filter=BM_DemoRefresh 2>/dev/null | awk '/BM_DemoRefresh/ {print $4}')
  awk -v c="$cpu" -v n="$refreshes" -v h="$headless" 'BEGIN {
    printf "one whole refresh: running application %.1f ms CPU, headless %.1f ms: %.2fx (goal <= 2x)\n", c / n, h, (c / n) / h }'
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
echo "--- medians over $RUNS runs (settle ${SETTLE}s, idle ${IDLE}s)"
for name in sorvel minimal; do
  for key in start_ms start_cpu_ms rss_kb idle_cpu_ms idle_wakeups; do
    printf '%s %s=%s\n' "$name" "$key" "$(grep "^$name " "$WORK/results" | grep -oE "$key=[0-9]+" | cut -d= -f2 | median)"
  done
done
ratio() { # $1: key, $2: goal text
  local s m
  s=$(grep "^sorvel " "$WORK/results" | grep -oE "$1=[0-9]+" | cut -d= -f2 | median)
  m=$(grep "^minimal " "$WORK/results" | grep -oE "$1=[0-9]+" | cut -d= -f2 | median)
  awk -v s="$s" -v m="$m" -v k="$1" -v g="$2" 'BEGIN { if (m > 0) printf "%s: sorvel %s, floor %s: %.2fx (goal %s)\n", k, s, m, s / m, g; else printf "%s: sorvel %s, floor %s (goal %s)\n", k, s, m, g }'
}
echo "--- against the floor"
ratio start_cpu_ms "<= 1.2x"
ratio rss_kb "<= 1.25x"
ratio idle_cpu_ms "equal"
ratio idle_wakeups "equal"
if [ "$PERIODS" -gt 0 ]; then
  measure_period
fi
