#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the popover with demo data, the detail, chart and settings screens, in light and
# dark palettes, to docs/screenshots/ (offscreen; no display needed).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh >/dev/null
OUT=${1:-docs/screenshots}
mkdir -p "$OUT"
QT_QPA_PLATFORM=offscreen TZ=Asia/Seoul XDG_RUNTIME_DIR="$(mktemp -d)" \
  "${SORVEL_BUILD_DIR:-build}/tools/sorvel-screenshots" "$OUT"
