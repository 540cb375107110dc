#!/usr/bin/env bash
# Runs every benchmark program of a build folder:
#   scripts/bench.sh [BUILD-DIR]          everything, as Google Benchmark prints it;
#   scripts/bench.sh --check [BUILD-DIR]  only the goal rows, one line each:
#     GOAL <row name> <figure> <goal> ok|short
#   and exits 1 when any row falls short. Each goal row (the player's CPU from
#   scripts/cpu.sh among them) is measured three times and its median judged; the
#   machine may be shared, so a short row is worth a second run before it is believed.
# The figures are those of the build that make, make install and make package ship:
# another build type is refused.
set -euo pipefail
check=0
if [ "${1:-}" = "--check" ]; then
  check=1
  shift
fi
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
shipped=RelWithDebInfo  # as the Makefile and CMakeLists.txt build
type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt" 2> /dev/null || true)
if [ "$type" != "$shipped" ]; then
  echo "bench.sh: $build is a '$type' build; the game ships $shipped (make build)" >&2
  exit 2
fi

if [ $check -eq 0 ]; then
  for b in "$build"/*_bench; do
    [ -x "$b" ] || continue
    echo "== $(basename "$b")"
    "$b" --benchmark_min_time=0.2
  done
  exit 0
fi

status=0
rows=$(mktemp)
trap 'rm -f "$rows"' EXIT
for round in 1 2 3; do
  for b in "$build"/*_bench; do
    [ -x "$b" ] || continue
    out=$("$b" --check --benchmark_filter=Goal 2>&1) || true
    grep '^GOAL ' <<< "$out" >> "$rows" || true
    # A goal benchmark that could not run (no game data) is a failure too.
    if grep -q 'ERROR OCCURRED' <<< "$out"; then
      grep 'ERROR OCCURRED' <<< "$out" >&2
      status=1
    fi
  done
  cpu_status=0
  "$here/cpu.sh" "$build" >> "$rows" || cpu_status=$?
  [ $cpu_status -le 1 ] || status=1  # 1 is a short row, judged below; more is a failed run
done

# Per row, in the order first seen: the median of its figures against its goal.
awk '
  {
    name = $2; for (i = 3; i <= NF - 3; ++i) name = name " " $i
    if (!(name in goal)) { order[++n] = name; goal[name] = $(NF - 1) }
    figs[name, ++count[name]] = $(NF - 2)
  }
  END {
    bad = 0
    for (k = 1; k <= n; ++k) {
      name = order[k]; m = count[name]
      for (i = 1; i <= m; ++i) v[i] = figs[name, i] + 0
      for (i = 2; i <= m; ++i) for (j = i; j > 1 && v[j - 1] > v[j]; --j) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
      med = (m % 2) ? v[(m + 1) / 2] : (v[m / 2] + v[m / 2 + 1]) / 2
      ok = med <= goal[name] + 0
      if (!ok) bad = 1
      printf "GOAL %s %g %s %s\n", name, med, goal[name], ok ? "ok" : "short"
    }
    exit bad
  }' "$rows" || status=1
exit $status
