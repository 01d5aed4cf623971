#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Desktop figures of Sorvel next to two floors, on Xvfb with the trayer tray host, over RUNS runs
# (default 5), interleaved:
#  - the bare floor: a minimal Qt 6 tray application with a chart popup (bench/minimal-tray);
#  - the fairer floor: the same application doing what Sorvel's job cannot do without: its popup
#    also shows a few lines of Korean text in the desktop's font for Korean, and it makes one
#    HTTPS GET through QNetworkAccessManager to a local TLS server with a test certificate
#    (bench/tls-server.py) before its icon (minimal-tray --fair).
# For each: start: time and CPU time (/proc/PID/stat, all threads) from exec to the tray icon
# embedded in the tray (xwininfo); memory 30 s after the first refresh, the popover opened and
# closed once: resident (VmRSS), proportional (Pss) and private (Private_Clean + Private_Dirty)
# from /proc/PID/smaps_rollup; idle: CPU time and wake-ups (context switches of all threads,
# /proc/PID/task/*/status) over 60 s with the popover closed.
# Places: Sorvel again with five saved places (the current one shown, the others kept): its
# memory against one place's, and what a switch to a place with a current cache costs
# (build/bench/place_switch: CPU to a redrawn dashboard, offscreen).
# Period: Sorvel alone with its refresh period shortened to PERIOD seconds (default 20) and every
# refresh asking for everything (the benchmark's own variables), the popover closed, over
# PERIODS periods (default 9: CPU time is counted in 10 ms ticks, and over a few refreshes each
# one's figure would be uncertain by several ms): the refreshes it made (log lines), CPU time and
# wake-ups, i.e. the cost of one whole background refresh, set beside the same refresh headless (bench_refresh's
# BM_DemoRefresh, on the same demo provider, every thread's CPU counted as here).
# Public tools only. Prints one line per run, the medians and the ratios against both floors with
# the goals (against the fairer floor: CPU to the icon <= 1.2x, PSS <= 1.25x, idle equal; one
# refresh in the running application <= 1.5x the headless one; five places at most 2 MiB above
# one, a switch at most 30 ms of CPU).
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

# The fairer floor's HTTPS server: a test certificate for 127.0.0.1, made here.
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$WORK/tls-key.pem" -out "$WORK/tls-cert.pem" -days 1 -subj /CN=localhost \
  -addext "subjectAltName=IP:127.0.0.1,DNS:localhost" >/dev/null 2>&1
/usr/bin/python3 bench/tls-server.py "$WORK/tls-port" "$WORK/tls-cert.pem" "$WORK/tls-key.pem" & PIDS+=($!)
for _ in $(seq 50); do [ -s "$WORK/tls-port" ] && break; sleep 0.1; done
export MINIMAL_HTTPS_URL="https://127.0.0.1:$(cat "$WORK/tls-port")/" MINIMAL_HTTPS_CA="$WORK/tls-cert.pem"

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
pss_kb() { awk '/^Pss:/{print $2}' "/proc/$1/smaps_rollup"; }
private_kb() { awk '/^Private_(Clean|Dirty):/{s += $2} END {print s}' "/proc/$1/smaps_rollup"; }
# Five saved places, in five cities, the first of them current (before the start).
add_places() {
  local home=$1
  local names=(집 회사 부모님댁 부산 제주) coords=("37.5665, 126.978" "37.2636, 127.0286" "35.8714, 128.6014" "35.1796, 129.0756" "33.4996, 126.5312")
  for i in 0 1 2 3 4; do
    XDG_CONFIG_HOME="$home/config" XDG_STATE_HOME="$home/state" XDG_CACHE_HOME="$home/cache" "$SORVEL" --add-place "${names[$i]}" "${coords[$i]}" >/dev/null 2>&1
  done
}

measure() { # $1: name, $2: class, rest: command
  local name=$1 cls=$2; shift 2
  local t0 t1 pid line rss pss private c0 c1 cstart
  rm -rf "$WORK/home"; mkdir -p "$WORK/home"
  [ "$name" = sorvel5 ] && add_places "$WORK/home"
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
  rss=$(rss_kb "$pid"); pss=$(pss_kb "$pid"); private=$(private_kb "$pid")
  c0=$(cpu_ticks "$pid"); switches "$pid" 0
  sleep "$IDLE"
  c1=$(cpu_ticks "$pid"); switches "$pid" 1
  kill -TERM "$pid"; wait "$pid" 2>/dev/null || true
  local tick; tick=$(getconf CLK_TCK)
  echo "$name start_ms=$((t1 - t0)) start_cpu_ms=$((cstart * 1000 / tick)) rss_kb=$rss pss_kb=$pss private_kb=$private idle_cpu_ms=$(( (c1 - c0) * 1000 / tick )) idle_wakeups=$(switch_delta "$WORK/switches.0" "$WORK/switches.1")" | tee -a "$WORK/results"
}

