#!/usr/bin/env bash
# scripts/windows-build.sh [LINUX-BUILD] [WINDOWS-BUILD] [TARGET...]: cross-builds the
# Windows programs with mingw-w64 (the libraries from scripts/windows-deps.sh, the
# data and icons from the Linux build, which must be built already).
set -euo pipefail
cd "$(dirname "$0")/.."
host=${1:-build}
win=${2:-build-win}
shift $(( $# < 2 ? $# : 2 ))
deps=$(scripts/windows-deps.sh)
cmake -S . -B "$win" -DCMAKE_TOOLCHAIN_FILE=windows/mingw-w64.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKORVANE_WIN_DEPS="$deps" -DKORVANE_HOST_BUILD="$(cd "$host" && pwd)" -DKORVANE_BENCH=OFF > /dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$win" -j "${JOBS:-$(nproc)}" "${targets[@]}"
