# shellcheck shell=bash
# Sourced by the scripts that run the game in a real window: an Xvfb of their own on
# a display no other server has, found without guessing (Xvfb names the display it
# took on a descriptor it is given).

# start_xvfb SCRATCH [XVFB-OPTION...]: starts it, sets xvfb_pid and xvfb_display
# (":N"); returns 1 when it did not start (its output is in SCRATCH/xvfb.log). The
# caller ends it with stop_xvfb, in its own exit trap.
start_xvfb() {
  local scratch=$1
  shift
  exec 3> "$scratch/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp "$@" > "$scratch/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  for _ in $(seq 100); do
    [ -s "$scratch/display" ] && break
    sleep 0.1
  done
  xvfb_display=:$(head -n1 "$scratch/display")
  [ "$xvfb_display" != : ]
}

# stop_xvfb: ends the Xvfb of start_xvfb, if any, and waits until it has gone (it
# takes its lock file and socket with it).
stop_xvfb() {
  if [ -n "${xvfb_pid:-}" ]; then
    kill "$xvfb_pid" 2> /dev/null || true
    wait "$xvfb_pid" 2> /dev/null || true
    xvfb_pid=
  fi
}
