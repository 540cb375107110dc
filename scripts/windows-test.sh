#!/usr/bin/env bash
# scripts/windows-test.sh [LINUX-BUILD] [WINDOWS-BUILD]: the Windows build under wine,
# as named checks. Its unit tests; the programs' headers and manifests; the same seed
# and keys giving the same save file, screenshots and demo as the Linux build; demos
# replayed across the two; bad starts answered alike; the console of cmd; a window on
# a virtual X server, at 150 % too; the end of a session; a double-click start; the
# installer for the current user and for everyone, and the uninstaller.
# Every run gets a fresh wine prefix; the wineserver and Xvfb started here are ended,
# and nothing is written outside the prefix and the scratch folder.
set -euo pipefail
cd "$(dirname "$0")/.."
src=$(pwd)
lin=$(cd "${1:-build}" && pwd)
win=${2:-build-win}
scripts/windows-build.sh "$lin" "$win" korvane korvane-sim korvane-pet korvane_windows_files \
  korvane_zip korvane_installer korvane_windows_tests
win=$(cd "$win" && pwd)
version=$("$lin/korvane" --version | awk '{ print $NF }')
objdump=x86_64-w64-mingw32-objdump

scratch=$(mktemp -d)
xvfb_pid=
# No Mono or Gecko prompts, and no menu entries or icons for the host's desktop from
# the installer's shortcut (wine's menu builder writes them into the real home).
export WINEPREFIX="$scratch/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Headless runs need no display; the windowed ones get their own Xvfb.
unset DISPLAY WAYLAND_DISPLAY
cleanup() {
  wineserver -k 2> /dev/null || true
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2> /dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

# check NAME COMMAND...: one named check. The command runs in a subshell with its
# output kept; a failure shows the output and the name is listed at the end.
failed=()
passed=0
check() {
  local name=$1
  shift
  rm -f "$scratch/said"
  if ("$@") > "$scratch/check.log" 2>&1; then
    echo "ok: $name$([ -s "$scratch/said" ] && echo " ($(cat "$scratch/said"))")"
    passed=$((passed + 1))
  else
    echo "FAILED: $name"
    sed 's/^/    /' "$scratch/check.log" | grep -v 'ALSA lib' | tail -40
    failed+=("$name")
  fi
}
# say WHAT: a line for the check's log; the last one also follows its "ok".
say() {
  echo "$*"
  echo "$*" > "$scratch/said"
}

# The places wine's menu builder writes to; the same before and after.
host_desktop_files() {
  find "$HOME/.local/share/applications" "$HOME/.local/share/icons" "$HOME/.local/share/desktop-directories" \
    "$HOME/.config/menus" \( -ipath '*wine*' -o -ipath '*korvane*' \) 2> /dev/null | sort || true
}
host_desktop_files > "$scratch/desktop-before"

wineboot -i > /dev/null 2>&1 || true

echo "== the programs"
subsystem() { "$objdump" -p "$win/$1" | awk '/^Subsystem/ { print $2 }'; }
is_window_program() { [ "$(subsystem korvane.exe)" = 00000002 ] || { say "Subsystem $(subsystem korvane.exe)"; return 1; }; }
is_console_program() { [ "$(subsystem "$1")" = 00000003 ] || { say "Subsystem $(subsystem "$1")"; return 1; }; }
check "korvane.exe is a Windows GUI program (no console of its own)" is_window_program
check "korvane-sim.exe stays a console program" is_console_program korvane-sim.exe
check "korvane-pet.exe stays a console program" is_console_program korvane-pet.exe
# The resource tree's first level lists the types; 0x18 is RT_MANIFEST.
has_manifest() {  # exe
  "$objdump" -p "$win/$1" | sed -n '/The .rsrc Resource Directory/,$p' | grep -Eq '^0[0-9a-f]{2}   Entry: ID: 0x000018' ||
    { say "no manifest resource in $1"; return 1; }
  x86_64-w64-mingw32-objcopy -O binary --only-section=.rsrc "$win/$1" "$scratch/rsrc.bin"
  grep -aq '<dpiAwareness[^>]*>PerMonitorV2' "$scratch/rsrc.bin" || { say "no per-monitor v2 in $1"; return 1; }
  grep -aq 'requestedExecutionLevel level="asInvoker"' "$scratch/rsrc.bin" || { say "no trustInfo in $1"; return 1; }
  grep -aq 'Microsoft.Windows.Common-Controls' "$scratch/rsrc.bin" || { say "no common controls 6 in $1"; return 1; }
}
for exe in korvane.exe korvane-sim.exe korvane-pet.exe; do
  check "$exe carries a manifest: per-monitor v2, asInvoker, common controls 6" has_manifest "$exe"
done

echo "== unit tests as Windows programs"
check "the Windows unit tests" ctest --test-dir "$win" --output-on-failure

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
    > "$dir/out.txt" 2>&1 && mv "$named/demo.kvd" "$dir/" || { cat "$dir/out.txt"; return 1; }
}

