#!/usr/bin/env bash
# Runs every benchmark program of a build folder:
#   scripts/bench.sh [BUILD-DIR]          everything, as Google Benchmark prints it;
#   scripts/bench.sh --check [BUILD-DIR]  only the goal rows, one line each:
#     GOAL <row name> <figure> <goal> ok|short
#   and exits 1 when any row falls short. Ratios are measured in one run (the two
#   sides alternating) and each figure is a median over rounds; the machine may be
#   shared, so a short row is worth a second run before it is believed.
set -euo pipefail
check=0
if [ "${1:-}" = "--check" ]; then
  check=1
  shift
fi
build=${1:-build}
status=0
for b in "$build"/*_bench; do
  [ -x "$b" ] || continue
  if [ $check -eq 1 ]; then
    out=$("$b" --check --benchmark_filter=Goal 2>&1) || status=1
    grep '^GOAL ' <<< "$out" || true
    # A goal benchmark that could not run (no game data) is a failure too.
    if grep -q 'ERROR OCCURRED' <<< "$out"; then
      grep 'ERROR OCCURRED' <<< "$out" >&2
      status=1
    fi
  else
    echo "== $(basename "$b")"
    "$b" --benchmark_min_time=0.2
  fi
done
exit $status
