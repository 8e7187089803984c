#!/usr/bin/env bash
# Builds and runs every test (Qt tests without a display): in ./build, or in the
# folder named first, with any further arguments given to cmake.
set -euo pipefail
cd "$(dirname "$0")/.."
folder=${1:-build}
bash scripts/install-deps.sh
bash scripts/build.sh "$@"
cd "$folder"
QT_QPA_PLATFORM=offscreen ctest -j"${QEL_JOBS:-$(nproc)}" --output-on-failure --timeout 600