# The player's files of two folders: the same names and the same bytes.
same_files() {  # dir-a dir-b
  local a=$1 b=$2 names
  names=$(cd "$a" && ls KORVANE_SCORE.dat korvane*.bmp demo.kvd 2> /dev/null | sort)
  [ "$names" = "$(cd "$b" && ls KORVANE_SCORE.dat korvane*.bmp demo.kvd 2> /dev/null | sort)" ] ||
    { say "different files"; return 1; }
  for f in $names; do cmp "$a/$f" "$b/$f" || return 1; done
  say "$(echo "$names" | wc -l) files byte-identical"
}
same_play() {  # name seed keys
  play linux "$@" && play windows "$@" && same_files "$scratch/$1-linux" "$scratch/$1-windows"
}

echo "== the same play on Linux and on Windows"
cases=("chance 45 max_bets.keys" "menu 134 menu_tour.keys")
for c in "${cases[@]}"; do
  set -- $c
  check "$1 (seed $2): the same save file, screenshots and demo as on Linux" same_play "$1" "$2" "$3"
done

replay_on() {  # name from to
  local dir="$scratch/$1-replay-on-$3" game=("$lin/korvane")
  mkdir -p "$dir"
  cp "$lin/desktop/data.pet" "$scratch/$1-$2/demo.kvd" "$dir/"
  [ "$3" = windows ] && game=(wine "$win/korvane.exe")
  (cd "$dir" && "${game[@]}" --headless --play demo.kvd --save-to end.dat) && cmp "$dir/end.dat" "$scratch/$1-$2/KORVANE_SCORE.dat"
}
echo "== demos replayed on the other system"
for c in "${cases[@]}"; do
  set -- $c
  check "$1: recorded on Linux, replayed in step on Windows" replay_on "$1" linux windows
  check "$1: recorded on Windows, replayed in step on Linux" replay_on "$1" windows linux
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
same_answer() {  # where args
  local where=$1 args=$2 l w exe="$win/korvane.exe"
  # shellcheck disable=SC2086
  l=$(cd "$bad/$where" && "$lin/korvane" $args 2>&1; echo "status $?")
  [ "$where" = nodata ] && exe="$bad/bare/korvane.exe"
  # Lines of wine's own (a helper process's crash report) are not the game's words.
  # shellcheck disable=SC2086
  w=$(cd "$bad/$where" && wine "$exe" $args 2>&1 | tr -d '\r' | grep -v '^wine: '; echo "status ${PIPESTATUS[0]}")
  if [ "$where" = nodata ]; then
    # The places looked at are named as each system names them: the first line and
    # the status must agree.
    l=$(printf '%s\n' "$l" | sed -n '1p;$p') w=$(printf '%s\n' "$w" | sed -n '1p;$p')
  fi
  diff <(echo "$l") <(echo "$w") && say "$(printf '%s' "$l" | tail -1)"
}
for s in "${starts[@]}"; do
  check "korvane ${s#*|}: as on Linux" same_answer "${s%%|*}" "${s#*|}"
done

