#!/usr/bin/env bash
# Installs what is missing, builds, and starts Sorvel. Arguments go to sorvel.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup-deps.sh
./scripts/build.sh
exec "${SORVEL_BUILD_DIR:-build}/src/sorvel" "$@"
