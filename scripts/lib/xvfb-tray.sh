# Sourced by the scripts that need a real X server with a tray. Sourcing makes a work folder
# $WORK and the array PIDS; on exit every pid in PIDS is ended and $WORK removed.
WORK=$(mktemp -d)
PIDS=()
cleanup() {
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

# Starts Xvfb on a free display and the trayer tray host on it, exports DISPLAY, and appends
# both pids to PIDS.
#   start_xvfb_tray [first display number]
start_xvfb_tray() {
  local n=${1:-90}
  for tool in Xvfb trayer xdotool xwininfo; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/setup-deps.sh installs it)" >&2; return 1; }
  done
  while [ -e "/tmp/.X${n}-lock" ] || [ -e "/tmp/.X11-unix/X${n}" ]; do n=$((n + 1)); done
  export DISPLAY=":$n"
  Xvfb "$DISPLAY" -screen 0 1024x600x24 -nolisten tcp >/dev/null 2>&1 & PIDS+=($!)
  for _ in $(seq 50); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done
  trayer --edge top --align right --widthtype pixel --width 120 --height 28 --SetDockType true --transparent false >/dev/null 2>&1 & PIDS+=($!)
  sleep 0.5
  unset QT_QPA_PLATFORM
}

# The line of xwininfo's tree for the window of class $1 embedded in trayer's panel.
tray_icon_line() {
  xwininfo -root -tree 2>/dev/null | awk -v cls="$1" '/"panel": \("panel" "trayer"\)/{p=1; next} p && index($0, "(\"" cls "\" ")>0 {print; exit}'
}

# Clicks the middle of the icon described by a tray_icon_line.
click_tray_icon() {
  local g s x y w h
  g=$(echo "$1" | grep -oE '\+[0-9]+\+[0-9]+$'); s=$(echo "$1" | grep -oE '[0-9]+x[0-9]+\+' | head -1)
  x=$(echo "$g" | cut -d+ -f2); y=$(echo "$g" | cut -d+ -f3); w=${s%%x*}; h=${s#*x}; h=${h%+}
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
}
