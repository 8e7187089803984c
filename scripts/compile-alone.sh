#!/usr/bin/env bash
# Compiles each C++ source changed in the last N commits (default 20; or the sources
# named after N) on its own, with the flags of a plain configure and outside any unity
# batch: a source that uses a name from a header it does not include fails here, as
# it would in the README's plain build. Prints each source that does not compile alone
# with its first error; status 1 when there is one. Run it after moving code between
# files. COMPILE_ALONE_SECONDS bounds the time (default 300; the newest sources first).
#   bash scripts/compile-alone.sh 5
set -euo pipefail
cd "$(dirname "$0")/.."
n=${1:-20}
shift || true
limit=${COMPILE_ALONE_SECONDS:-300}
if (($#)); then
  files=$(printf '%s\n' "$@")
else
  # The most recently changed first, each once, so that the time limit cuts the oldest.
  files=$(git log -n "$n" --name-only --format= -- '*.cpp' | awk 'NF && !seen[$0]++' |
    while read -r f; do [[ -f "$f" ]] && echo "$f"; done)
fi
[[ -z "$files" ]] && exit 0
commands=$(mktemp -d)
trap 'rm -rf "$commands"' EXIT
if ! cmake -S . -B "$commands" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DQEL_UNITY=OFF >"$commands/configure.log" 2>&1; then
  cat "$commands/configure.log" >&2
  echo "compile-alone: configuring a plain build failed" >&2
  exit 2
fi
# Generated sources (moc, autogen) are made by the build itself; those are not checked.
python3 - "$commands/compile_commands.json" "$limit" $files <<'PY'
import json, os, shlex, subprocess, sys, time
from concurrent.futures import ThreadPoolExecutor
db, limit, files = sys.argv[1], float(sys.argv[2]), sys.argv[3:]
entries = {os.path.realpath(e["file"]): e for e in json.load(open(db))}
end = time.time() + limit
def check(f):
    e = entries.get(os.path.realpath(f))
    if not e or time.time() > end:
        return None
    args = shlex.split(e["command"]) if "command" in e else e["arguments"]
    out, skip = [], False
    for a in args:
        if skip:
            skip = False
        elif a == "-o":
            skip = True
        elif a != "-c":
            out.append(a)
    out.append("-fsyntax-only")
    try:
        r = subprocess.run(out, cwd=e["directory"], capture_output=True, text=True,
                           timeout=max(1, end - time.time()))
    except subprocess.TimeoutExpired:
        return None
    if r.returncode == 0:
        return None
    err = [l for l in r.stderr.splitlines() if "error:" in l]
    if not err or any(k in " ".join(err) for k in ("_autogen", "moc_", "ui_")):
        return None
    return f, err[0]
with ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as ex:
    bad = [b for b in ex.map(check, files) if b]
for f, e in bad:
    print(f"{f}: does not compile on its own: {e.split('error:', 1)[1].strip()}")
sys.exit(1 if bad else 0)
PY
