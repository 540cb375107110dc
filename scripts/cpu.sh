#!/usr/bin/env bash
# The player's CPU: runs the real game in a window on its own Xvfb (from a scratch
# HOME) and measures the whole process, every thread, as % of one core:
#   20 s idle in the bet screen, then 20 s of auto play (Ctrl+A).
# Prints, for scripts/bench.sh --check:
#   GOAL cpu idle <percent> 0.5 ok|short
#   GOAL cpu auto <percent> 3 ok|short
# and exits 1 when a row falls short. Usage: scripts/cpu.sh [BUILD-DIR]
# With CPU_SHOTS=DIR the screen at the end of each part is kept there (idle.xwd,
# auto.xwd) to see that the game really was where it was measured.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
# shellcheck source=scripts/xvfb.sh
. "$(dirname "$0")/xvfb.sh"
idle_goal=0.5
auto_goal=3
command -v Xvfb > /dev/null || { echo "cpu.sh: Xvfb is not installed" >&2; exit 2; }
[ -d "$build/data" ] || { echo "cpu.sh: no game data in $build/data" >&2; exit 2; }

scratch=$(mktemp -d)
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2> /dev/null && wait "$game_pid" 2> /dev/null
  stop_xvfb
  rm -rf "$scratch"
}
trap cleanup EXIT

mkdir -p "$scratch/fb"
start_xvfb "$scratch" -fbdir "$scratch/fb" || { echo "cpu.sh: Xvfb did not start" >&2; exit 2; }

# The game goes by frames (60 a second): idle up to 32 s, Ctrl+A, then auto play.
# The measuring windows below sit well inside each part, so a few late frames
# on a busy machine cannot move them across.
cat > "$scratch/cpu.keys" << 'EOF'
1920 -
2 LCTRL A
6000 -
EOF
mkdir -p "$scratch/home" "$scratch/play"
ln -s "$build/data" "$scratch/play/data"
HOME=$scratch/home DISPLAY=$xvfb_display SDL_AUDIODRIVER=dummy \
  "$build/korvane" -C "$scratch/play" --keys "$scratch/cpu.keys" > "$scratch/game.log" 2>&1 &
game_pid=$!

ticks=$(getconf CLK_TCK)
# utime + stime of every thread, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$game_pid/stat"; }
# Percent of one core the game used over the next $1 seconds.
measure() {
  local t0 c0 t1 c1
  t0=$(date +%s.%N)
  c0=$(cpu_ticks)
  sleep "$1"
  t1=$(date +%s.%N)
  c1=$(cpu_ticks)
  awk -v c="$((c1 - c0))" -v hz="$ticks" -v t0="$t0" -v t1="$t1" 'BEGIN { printf "%.1f", 100 * c / hz / (t1 - t0) }'
}
shot() { [ -z "${CPU_SHOTS:-}" ] || cp "$scratch/fb/Xvfb_screen0" "$CPU_SHOTS/$1.xwd"; }
verdict() { awk -v v="$1" -v g="$2" 'BEGIN { print (v <= g) ? "ok" : "short" }'; }

sleep 8  # loading and the first screen
idle=$(measure 20)
shot idle
sleep 8  # past frame 1920 (32 s): auto play has started
auto=$(measure 20)
shot auto
kill -0 "$game_pid" 2> /dev/null || { echo "cpu.sh: the game ended early:" >&2; cat "$scratch/game.log" >&2; exit 2; }

status=0
for row in "idle $idle $idle_goal" "auto $auto $auto_goal"; do
  set -- $row
  v=$(verdict "$2" "$3")
  echo "GOAL cpu $1 $2 $3 $v"
  [ "$v" = ok ] || status=1
done
exit $status
