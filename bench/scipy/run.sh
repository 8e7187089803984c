#!/usr/bin/env bash
# Compares qelsolve with SciPy on the same models (compare.py says how). Installs
# Debian's python3-scipy when the system python3 lacks it, and the time package;
# arguments go to compare.py (--help lists them). Build first: bash scripts/build.sh
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
python=/usr/bin/python3
if ! "$python" -c 'import scipy' >/dev/null 2>&1; then
  echo "Installing python3-scipy ..." >&2
  apt-get install -y python3-scipy >/dev/null || { apt-get update && apt-get install -y python3-scipy >/dev/null; }
fi
# /usr/bin/time reports each program's peak memory.
[ -x /usr/bin/time ] || apt-get install -y time >/dev/null || true
exec "$python" "$here/compare.py" "$@"
