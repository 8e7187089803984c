#!/usr/bin/env bash
# Builds the program and runs its main job on a bundled example: the solver driver
# solves the model and prints one variable a line.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
./build/bin/qelsolve examples/linear-pair.txt
