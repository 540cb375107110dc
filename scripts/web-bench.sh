#!/usr/bin/env bash
# The browser build's goals, measured in Debian's Chromium (headless, driven by
# playwright-core) on this machine, one line each as scripts/bench.sh --check prints:
#   GOAL web frame <wasm/native> 3 ok|short    a frame's work: the median ms per frame of
#       a played demo replayed unpaced (timedemo) in the page, over the desktop build's
#       in a window (both draw every frame and show its changed rectangles), each the
#       median of three replays
#   GOAL web download <MB> 5 ok|short          every file of BUILD/web, gzip -9, in 10^6 bytes
#   GOAL web idle <percent> 5 ok|short         the page in the bet screen for 20 s: the CPU of
#       every Chromium process, as % of one core
#   GOAL web idle-sound <percent> 1 ok|short   the same once a key has started the sound
#   GOAL web first-picture <s> 1 ok|short      a fresh profile: from the page's request to its
#       first picture, served from 127.0.0.1
#   GOAL web offline-start <s> 0.5 ok|short    the same, reloaded with no network after that visit
# and exits 1 when a row falls short. Usage: scripts/web-bench.sh [BUILD] [WEB_BUILD]
# (the page is built first, by scripts/web-build.sh). With WEB_BENCH_SHOT=FILE.png the
# canvas at the end of the idle window is kept there, to see where it was measured.
set -euo pipefail
cd "$(dirname "$0")/.."
src=$(pwd)
# shellcheck source=scripts/xvfb.sh
. scripts/xvfb.sh
build=$(cd "${1:-build}" && pwd)
frame_goal=3
download_goal=5
idle_goal=5
idle_sound_goal=1
first_picture_goal=1
offline_start_goal=0.5
runs=3
demo=tests/core/demos/max_bets_chance_time.kvd  # bets, spins and a chance time
[ -x "$build/korvane" ] || { echo "web-bench.sh: no game in $build (make build)" >&2; exit 2; }

JOBS=${JOBS:-2} scripts/web-build.sh "$build" ${2:+"$2"} > /dev/null
page_dir="$build/web"

# playwright-core, installed once per lock file outside the clone.
modules=$(scripts/web-modules.sh)

scratch=$(mktemp -d)
server_pid=
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2> /dev/null || true; fi
  stop_xvfb
  rm -rf "$scratch"
}
trap cleanup EXIT

# Numbers: the median of a list, a ratio, a verdict.
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
verdict() { awk -v v="$1" -v g="$2" 'BEGIN { print (v <= g) ? "ok" : "short" }'; }

# The desktop side: the same demo, unpaced, in a window on its own Xvfb, so that its
# frames show the changed rectangles as the page's canvas does (X11 shared memory, the
# window surface); headless with every frame drawn is reported beside it.
command -v Xvfb > /dev/null || { echo "web-bench.sh: Xvfb is not installed" >&2; exit 2; }
start_xvfb "$scratch" || { echo "web-bench.sh: Xvfb did not start" >&2; exit 2; }
mkdir -p "$scratch/desktop/home"
ln -s "$build/data" "$scratch/desktop/data"
desktop() {  # options; prints the median ms per frame
  HOME=$scratch/desktop/home DISPLAY=$xvfb_display SDL_AUDIODRIVER=dummy "$build/korvane" -C "$scratch/desktop" \
    "$@" --timedemo "$src/$demo" 2> /dev/null | sed -n 's/^timedemo:.* median \([0-9.]*\),.*/\1/p'
}
for _ in $(seq $runs); do desktop; done > "$scratch/native"
for _ in $(seq $runs); do desktop --headless --draw; done > "$scratch/headless"
for f in native headless; do
  [ "$(wc -l < "$scratch/$f")" -eq $runs ] || { echo "web-bench.sh: the desktop replay failed" >&2; exit 2; }
done
native=$(median < "$scratch/native")
headless=$(median < "$scratch/headless")

# The page in a folder of its own under the served root, the demo beside it; served
# cross-origin isolated, which gives the page's clock the fine steps the timing needs.
mkdir -p "$scratch/root/korvane"
cp -r "$page_dir/." "$scratch/root/korvane/"
cp "$demo" "$scratch/root/korvane/bench-demo.kvd"
python3 -u -c '
import functools, http.server, sys

class Isolated(http.server.SimpleHTTPRequestHandler):
    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        super().end_headers()

server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Isolated, directory=sys.argv[1]))
print("port %d" % server.server_address[1])
server.serve_forever()
' "$scratch/root" > "$scratch/server.log" 2>&1 &
server_pid=$!
port=
for _ in $(seq 100); do
  port=$(sed -n 's/^port \([0-9]*\)/\1/p' "$scratch/server.log" | head -1)
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { cat "$scratch/server.log" >&2; echo "web-bench.sh: the web server did not start" >&2; exit 2; }

KORVANE_WEB_MODULES="$modules" KORVANE_PAGE_URL="http://127.0.0.1:$port/korvane/index.html" \
  KORVANE_DEMO_URL=bench-demo.kvd KORVANE_RUNS=$runs KORVANE_IDLE_WAIT=8 KORVANE_IDLE_SECONDS=20 \
  KORVANE_CLK_TCK=$(getconf CLK_TCK) KORVANE_IDLE_SHOT=${WEB_BENCH_SHOT:-} \
  node bench/web_bench.mjs > "$scratch/page" || { echo "web-bench.sh: the page could not be measured" >&2; exit 2; }
wasm=$(sed -n 's/^frame //p' "$scratch/page" | median)
idle=$(sed -n 's/^idle //p' "$scratch/page")
idle_sound=$(sed -n 's/^idle-sound //p' "$scratch/page")
first_picture=$(sed -n 's/^first-picture //p' "$scratch/page")
offline_start=$(sed -n 's/^offline-start //p' "$scratch/page")
frame=$(awk -v w="$wasm" -v n="$native" 'BEGIN { printf "%.2f", w / n }')
download=$(find "$page_dir" -type f -exec sh -c 'gzip -9c "$1" | wc -c' _ {} \; |
  awk '{ s += $1 } END { printf "%.2f", s / 1e6 }')
echo "web-bench.sh: median ms per frame: wasm $wasm, desktop in a window $native, headless drawing every frame $headless" >&2

status=0
for row in "frame $frame $frame_goal" "download $download $download_goal" "idle $idle $idle_goal" \
  "idle-sound $idle_sound $idle_sound_goal" "first-picture $first_picture $first_picture_goal" \
  "offline-start $offline_start $offline_start_goal"; do
  set -- $row
  v=$(verdict "$2" "$3")
  echo "GOAL web $1 $2 $3 $v"
  [ "$v" = ok ] || status=1
done
exit $status
