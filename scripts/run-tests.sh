#!/usr/bin/env bash
# Builds and runs every test (Qt tests without a display): in ./build, or in the
# folder named first, with any further arguments given to cmake. Each test program
# runs whole, its tests in shuffled order (scripts/run-shuffled.sh; QEL_TEST_SEED
# sets the order). QEL_EACH_TEST_ALONE=1 first runs every test in a process of its
# own through ctest, as `cd build && ctest` does: some twenty times slower under the
# sanitizers, where every process start costs a second or more.
set -euo pipefail
cd "$(dirname "$0")/.."
folder=${1:-build}
bash scripts/install-deps.sh
start=$SECONDS
bash scripts/build.sh "$@"
built=$SECONDS
if [[ "${QEL_EACH_TEST_ALONE:-0}" == 1 ]]; then
  (cd "$folder" && QT_QPA_PLATFORM=offscreen ctest -j"${QEL_JOBS:-$(nproc)}" --output-on-failure --timeout 600)
fi
tested=$SECONDS
bash scripts/run-shuffled.sh "$folder"
# The source checks (layering, include circles, table scripts) are not test programs.
(cd "$folder" && ctest -L checks --output-on-failure)
echo "$folder: built in $((built - start)) s, each test alone $((tested - built)) s, test programs shuffled $((SECONDS - tested)) s"
