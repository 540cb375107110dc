#!/usr/bin/env bash
# Bounded fuzzing of the archive reader under libFuzzer and AddressSanitizer.
# Builds with clang in its own folder, seeds the corpus with archives of every
# version, runs for FUZZ_SECONDS (default 60) and fails on any crash.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${FUZZ_BUILD:-build-fuzz}
seconds=${FUZZ_SECONDS:-60}
launcher=()
if command -v ccache > /dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

cmake -S . -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKORVANE_FUZZ=ON -DKORVANE_TESTS=OFF -DKORVANE_BENCH=OFF "${launcher[@]}" > /dev/null
cmake --build "$build" -j 2 --target archive_fuzz archive_fuzz_seeds > /dev/null

seeds="$build/fuzz-seeds"
corpus="$build/fuzz-corpus"
rm -rf "$seeds"
mkdir -p "$corpus"
"$build/archive_fuzz_seeds" "$seeds"

echo "fuzzing the archive reader for ${seconds} s"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"$build/archive_fuzz" -max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$build/" -print_final_stats=1 "$corpus" "$seeds" 2>&1 | tail -n 25
status=${PIPESTATUS[0]}
if [ "$status" -ne 0 ]; then
  echo "fuzzing found a failure (exit $status); the input is in $build/crash-* or $build/timeout-*" >&2
  exit 1
fi
echo "fuzzing: no failure"
