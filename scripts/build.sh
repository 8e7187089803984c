#!/usr/bin/env bash
# Configures and builds everything in parallel: in ./build, or in the folder named
# first, with any further arguments given to cmake (such as -DQEL_SANITIZE=ON).
# QEL_JOBS sets the number of parallel jobs (default: one per processor);
# QEL_TARGETS names the targets to build instead of everything (with what they need).
set -euo pipefail
cd "$(dirname "$0")/.."
folder=${1:-build}
# ccache hashes paths relative to the checkout, and not the build folder's path that
# debug information would otherwise bring in, so two checkouts share their objects
# (the debug information names the folder of the build that compiled one first); its
# cache lives outside the checkout (~/.cache/ccache unless CCACHE_DIR says).
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
shift || true
mkdir -p "$folder"
# A new folder is built by Ninja where it is installed: it starts each source as soon
# as what it needs is there, where make waits for a whole library before the targets
# that link it; a folder configured before keeps its generator.
generator=()
if [[ ! -e "$folder/CMakeCache.txt" ]] && command -v ninja >/dev/null; then generator=(-G Ninja); fi
# The configure output is kept quiet unless configuring fails.
if ! cmake -S . -B "$folder" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >"$folder/configure.log" 2>&1; then
  cat "$folder/configure.log" >&2
  echo "Configuring $folder failed (output above, also in $folder/configure.log)." >&2
  exit 1
fi
targets=()
for t in ${QEL_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$folder" -j"${QEL_JOBS:-$(nproc)}" "${targets[@]}"
