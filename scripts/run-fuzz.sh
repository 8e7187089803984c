#!/usr/bin/env bash
# Runs each fuzz target for a fixed number of runs on its seed corpus
# (tests/fuzz/corpus/TARGET) and fails on any finding: a crash, an overrun, a
# leak, a timeout. Configures and builds the fuzz targets with clang in
# ./build-fuzz (or the folder named first), installing clang and its fuzzer
# runtime when they are missing (Debian 12, as root). QEL_FUZZ_RUNS sets the runs
# per target (default 20000); QEL_JOBS the parallel build jobs and the targets run at
# a time.
set -euo pipefail
cd "$(dirname "$0")/.."
folder=${1:-build-fuzz}
runs=${QEL_FUZZ_RUNS:-20000}
root=$PWD

bash scripts/install-deps.sh clang libclang-rt-14-dev

export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
mkdir -p "$folder"
# Only the fuzz targets: no Qt, no tests; sources compiled in batches (unity build).
if ! cmake -S . -B "$folder" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DQEL_FUZZ=ON \
    -DQEL_WITH_QT=OFF -DQEL_BUILD_TESTS=OFF -DQEL_UNITY=ON >"$folder/configure.log" 2>&1; then
  cat "$folder/configure.log" >&2
  echo "Configuring $folder failed (output above, also in $folder/configure.log)." >&2
  exit 1
fi
# The longest runs first, so that none is left running alone at the end.
targets=(compile_fuzzer coldmere_fuzzer document_fuzzer macro_fuzzer lookup_fuzzer varinfo_fuzzer userfluid_fuzzer)
cmake --build "$folder" -j"${QEL_JOBS:-$(nproc)}" --target "${targets[@]}" qeldata

# Each target runs in an empty folder of its own ($INCLUDE names resolve against
# it), writes what it finds there, and adds new inputs to a scratch copy of its
# corpus, never to the committed one. QEL_JOBS targets run at a time; the results are
# printed in the targets' order.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fuzz_one() {
  local target=$1 corpus=$root/tests/fuzz/corpus/${1%_fuzzer} work=$scratch/$1
  mkdir -p "$work/new"
  local start=$SECONDS
  # Every run is checked by AddressSanitizer, leaks included, as each input ends.
  if (cd "$work" && "$root/$folder/bin/$target" -runs="$runs" -max_len=4096 -timeout=30 -rss_limit_mb=4096 \
      -artifact_prefix="$work/" -print_final_stats=1 new "$corpus" >"$work/log.txt" 2>&1); then
    echo "$target: $runs runs, no finding ($((SECONDS - start)) s)" >"$work/result.txt"
  else
    echo "$target found a fault in $((SECONDS - start)) s" >"$work/result.txt"
    touch "$work/failed"
  fi
}
export -f fuzz_one
export root folder runs scratch
printf '%s\n' "${targets[@]}" | xargs -P "${QEL_JOBS:-$(nproc)}" -I{} bash -c 'fuzz_one {}'
status=0
for target in "${targets[@]}"; do
  work=$scratch/$target
  if [[ -e "$work/failed" ]]; then
    status=1
    tail -60 "$work/log.txt" >&2
    cat "$work/result.txt" >&2
    echo "The input:" >&2
    for found in "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-*; do
      [[ -e "$found" ]] && { echo "$found" >&2; od -c "$found" | head -20 >&2; }
    done
  else
    cat "$work/result.txt"
  fi
done
exit $status
