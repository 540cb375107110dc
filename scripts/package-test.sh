#!/usr/bin/env bash
# The Debian package: built by CPack, holding exactly the installed files, clean
# under lintian. Under CI (a throwaway machine, as root) it is also installed with
# apt-get, the installed game is run headless once, and the package is purged
# again, leaving none of its files behind.
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)

rm -f "$build"/korvane_*.deb
(cd "$build" && cpack -G DEB > cpack.log 2>&1) || { cat "$build/cpack.log"; exit 1; }
deb=$(ls "$build"/korvane_*_amd64.deb)
version=$("$build/korvane" --version | sed -n '1s/^korvane //p')
[ "$(basename "$deb")" = "korvane_${version}_amd64.deb" ] || { echo "unexpected package name $deb"; exit 1; }

expected=$(sed 's|^|/usr/|' "$root/desktop/installed-files" | sort)
listed=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./|/|' | sort)
if [ "$listed" != "$expected" ]; then
  echo "the package's files differ from desktop/installed-files:"
  diff <(echo "$expected") <(echo "$listed") || true
  exit 1
fi
depends=$(dpkg-deb -f "$deb" Depends)
for needed in fonts-ipafont-gothic libsdl2-2.0-0 libmpg123-0; do
  case "$depends" in *"$needed"*) ;; *) echo "the package does not depend on $needed: $depends"; exit 1 ;; esac
done

if command -v lintian > /dev/null; then
  # Errors and warnings fail; informational tags (hardening hints) do not.
  # lintian leaves a cache file in its temporary folder: give it one of its own.
  lint_tmp=$(mktemp -d)
  status=0
  TMPDIR="$lint_tmp" lintian --allow-root --fail-on error,warning "$deb" || status=$?
  rm -rf "$lint_tmp"
  [ $status -eq 0 ] || exit $status
fi
echo "package $(basename "$deb"): $(echo "$listed" | wc -l) files, lintian clean"

if [ "${CI:-}" = true ] && [ "$(id -u)" -eq 0 ]; then
  echo "== the package installed with apt-get, run, and purged"
  export DEBIAN_FRONTEND=noninteractive
  apt-get install -y -qq "$(cd "$(dirname "$deb")" && pwd)/$(basename "$deb")" > "$build/apt-install.log" 2>&1 ||
    { cat "$build/apt-install.log"; exit 1; }
  home=$(mktemp -d)
  folder=$(mktemp -d)
  # shellcheck source=scripts/xvfb.sh
  . "$root/scripts/xvfb.sh"
  trap 'stop_xvfb; rm -rf "$home" "$folder"' EXIT
  printf '1\n30 -\n1 LEFT\n200 -\n1 P\n' > "$home/keys"
  (cd "$folder" && env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$home" \
    korvane --headless --seed 8 --keys "$home/keys" --max-frames 240) ||
    { echo "the installed game failed"; exit 1; }
  test -s "$home/.local/share/korvane/KORVANE_SCORE.dat" || { echo "the installed game saved nothing"; exit 1; }
  test -s "$home/.local/share/korvane/korvane0.bmp" || { echo "the installed game took no screenshot"; exit 1; }
  [ -z "$(ls -A "$folder")" ] || { echo "the installed game wrote into the current folder"; ls -A "$folder"; exit 1; }
  if command -v Xvfb > /dev/null; then
    # As the application menu starts it: the entry's command, from the home folder.
    exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/io.github.korvane.Korvane.desktop)
    start_xvfb "$home" || { cat "$home/xvfb.log"; echo "Xvfb did not start"; exit 1; }
    (cd "$home" && env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$home" XDG_RUNTIME_DIR="$home" \
      DISPLAY="$xvfb_display" $exec_line --max-frames 60 2> "$home/window.log") ||
      { cat "$home/window.log"; echo "the installed game did not start in a window"; exit 1; }
    stop_xvfb
    test -s "$home/.config/korvane/korvane.conf" || { echo "the windowed run kept no window settings"; exit 1; }
  fi
  apt-get purge -y -qq korvane > "$build/apt-purge.log" 2>&1 || { cat "$build/apt-purge.log"; exit 1; }
  if dpkg-query -W korvane > /dev/null 2>&1 && [ "$(dpkg-query -W -f='${Status}' korvane)" != "unknown ok not-installed" ]; then
    echo "korvane is still known to dpkg: $(dpkg-query -W -f='${Status}' korvane)"
    exit 1
  fi
  left=$(for f in $expected /usr/share/korvane /usr/share/doc/korvane; do [ -e "$f" ] && echo "$f"; done || true)
  [ -z "$left" ] || { echo "left behind after purge: $left"; exit 1; }
  test -s "$home/.local/share/korvane/KORVANE_SCORE.dat" || { echo "the purge took the player's save"; exit 1; }
  rm -rf "$home" "$folder"
  echo "installed, played, purged: nothing left but the player's files"
fi