echo "== the console of cmd"
# Started from cmd the game writes to cmd's console; run in a terminal of its own
# (script), wine's cmd has a real console, as on Windows.
in_console() {  # folder command...: what the console showed, its control sequences taken out
  local dir=$1
  shift
  (cd "$dir" && script -qec "$*" /dev/null) | sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g; s/\x1b\][^\a]*\a//g' | tr -d '\r'
}
console_help() {  # option
  local shown
  shown=$(in_console "$bad/game" wine cmd /c "$win/korvane.exe" "$1")
  grep -q 'usage: korvane' <<< "$shown" && grep -q 'save file KORVANE_SCORE.dat' <<< "$shown" ||
    { say "$shown"; return 1; }
}
check "wine cmd /c korvane.exe --help prints the usage in the console" console_help --help
check "wine cmd /c korvane.exe /? prints the same usage" console_help '/?'
help_alike() {
  diff <(cd "$bad/game" && wine cmd /c "$win/korvane.exe" --help | tr -d '\r') \
    <(cd "$bad/game" && wine cmd /c "$win/korvane.exe" '/?' | tr -d '\r')
}
check "/? and --help print the same text" help_alike
japanese_folder="$scratch/ゲーム フォルダ"
mkdir -p "$japanese_folder"
cp "$win/korvane.exe" "$japanese_folder/"
japanese_message() {
  local shown want
  want='Z:'$(printf '%s' "$japanese_folder" | tr / '\\')
  shown=$(in_console "$japanese_folder" wine cmd /c korvane.exe --headless --lang ja)
  # The console draws long lines in pieces: compared without the spaces it moves by.
  grep -qF "$(tr -d ' ' <<< "$want")" <<< "$(tr -d ' ' <<< "$shown")" &&
    grep -qF 'ゲームのデータ' <<< "$shown" || { say "wanted $want in:"; say "$shown"; return 1; }
  grep -q 'make install' <<< "$shown" && { say "make install is no advice on Windows"; return 1; }
  # Sent to a pipe, the same bytes as UTF-8.
  shown=$(cd "$japanese_folder" && wine cmd /c korvane.exe --headless --lang ja 2>&1 | tr -d '\r')
  grep -qF "$want" <<< "$shown" || { say "$shown"; return 1; }
}
check "a message naming a Japanese folder reads correctly, with backslashes, in the console and a pipe" japanese_message

# Started without a console (Explorer, a shortcut) the player reads a dialog; the
# message log stands in for it. In the game's language, the places with backslashes.
no_data_dialog() {
  local log="$scratch/no-data-dialog.txt" want
  want='Z:'$(printf '%s' "$japanese_folder" | tr / '\\')
  (cd "$japanese_folder" && KORVANE_MESSAGE_LOG="$log" wine korvane.exe --lang ja > /dev/null 2>&1) && return 1
  grep -qF 'ゲームのデータ' "$log" && grep -qF "$want" "$log" || { say "$(cat "$log")"; return 1; }
  ! grep -q 'make install' "$log" || { say "make install is no advice on Windows"; return 1; }
}
check "the no-data dialog is in the game's language and names the places with backslashes" no_data_dialog

echo "== windows on a virtual X server"
exec 3> "$scratch/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp > "$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 50); do [ -s "$scratch/display" ] && break; sleep 0.2; done
display=":$(cat "$scratch/display")"
# Wine picks its display when its session starts: a new session for the windows.
wineserver -k 2> /dev/null || true
wineserver -w
export DISPLAY=$display

windowed="$scratch/windowed"
mkdir -p "$windowed"
cp "$lin/desktop/data.pet" "$windowed/"
window_run() {
  (cd "$windowed" && wine "$win/korvane.exe" --max-frames 120) || { say "status $?"; return 1; }
  [ -s "$windowed/KORVANE_SCORE.dat" ]
}
check "the game runs 120 frames in a window on display $display and saves" window_run

# The window ids of the game's own windows, and the others' names.
window_names() { xdotool search --name '.' 2> /dev/null | while read -r id; do xdotool getwindowname "$id"; done; }
wait_for_window() {
  for _ in $(seq 100); do
    xdotool search --name '^KORVANE$' > /dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}
end_wine_session() { wineserver -k 2> /dev/null || true; wineserver -w; }

# At 150 % (wine's LogPixels 144) the window is 1200 x 900 real pixels; the settings
# keep 800 x 600, the size it looks.
scaled_window() {
  local dir="$scratch/scaled" geometry
  mkdir -p "$dir"
  cp "$lin/desktop/data.pet" "$dir/"
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f > /dev/null
  end_wine_session
  (cd "$dir" && wine "$win/korvane.exe" --max-frames 240 > out.txt 2>&1) &
  wait_for_window || { say "no window"; return 1; }
  sleep 1
  geometry=$(xdotool getwindowgeometry "$(xdotool search --name '^KORVANE$' | head -1)" | awk '/Geometry/ { print $2 }')
  wait
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f > /dev/null
  end_wine_session
  say "window $geometry"
  [ "$geometry" = 1200x900 ] && grep -q '^window_width = 800$' "$dir/korvane.conf"
}
check "at 150 % display scaling the window is 1200 x 900 pixels, kept as 800 x 600" scaled_window

