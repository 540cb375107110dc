#!/usr/bin/env bash
# Every test: the normal build, the Windows build under wine (when wine is there),
# the browser build in Chromium (when emscripten and Chromium are there), then a
# second build under AddressSanitizer and UndefinedBehaviorSanitizer, then the
# bounded fuzzing runs.
set -euo pipefail
build=${1:-build}
san=${2:-build-san}
win=${3:-build-win}
jobs=$(nproc)

echo "== tests ($build)"
ctest --test-dir "$build" --output-on-failure -j "$jobs"

if command -v Xvfb > /dev/null; then
  echo "== the game in a real window (Xvfb)"
  # In a scratch folder with a scratch home, so the player's save file and window
  # settings are never touched; the sound system's runtime files go there too.
  scratch=$(mktemp -d)
  # shellcheck source=scripts/xvfb.sh
  . scripts/xvfb.sh
  trap 'stop_xvfb; rm -rf "$scratch"' EXIT
  start_xvfb "$scratch" || { cat "$scratch/xvfb.log"; echo "Xvfb did not start"; exit 1; }
  ln -s "$(cd "$build" && pwd)/data" "$scratch/data"
  HOME="$scratch" XDG_CONFIG_HOME="$scratch/.config" XDG_RUNTIME_DIR="$scratch" DISPLAY="$xvfb_display" \
    "$build/korvane" -C "$scratch" --max-frames 120 2>"$scratch/log" ||
    { cat "$scratch/log"; echo "the game did not run in a window"; exit 1; }
  test -s "$scratch/KORVANE_SCORE.dat" || { echo "the windowed run saved nothing"; exit 1; }
  test -s "$scratch/.config/korvane/korvane.conf" || { echo "the windowed run kept no window settings"; exit 1; }
  stop_xvfb
  rm -rf "$scratch"
  trap - EXIT
fi

if [ "$(id -u)" -eq 0 ]; then echo "== the cluster test"; scripts/cluster-test.sh "$build"; else echo "== the cluster test: skipped (it needs root)"; fi

echo "== the Debian package"
scripts/package-test.sh "$build"

# wine, Chromium and the sound system's client keep runtime files (the wineserver's
# socket, a pulse and a dconf folder) under XDG_RUNTIME_DIR or TMPDIR: here a scratch
# folder of their own, removed after them.
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
if command -v wine > /dev/null && command -v x86_64-w64-mingw32-g++-posix > /dev/null; then
  echo "== the Windows build under wine ($win)"
  XDG_RUNTIME_DIR="$runtime" TMPDIR="$runtime" JOBS=$jobs scripts/windows-test.sh "$build" "$win"
fi

if command -v emcc > /dev/null && [ -x /usr/bin/chromium ]; then
  echo "== the browser build in Chromium"
  XDG_RUNTIME_DIR="$runtime" TMPDIR="$runtime" JOBS=$jobs scripts/web-test.sh "$build"
fi
rm -rf "$runtime"
trap - EXIT

echo "== tests under the sanitizers ($san)"
cmake -S . -B "$san" -DCMAKE_BUILD_TYPE=Debug -DKORVANE_SANITIZE=ON -DKORVANE_BENCH=OFF > /dev/null
cmake --build "$san" -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$san" --output-on-failure -j "$jobs"

if [ -x scripts/fuzz.sh ]; then
  echo "== fuzzing"
  scripts/fuzz.sh
fi
