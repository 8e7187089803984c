#!/usr/bin/env bash
# Builds the solver driver and the desktop program with their data files (nothing
# else: the tests are built by scripts/run-tests.sh) and runs the main job on a
# bundled example: the solver driver solves the model and prints one variable a line.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
QEL_TARGETS="qelsolve qel janafdata" bash scripts/build.sh
./build/bin/qelsolve examples/linear-pair.txt
echo "The desktop: build/bin/qel (on a machine without a display: QT_QPA_PLATFORM=offscreen, or under Xvfb)"