# Logging off: wineboot --end-session sends the session-end messages and then ends
# the process that answered them; Alt+F4 closes the window as its close button does.
# Whatever moment the end lands on, the save holds a settled game: a headless run of
# the same keys ended after some game's start.
ended_mid_play() {  # command that ends the game
  local dir frame first=0
  dir=$(mktemp -d "$scratch/ended.XXXXXX")
  cp "$lin/desktop/data.pet" "$src/tests/windows/max_bets.keys" "$dir/"
  (cd "$dir" && wine "$win/korvane.exe" --seed 45 --keys max_bets.keys > out.txt 2>&1) &
  wait_for_window || { say "no window"; return 1; }
  sleep 3  # some games in: one is likely spinning or paying out
  "$@"
  wait
  [ -s "$dir/KORVANE_SCORE.dat" ] || { say "nothing saved"; return 1; }
  # The games start at frames 2, 154, 306 ... (a LEFT each 152 frames).
  for frame in $(seq 3 152 1400); do
    rm -rf "$dir/headless" && mkdir "$dir/headless"
    cp "$dir/data.pet" "$dir/max_bets.keys" "$dir/headless/"
    (cd "$dir/headless" && "$lin/korvane" --headless --seed 45 --keys max_bets.keys --max-frames "$frame") > /dev/null 2>&1
    if cmp -s "$dir/headless/KORVANE_SCORE.dat" "$dir/KORVANE_SCORE.dat"; then first=$frame; break; fi
  done
  [ "$first" -gt 0 ] || { say "the save is no settled state of those keys"; return 1; }
  say "saved as the game started by frame $first settles"
}
alt_f4() { xdotool key --window "$(xdotool search --name '^KORVANE$' | head -1)" alt+F4; }
check "logging off saves the settled round before the process goes" ended_mid_play wineboot --end-session
end_wine_session
check "Alt+F4 (as the close button) ends the game with the settled round saved" ended_mid_play alt_f4
end_wine_session

# A second copy on the same save says so in its dialog and writes nothing.
second_copy() {
  local dir="$scratch/two copies" log="$scratch/second-copy-dialog.txt" status=0
  mkdir -p "$dir"
  cp "$lin/desktop/data.pet" "$dir/"
  (cd "$dir" && wine "$win/korvane.exe" --max-frames 600 > first.txt 2>&1) &
  wait_for_window || { say "no window"; return 1; }
  sleep 1
  (cd "$dir" && KORVANE_MESSAGE_LOG="$log" wine "$win/korvane.exe" --max-frames 60 > second.txt 2>&1) || status=$?
  alt_f4
  wait
  grep -qF 'KORVANE is already running with this save (Z:' "$log" && grep -qF "$(printf '%s' "$dir" | tr / '\\'))" "$log" ||
    { say "status $status; $(cat "$log" 2> /dev/null)"; return 1; }
  [ "$status" -ne 0 ] || { say "the second copy ended with status 0"; return 1; }
  say "status $status"
}
check "a second copy on the same save says so in a dialog, naming the folder with backslashes" second_copy
end_wine_session

# A double-click: no console window beside the game's.
double_click() {
  local dir="$scratch/double-click" others
  mkdir -p "$dir"
  cp "$lin/desktop/data.pet" "$win/korvane.exe" "$dir/"
  (cd "$dir" && wine start /unix "$dir/korvane.exe" --max-frames 300)
  wait_for_window || { say "no window"; return 1; }
  sleep 1
  others=$(window_names | grep -v -e '^KORVANE$' -e '^Default IME$' || true)
  [ -z "$others" ] || { say "other windows: $others"; return 1; }
}
check "a double-click start (wine start) shows the game and no console" double_click
end_wine_session
unset DISPLAY
kill "$xvfb_pid"; wait "$xvfb_pid" 2> /dev/null || true; xvfb_pid=

echo "== the installer"
setup="$win/korvane-$version-setup.exe"
appdata=$(ls -d "$WINEPREFIX"/drive_c/users/*/AppData/Roaming | head -1)
local_appdata=$(ls -d "$WINEPREFIX"/drive_c/users/*/AppData/Local | head -1)
everyone_dir="$WINEPREFIX/drive_c/Program Files/KORVANE"
me_dir="$local_appdata/Programs/KORVANE"
everyone_menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/KORVANE.lnk"
me_menu="$appdata/Microsoft/Windows/Start Menu/Programs/KORVANE.lnk"
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\KORVANE'
installed_files=(korvane.exe korvane-sim.exe korvane-pet.exe data.pet ipag.ttf README.txt korvane.installed
  uninstall.exe licences/IPAfont.txt)

