#!/usr/bin/env bash
# Builds the program and runs its main job on a bundled example.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" ./build/bin/qel --report examples/linear-pair.txt
