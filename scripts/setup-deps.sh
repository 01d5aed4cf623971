#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages Sorvel needs to build, run and test.
# Idempotent: when everything is present it prints nothing and exits 0.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev qt6-positioning-dev libqt6positioning6-plugins
  qt6-svg-dev libqt6svg6 qt6-httpserver-dev qt6-websockets-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  qt6-qpa-plugins libgl-dev
  libicu-dev libspdlog-dev libfmt-dev libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth trayer xdotool x11-utils time locales fonts-nanum fonts-noto-color-emoji fontconfig
  clang-14 libfuzzer-14-dev libclang-rt-14-dev
  dpkg-dev file lintian desktop-file-utils appstream python3
  dbus-daemon dbus-bin libglib2.0-bin dunst xfce4-panel openbox weston qt6-wayland qt6-translations-l10n
  rsyslog rsyslog-gnutls openssl
  at-spi2-core python3-pyatspi gir1.2-atspi-2.0
  gnome-shell mutter gnome-shell-extension-appindicator
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

# The tests check number texts under a German and a Korean locale.
LOCALES=(de_DE.UTF-8 ko_KR.UTF-8)
missing_locales=()
for l in "${LOCALES[@]}"; do
  locale -a 2>/dev/null | grep -qix "${l/UTF-8/utf8}" || missing_locales+=("$l")
done

[ ${#missing[@]} -eq 0 ] && [ ${#missing_locales[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}" >&2
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
for l in "${missing_locales[@]}"; do
  $SUDO localedef -i "${l%%.*}" -f UTF-8 "$l"
done
