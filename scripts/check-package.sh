#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from the build folder and checks it:
#   - desktop-file-validate on the desktop entry, appstreamcli validate on the metainfo;
#   - lintian on the package: any error fails; warnings are printed (none are expected);
#   - the package unpacked into a temporary root (dpkg -x): its binary's --version, and
#     --once --demo --json giving one JSON document of the demo dashboard.
#   scripts/check-package.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-${SORVEL_BUILD_DIR:-build}}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

(cd "$BUILD" && cpack -G DEB >"$WORK/cpack.log" 2>&1) || { cat "$WORK/cpack.log"; exit 1; }
DEB=$(ls "$BUILD"/sorvel_*_amd64.deb | head -n1)
echo "check-package: $DEB"

desktop-file-validate resources/kr.sorvel.Sorvel.desktop
appstreamcli validate --no-net --pedantic "$BUILD/packaging/kr.sorvel.Sorvel.metainfo.xml" >"$WORK/appstream" \
  || { cat "$WORK/appstream"; exit 1; }

# lintian warns that it runs as root in containers; that line is not about the package.
lintian --tag-display-limit 0 --fail-on error "$DEB" 2>&1 | grep -v "running with root privileges" | tee "$WORK/lintian" || true
if grep -q '^E:' "$WORK/lintian"; then
  echo "check-package: lintian reports errors"; exit 1
fi

dpkg -x "$DEB" "$WORK/root"
"$WORK/root/usr/bin/sorvel" --version | grep -q "^sorvel " || { echo "check-package: --version failed"; exit 1; }
for f in usr/share/applications/kr.sorvel.Sorvel.desktop usr/share/metainfo/kr.sorvel.Sorvel.metainfo.xml \
         usr/share/man/man1/sorvel.1.gz usr/share/doc/sorvel/copyright usr/share/doc/sorvel/changelog.gz \
         usr/share/icons/hicolor/scalable/apps/kr.sorvel.Sorvel.svg usr/share/icons/hicolor/256x256/apps/kr.sorvel.Sorvel.png \
         usr/share/gnome-shell/search-providers/kr.sorvel.Sorvel.search-provider.ini usr/share/krunner/dbusplugins/kr.sorvel.Sorvel.desktop \
         usr/share/dbus-1/services/kr.sorvel.Sorvel.service; do
  [ -f "$WORK/root/$f" ] || { echo "check-package: $f is missing"; exit 1; }
done
grep -qx "Exec=/usr/bin/sorvel" "$WORK/root/usr/share/dbus-1/services/kr.sorvel.Sorvel.service" \
  || { echo "check-package: the bus name's activation does not start the installed binary"; exit 1; }
mkdir -p "$WORK/home"
XDG_CONFIG_HOME="$WORK/home/config" XDG_STATE_HOME="$WORK/home/state" XDG_CACHE_HOME="$WORK/home/cache" \
  TZ=Asia/Seoul QT_QPA_PLATFORM=offscreen \
  "$WORK/root/usr/bin/sorvel" --once --demo --json >"$WORK/once.json" 2>"$WORK/once.err" \
  || { cat "$WORK/once.err"; echo "check-package: --once --demo --json failed"; exit 1; }
python3 -c 'import json, sys; d = json.load(open(sys.argv[1])); assert d["demo"] is True and d["labels"]["weatherTemperatureLabel"]["text"]' "$WORK/once.json" \
  || { echo "check-package: the installed binary's demo dashboard is not whole"; exit 1; }
echo "check-package: PASS"
