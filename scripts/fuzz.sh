#!/usr/bin/env bash
# Bounded fuzzing under libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer.
# Builds with clang in its own folder (KORVANE_FUZZ=ON), seeds the archive
# reader's corpus with archives of every version, runs it for FUZZ_SECONDS
# (default 60) and every other fuzz target of the build (targets named *_fuzz)
# for FUZZ_OTHER_SECONDS (default 40), each seeded from tests/fuzz-seeds/<target>
# when there is such a folder (the edge cases of the file limits), and fails on
# any crash, leak or hang. The game and korvane-sim are built too, so that what
# clang alone refuses shows up here.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${FUZZ_BUILD:-build-fuzz}
seconds=${FUZZ_SECONDS:-60}
other_seconds=${FUZZ_OTHER_SECONDS:-40}
launcher=()
if command -v ccache > /dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

cmake -S . -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKORVANE_FUZZ=ON -DKORVANE_TESTS=OFF -DKORVANE_BENCH=OFF "${launcher[@]}" > /dev/null
targets=$(cmake --build "$build" --target help | sed -n 's/^\.\.\. \([a-z0-9_]*_fuzz\)$/\1/p' | sort -u)
others=$(echo "$targets" | grep -v '^archive_fuzz$' || true)
# shellcheck disable=SC2086
cmake --build "$build" -j 2 --target archive_fuzz archive_fuzz_seeds $others korvane korvane-sim > /dev/null

export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# run_fuzzer NAME SECONDS DIR...: the corpus folder comes first and collects new inputs.
run_fuzzer() {
  local name=$1 time=$2
  shift 2
  echo "== fuzzing $name for ${time} s"
  set +e
  "$build/$name" -max_total_time="$time" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/$name-" -print_final_stats=1 "$@" > "$build/$name.log" 2>&1
  local status=$?
  set -e
  tail -n 8 "$build/$name.log"
  if [ "$status" -ne 0 ]; then
    echo "fuzzing $name found a failure (exit $status): see $build/$name.log and $build/$name-*" >&2
    return 1
  fi
}

seeds="$build/archive-seeds"
rm -rf "$seeds"
mkdir -p "$build/archive-corpus"
"$build/archive_fuzz_seeds" "$seeds"
failed=0
run_fuzzer archive_fuzz "$seconds" "$build/archive-corpus" "$seeds" || failed=1
for t in $others; do
  mkdir -p "$build/$t-corpus"
  seed_dirs=()
  if [ -d "tests/fuzz-seeds/$t" ]; then seed_dirs=("tests/fuzz-seeds/$t"); fi
  run_fuzzer "$t" "$other_seconds" "$build/$t-corpus" "${seed_dirs[@]}" || failed=1
done
if [ "$failed" -ne 0 ]; then exit 1; fi
echo "fuzzing: no failure"
