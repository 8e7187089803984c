#!/usr/bin/env bash
# Runs each test program of a build whole, its tests in shuffled order, so that a
# test that only passes after (or fails after) another one shows up; ctest runs every
# test in a process of its own and cannot see that. In ./build, or the folder named.
# QEL_TEST_SEED sets the order (default: a random seed). The seed is printed, and
# QEL_TEST_SEED=N repeats that order; one program alone repeats it with
#   cd build/bin && ./test_core --gtest_shuffle --gtest_random_seed=N
# QEL_JOBS sets how many programs run at once (default: one per processor).
set -euo pipefail
cd "$(dirname "$0")/.."
folder=${1:-build}
seed=${QEL_TEST_SEED:-$((RANDOM % 99999 + 1))}
bin=$PWD/$folder/bin
programs=$(find "$bin" -maxdepth 1 -name 'test_*' -type f -executable -printf '%f\n' | sort)
# The longest programs start first, so that none is left running alone at the end.
longest="test_tools test_ui test_properties test_solver test_tables test_shell"
programs=$( (for p in $longest; do grep -qx "$p" <<<"$programs" && echo "$p"; done
  grep -vxF -f <(tr ' ' '\n' <<<"$longest") <<<"$programs") || true)
if [[ -z "$programs" ]]; then
  echo "No test programs in $bin" >&2
  exit 1
fi
echo "Test programs whole, shuffled with seed $seed (QEL_TEST_SEED=$seed repeats this order)"
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
export bin seed logs
run_one() {
  # Where ctest runs them: in the program folder, Qt without a display.
  local start=$SECONDS
  if (cd "$bin" && QEL_PROGRAM_DIR=$bin QT_QPA_PLATFORM=offscreen timeout 1800 \
      "./$1" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1 >"$logs/$1.log" 2>&1); then
    echo "  $1: passed ($((SECONDS - start)) s)"
  else
    echo "  $1: FAILED with seed $seed ($((SECONDS - start)) s)"
    touch "$logs/$1.failed"
  fi
}
export -f run_one
echo "$programs" | xargs -P "${QEL_JOBS:-$(nproc)}" -I{} bash -c 'run_one {}'
failed=$(find "$logs" -name '*.failed' -printf '%f\n' | sed 's/\.failed$//' | sort)
if [[ -n "$failed" ]]; then
  for program in $failed; do
    echo "---- $program --gtest_shuffle --gtest_random_seed=$seed" >&2
    cat "$logs/$program.log" >&2
  done
  echo "Failed in shuffled order (seed $seed):" $failed >&2
  exit 1
fi
