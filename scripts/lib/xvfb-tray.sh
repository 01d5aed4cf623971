# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that need a real X server (with a tray, or not). Sourcing makes a work
# folder $WORK and the array PIDS; on exit every pid in PIDS is ended and $WORK removed.
WORK=$(mktemp -d)
PIDS=()
# Under the sanitizer run: whole stacks for leaks, so that one inside a desktop library built
# without frame pointers (D-Bus, the tray host's, the compositor's) meets its suppression.
if [ -n "${ASAN_OPTIONS:-}" ]; then export ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"; fi
cleanup() {
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

# Fails unless each named program is installed.
#   need_tools tool ...
need_tools() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/setup-deps.sh installs it)" >&2; return 1; }
  done
}

# Starts Xvfb on a free display, exports DISPLAY, waits until it answers, and sets XVFB_PID
# (also appended to PIDS).
#   start_xvfb [first display number] [size, default 1024x600]
start_xvfb() {
  local n=${1:-90}
  need_tools Xvfb xwininfo
  while [ -e "/tmp/.X${n}-lock" ] || [ -e "/tmp/.X11-unix/X${n}" ]; do n=$((n + 1)); done
  export DISPLAY=":$n"
  Xvfb "$DISPLAY" -screen 0 "${2:-1024x600}x24" -nolisten tcp >/dev/null 2>&1 & XVFB_PID=$!
  PIDS+=($XVFB_PID)
  for _ in $(seq 50); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done
}

# A runtime folder of the run's own (mode 0700): never the session's, where a running Sorvel
# would answer a start.
private_runtime_dir() {
  export XDG_RUNTIME_DIR="$WORK/runtime"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
}

# Ends sorvel with SIGTERM, as a session does, and checks that it quit cleanly; the caller's
# fail() reports otherwise.
#   stop_sorvel pid log
stop_sorvel() {
  local status=0
  kill -TERM "$1"
  wait "$1" || status=$?
  [ "$status" -eq 0 ] || fail "sorvel ended with status $status on SIGTERM"
  grep -q "\[Sorvel\] Action, Quit Sorvel." "$2" || fail "no quit line"
}

# Starts Xvfb on a free display and the trayer tray host on it, exports DISPLAY, and appends
# both pids to PIDS. With a colour (0xRRGGBB) the panel is painted in it, as a dark panel under
# a light desktop theme is.
#   start_xvfb_tray [first display number] [panel colour]
start_xvfb_tray() {
  need_tools trayer xdotool
  start_xvfb "${1:-90}"
  local colour=(--transparent false)
  [ -n "${2:-}" ] && colour=(--transparent true --alpha 0 --tint "$2")
  trayer --edge top --align right --widthtype pixel --width 120 --height 28 --SetDockType true "${colour[@]}" >/dev/null 2>&1 & PIDS+=($!)
  sleep 0.5
  unset QT_QPA_PLATFORM
}

# The tray icon's line and a click on it.
. "$(dirname "${BASH_SOURCE[0]}")/tray-icon.sh"