for run in $(seq "$RUNS"); do
  measure sorvel sorvel "$SORVEL" --demo
  measure minimal minimal-tray "$MINIMAL"
  measure fair minimal-tray "$MINIMAL" --fair
  [ "${PLACES:-1}" = 0 ] || measure sorvel5 sorvel "$SORVEL" --demo
done

PERIOD=${PERIOD:-20}
PERIODS=${PERIODS:-9}
# One headless refresh's CPU in ms: the median of five repetitions. A virtual machine's speed
# moves by a fifth or more over minutes, so it is measured before the periods and after them.
headless_refresh() {
  "$(dirname "$SORVEL")/../../bench/bench_refresh" --benchmark_filter=BM_DemoRefresh --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true 2>/dev/null | awk '/BM_DemoRefresh.*_median/ {print $4}'
}
measure_period() {
  local pid line c0 c1 r0 r1 tick before
  before=$(headless_refresh)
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
  local after; after=$(headless_refresh)
  awk -v c="$cpu" -v n="$refreshes" -v b="$before" -v a="$after" 'BEGIN {
    h = (b + a) / 2
    printf "one whole refresh: running application %.1f ms CPU, headless %.1f ms (%.1f before, %.1f after): %.2fx (goal <= 1.5x)\n", c / n, h, b, a, (c / n) / h }'
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
med() { grep "^$1 " "$WORK/results" | grep -oE "$2=[0-9]+" | cut -d= -f2 | median; }
echo "--- medians over $RUNS runs (settle ${SETTLE}s, idle ${IDLE}s)"
for name in sorvel minimal fair sorvel5; do
  grep -q "^$name " "$WORK/results" || continue
  for key in start_ms start_cpu_ms rss_kb pss_kb private_kb idle_cpu_ms idle_wakeups; do
    printf '%s %s=%s\n' "$name" "$key" "$(med "$name" "$key")"
  done
done
ratio() { # $1: key, $2: floor (minimal or fair), $3: goal text
  awk -v s="$(med sorvel "$1")" -v m="$(med "$2" "$1")" -v k="$1" -v f="$2" -v g="$3" 'BEGIN {
    if (m > 0) printf "%s: sorvel %s, %s floor %s: %.2fx (goal %s)\n", k, s, f, m, s / m, g; else printf "%s: sorvel %s, %s floor %s (goal %s)\n", k, s, f, m, g }'
}
for floor in minimal fair; do
  if [ "$floor" = fair ]; then echo "--- against the fairer floor (Korean text, one HTTPS GET)"; else echo "--- against the bare floor"; fi
  ratio start_cpu_ms "$floor" "<= 1.2x"
  ratio rss_kb "$floor" "-"
  ratio pss_kb "$floor" "<= 1.25x"
  ratio private_kb "$floor" "-"
  ratio idle_cpu_ms "$floor" "equal"
  ratio idle_wakeups "$floor" "equal"
done
if grep -q "^sorvel5 " "$WORK/results"; then
  echo "--- five saved places against one"
  for key in rss_kb pss_kb private_kb idle_cpu_ms idle_wakeups; do
    awk -v one="$(med sorvel "$key")" -v five="$(med sorvel5 "$key")" -v k="$key" 'BEGIN {
      if (k ~ /_kb$/) printf "%s: one place %s, five %s: %+.1f MiB (goal <= +2 MiB)\n", k, one, five, (five - one) / 1024;
      else printf "%s: one place %s, five %s (goal equal)\n", k, one, five }'
  done
  SWITCH="$(dirname "$SORVEL")/../../bench/place_switch"
  if [ -x "$SWITCH" ]; then
    QT_QPA_PLATFORM=offscreen TZ=Asia/Seoul XDG_CONFIG_HOME="$WORK/switch/config" XDG_CACHE_HOME="$WORK/switch/cache" \
      XDG_STATE_HOME="$WORK/switch/state" "$SWITCH" 2>/dev/null | tail -n 1 || true
  fi
fi
if [ "$PERIODS" -gt 0 ]; then
  measure_period
fi
