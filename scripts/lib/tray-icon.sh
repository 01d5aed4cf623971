# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that click the tray icon (also inside a session of their own, where
# xvfb-tray.sh is not sourced again).

# The line of xwininfo's tree for the window of class $1 embedded in trayer's panel.
tray_icon_line() {
  xwininfo -root -tree 2>/dev/null | awk -v cls="$1" '/"panel": \("panel" "trayer"\)/{p=1; next} p && index($0, "(\"" cls "\" ")>0 {print; exit}'
}

# Clicks the middle of the icon described by a tray_icon_line (with the button given, 1 by default).
click_tray_icon() {
  local g s x y w h
  g=$(echo "$1" | grep -oE '\+-?[0-9]+\+-?[0-9]+$'); s=$(echo "$1" | grep -oE '[0-9]+x[0-9]+\+' | head -1)
  x=$(echo "$g" | cut -d+ -f2); y=$(echo "$g" | cut -d+ -f3); w=${s%%x*}; h=${s#*x}; h=${h%+}
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click "${2:-1}"
}
