#!/usr/bin/env bash
# Builds and runs every test (Qt tests without a display): in ./build, or in the
# folder named first, with any further arguments given to cmake. ctest runs each
# test on its own; then each test program runs whole in shuffled order
# (scripts/run-shuffled.sh; QEL_TEST_SEED sets the order).
set -euo pipefail
cd "$(dirname "$0")/.."
folder=${1:-build}
bash scripts/install-deps.sh
start=$SECONDS
bash scripts/build.sh "$@"
built=$SECONDS
(cd "$folder" && QT_QPA_PLATFORM=offscreen ctest -j"${QEL_JOBS:-$(nproc)}" --output-on-failure --timeout 600)
tested=$SECONDS
bash scripts/run-shuffled.sh "$folder"
echo "$folder: built in $((built - start)) s, ctest $((tested - built)) s, shuffled programs $((SECONDS - tested)) s"