reg_value() { wine reg query "$1\\$uninstall_key" /v "$2" 2> /dev/null | tr -d '\r' | awk -v v="$2" '$1 == v { print $3 }'; }
installed() {  # dir menu hive option
  local dir=$1 menu=$2 hive=$3 option=$4 kib disk
  wine "$setup" /S $option && wineserver -w
  for f in "${installed_files[@]}"; do [ -f "$dir/$f" ] || { say "$f is missing in $dir"; return 1; }; done
  [ -f "$menu" ] || { say "no Start menu entry"; return 1; }
  [ -n "$(reg_value "$hive" UninstallString)" ] || { say "not listed in Apps and features ($hive)"; return 1; }
}
size_listed() {  # dir hive
  local kib disk
  kib=$(( $(reg_value "$2" EstimatedSize) ))
  disk=$(du -sk "$1" | awk '{ print $1 }')
  say "EstimatedSize $kib KiB, on disk $disk KiB"
  [ "$kib" -gt $((disk * 9 / 10)) ] && [ "$kib" -lt $((disk * 11 / 10)) ]
}
uninstalled() {  # dir menu hive
  local dir=$1 menu=$2 hive=$3 command
  mkdir -p "$appdata/KORVANE"
  cp "$scratch/chance-linux/KORVANE_SCORE.dat" "$scratch/chance-linux/korvane0.bmp" "$appdata/KORVANE/"
  command=$(wine reg query "$hive\\$uninstall_key" /v QuietUninstallString | tr -d '\r' | sed -n 's/.*REG_SZ *//p')
  eval "wine $(printf '%s' "$command" | sed 's/\\/\\\\/g')" && wineserver -w
  for _ in $(seq 50); do [ -e "$dir" ] || break; sleep 0.2; done
  [ ! -e "$dir" ] || { say "left behind: $(cd "$dir" && find . -type f | tr '\n' ' ')"; return 1; }
  [ ! -e "$menu" ] || { say "the Start menu entry is left"; return 1; }
  if wine reg query "$hive\\$uninstall_key" > /dev/null 2>&1; then say "still in Apps and features"; return 1; fi
  cmp "$appdata/KORVANE/KORVANE_SCORE.dat" "$scratch/chance-linux/KORVANE_SCORE.dat" &&
    [ -f "$appdata/KORVANE/korvane0.bmp" ] || { say "the player's files are gone"; return 1; }
}

check "a silent install for the current user (/S /CurrentUser) goes to %LOCALAPPDATA%\\Programs" \
  installed "$me_dir" "$me_menu" HKCU /CurrentUser
check "its size is in the current user's Uninstall key" size_listed "$me_dir" HKCU
check "its silent uninstall leaves only the player's files" uninstalled "$me_dir" "$me_menu" HKCU

check "a silent install with administrator rights (/S) is for everyone, in Program Files" \
  installed "$everyone_dir" "$everyone_menu" HKLM ""
check "its size is in the machine's Uninstall key" size_listed "$everyone_dir" HKLM
installed_run() {
  local elsewhere="$scratch/elsewhere"
  rm -rf "$appdata/KORVANE"
  mkdir -p "$elsewhere"
  cp "$src/tests/windows/max_bets.keys" "$elsewhere/"
  (cd "$elsewhere" && wine "$everyone_dir/korvane.exe" --headless --seed 45 --keys max_bets.keys) || return 1
  cmp "$appdata/KORVANE/KORVANE_SCORE.dat" "$scratch/chance-linux/KORVANE_SCORE.dat" &&
    [ ! -e "$elsewhere/KORVANE_SCORE.dat" ] || { say "the save is not in %APPDATA%\\KORVANE"; return 1; }
  (cd "$elsewhere" && wine "$everyone_dir/korvane.exe" --help) 2>&1 | tr -d '\r' | grep -q 'AppData\\Roaming\\KORVANE' ||
    { say "--help does not name %APPDATA%\\KORVANE"; return 1; }
}
check "the installed game keeps its save in %APPDATA%\\KORVANE (the same bytes as on Linux)" installed_run
check "its silent uninstall leaves only the player's files" uninstalled "$everyone_dir" "$everyone_menu" HKLM

nothing_outside() { host_desktop_files | diff "$scratch/desktop-before" -; }
check "no menu entries or icons outside the wine prefix" nothing_outside

if [ "${#failed[@]}" -gt 0 ]; then
  echo "${#failed[@]} of $((passed + ${#failed[@]})) Windows checks failed:"
  printf '  %s\n' "${failed[@]}"
  exit 1
fi
echo "all $passed Windows checks passed"
