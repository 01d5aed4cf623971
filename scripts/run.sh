#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and starts Sorvel on its embedded demo provider (the tray
# application; without a display sorvel says so and prints the dashboard once instead).
# Arguments, when given, go to sorvel instead.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup-deps.sh
./scripts/build.sh
SORVEL="${SORVEL_BUILD_DIR:-build}/src/app/sorvel"
if [ "$#" -gt 0 ]; then
  exec "$SORVEL" "$@"
fi
exec "$SORVEL" --demo
