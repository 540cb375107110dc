#!/usr/bin/env bash
# scripts/windows-test.sh [LINUX-BUILD] [WINDOWS-BUILD]: the Windows build under wine.
# Its unit tests; the same seed and keys giving the same save file, screenshots and
# demo as the Linux build; demos replayed across the two; bad starts answered alike;
# a window on a virtual X server; the installer and uninstaller.
# Every run gets a fresh wine prefix; the wineserver and Xvfb started here are ended.
set -euo pipefail
cd "$(dirname "$0")/.."
src=$(pwd)
lin=$(cd "${1:-build}" && pwd)
win=${2:-build-win}
scripts/windows-build.sh "$lin" "$win" korvane korvane-sim korvane-pet korvane_windows_files \
  korvane_zip korvane_installer korvane_windows_tests
win=$(cd "$win" && pwd)
version=$("$lin/korvane" --version | awk '{ print $NF }')

scratch=$(mktemp -d)
xvfb_pid=
# No Mono or Gecko prompts, and no menu entries for the host's desktop from the
# installer's shortcut.
export WINEPREFIX="$scratch/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Headless runs need no display; the one windowed run gets its own Xvfb.
unset DISPLAY WAYLAND_DISPLAY
cleanup() {
  wineserver -k 2> /dev/null || true
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2> /dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

wineboot -i > /dev/null 2>&1 || true
wine_game() { wine "$win/korvane.exe" "$@"; }

echo "== unit tests as Windows programs"
ctest --test-dir "$win" --output-on-failure || fail "the Windows unit tests"

# One play in a fresh portable folder (data.pet and the keys in the current folder);
# side is linux or windows. Records a demo too. The keys and the demo are named by
# full paths through a folder with a Japanese name, as a player's own folder may be.
play() {  # side name seed keys
  local side=$1 name=$2 seed=$3 keys=$4 dir="$scratch/$2-$1"
  local named="$scratch/プレイ記録-$2-$1"
  mkdir -p "$dir" "$named"
  cp "$lin/desktop/data.pet" "$dir/"
  cp "$src/tests/windows/$keys" "$named/"
  local game=("$lin/korvane")
  [ "$side" = windows ] && game=(wine "$win/korvane.exe")
  (cd "$dir" && "${game[@]}" --headless --seed "$seed" --keys "$named/$keys" --record "$named/demo.kvd") \
    > "$dir/out.txt" 2>&1 && mv "$named/demo.kvd" "$dir/" ||
    { cat "$dir/out.txt"; fail "$name: the $side run"; }
}

# The player's files of two folders: the same names and the same bytes.
same_files() {  # dir-a dir-b what
  local a=$1 b=$2 what=$3 names
  names=$(cd "$a" && ls KORVANE_SCORE.dat korvane*.bmp demo.kvd 2> /dev/null | sort)
  if [ "$names" != "$(cd "$b" && ls KORVANE_SCORE.dat korvane*.bmp demo.kvd 2> /dev/null | sort)" ]; then
    fail "$what: different files"; return
  fi
  for f in $names; do cmp -s "$a/$f" "$b/$f" || { fail "$what: $f differs"; return; }; done
  pass "$what: $(echo "$names" | wc -l) files byte-identical ($(echo "$names" | grep -c bmp) screenshots)"
}

echo "== the same play on Linux and on Windows"
cases=("chance 45 max_bets.keys" "menu 134 menu_tour.keys")
for c in "${cases[@]}"; do
  set -- $c
  play linux "$1" "$2" "$3"
  play windows "$1" "$2" "$3"
  same_files "$scratch/$1-linux" "$scratch/$1-windows" "$1 (seed $2)"
done

echo "== demos replayed on the other system"
for c in "${cases[@]}"; do
  set -- $c
  for way in linux:windows windows:linux; do
    from=${way%:*} to=${way#*:} dir="$scratch/$1-replay-on-$to"
    mkdir -p "$dir"
    cp "$lin/desktop/data.pet" "$dir/"
    cp "$scratch/$1-$from/demo.kvd" "$dir/"
    game=("$lin/korvane")
    [ "$to" = windows ] && game=(wine "$win/korvane.exe")
    if (cd "$dir" && "${game[@]}" --headless --play demo.kvd --save-to end.dat) > "$dir/out.txt" 2>&1 &&
      cmp -s "$dir/end.dat" "$scratch/$1-$from/KORVANE_SCORE.dat"; then
      pass "$1: recorded on $from, replayed in step on $to"
    else
      cat "$dir/out.txt"; fail "$1: recorded on $from, replayed on $to"
    fi
  done
done

echo "== bad starts: the same messages and exit statuses"
bad="$scratch/bad"
mkdir -p "$bad/nodata" "$bad/game" "$bad/bare"
cp "$lin/desktop/data.pet" "$bad/game/"
# A portable copy also finds its data beside the .exe: this one has none there.
cp "$win/korvane.exe" "$bad/bare/"
printf 'not a demo' > "$bad/game/junk.kvd"
printf '1 NO_SUCH_KEY\n' > "$bad/game/bad.keys"
starts=(
  "game|--seed abc"
  "game|--seed 4294967296"
  "game|--max-frames 0"
  "game|--no-such-option"
  "game|--scale huge"
  "game|--lang fr"
  "game|--headless --keys missing.keys"
  "game|--headless --keys bad.keys"
  "game|--headless --play missing.kvd"
  "game|--headless --play junk.kvd"
  "game|--play a.kvd --record b.kvd"
  "game|--version"
  "nodata|--headless --max-frames 5"
)
for s in "${starts[@]}"; do
  where=${s%%|*} args=${s#*|}
  # shellcheck disable=SC2086
  l=$(cd "$bad/$where" && "$lin/korvane" $args 2>&1; echo "status $?")
  exe="$win/korvane.exe"
  [ "$where" = nodata ] && exe="$bad/bare/korvane.exe"
  # shellcheck disable=SC2086
  # Lines of wine's own (a helper process's crash report) are not the game's words.
  w=$(cd "$bad/$where" && wine "$exe" $args 2>&1 | tr -d '\r' | grep -v '^wine: '; echo "status ${PIPESTATUS[0]}")
  if [ "$where" = nodata ]; then
    # The places looked at are named as each system names them: the first line and
    # the status must agree.
    l=$(printf '%s\n' "$l" | sed -n '1p;$p') w=$(printf '%s\n' "$w" | sed -n '1p;$p')
  fi
  if [ "$l" = "$w" ]; then pass "korvane $args: $(printf '%s' "$l" | tail -1)"; else
    fail "korvane $args"; diff <(echo "$l") <(echo "$w") || true
  fi
done

echo "== a window on a virtual X server"
exec 3> "$scratch/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp > "$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 50); do [ -s "$scratch/display" ] && break; sleep 0.2; done
windowed="$scratch/windowed"
mkdir -p "$windowed"
cp "$lin/desktop/data.pet" "$windowed/"
# Wine picks its display when its session starts: a new session for the window.
wineserver -k 2> /dev/null || true
wineserver -w
status=0
(cd "$windowed" && DISPLAY=":$(cat "$scratch/display")" wine "$win/korvane.exe" --max-frames 120) \
  > "$windowed/out.txt" 2>&1 || status=$?
if [ "$status" -eq 0 ] && [ -s "$windowed/KORVANE_SCORE.dat" ]; then
  pass "the game ran 120 frames in a window on display :$(cat "$scratch/display") and saved"
else
  grep -v '^ALSA lib' "$windowed/out.txt" || true
  fail "the windowed run on display :$(cat "$scratch/display") (status $status)"
fi
wineserver -k 2> /dev/null || true
wineserver -w
kill "$xvfb_pid"; wait "$xvfb_pid" 2> /dev/null || true; xvfb_pid=

echo "== the installer"
installed="$WINEPREFIX/drive_c/Program Files/KORVANE"
wine "$win/korvane-$version-setup.exe" /S && wineserver -w
appdata=$(ls -d "$WINEPREFIX"/drive_c/users/*/AppData/Roaming | head -1)
menu_entry="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/KORVANE.lnk"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\KORVANE'
for f in korvane.exe korvane-sim.exe korvane-pet.exe data.pet ipag.ttf README.txt korvane.installed uninstall.exe \
  licences/IPAfont.txt; do
  [ -f "$installed/$f" ] || fail "installed: $f is missing"
done
[ -f "$menu_entry" ] || fail "installed: no Start menu entry"
wine reg query "$uninstall_key" /v UninstallString > /dev/null 2>&1 || fail "installed: not listed in Apps and features"
elsewhere="$scratch/elsewhere"
mkdir -p "$elsewhere"
cp "$src/tests/windows/max_bets.keys" "$elsewhere/"
(cd "$elsewhere" && wine "$installed/korvane.exe" --headless --seed 45 --keys max_bets.keys) > "$elsewhere/out.txt" 2>&1 ||
  { cat "$elsewhere/out.txt"; fail "the installed game's run"; }
if cmp -s "$appdata/KORVANE/KORVANE_SCORE.dat" "$scratch/chance-linux/KORVANE_SCORE.dat" &&
  [ ! -e "$elsewhere/KORVANE_SCORE.dat" ]; then
  pass "the installed game keeps its save in %APPDATA%\\KORVANE (the same bytes as on Linux)"
else
  fail "the installed game's save is not in %APPDATA%\\KORVANE"
fi
(cd "$elsewhere" && wine "$installed/korvane.exe" --help) 2>&1 | tr -d '\r' | grep -q 'AppData' ||
  fail "--help of the installed game does not name %APPDATA%"
wine "$installed/uninstall.exe" /S && wineserver -w
for _ in $(seq 50); do [ -e "$installed" ] || break; sleep 0.2; done
[ ! -e "$installed" ] || fail "uninstalled: $(cd "$installed" && find . -type f | tr '\n' ' ') left behind"
[ ! -e "$menu_entry" ] || fail "uninstalled: the Start menu entry is left"
if wine reg query "$uninstall_key" > /dev/null 2>&1; then fail "uninstalled: still in Apps and features"; fi
[ -f "$appdata/KORVANE/KORVANE_SCORE.dat" ] && [ "$(ls "$appdata/KORVANE" | grep -c bmp)" -gt 0 ] ||
  fail "uninstalled: the player's files are gone"
[ "$failures" -eq 0 ] && pass "installed silently, ran headless, uninstalled leaving the player's files"

[ "$failures" -eq 0 ] || { echo "$failures Windows checks failed"; exit 1; }
echo "all Windows checks passed"
