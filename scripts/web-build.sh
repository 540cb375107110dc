#!/usr/bin/env bash
# scripts/web-build.sh [BUILD] [WEB-BUILD]: the browser build. Compiles the game with
# emscripten in WEB-BUILD (the libraries from scripts/web-deps.sh) and gathers the
# page in BUILD/web: index.html, korvane.js, korvane.wasm, the data.pet of the Linux
# build in BUILD (which must be built already), the font and the licences. Static
# files only: any web server can serve the folder (make serve-web).
set -euo pipefail
cd "$(dirname "$0")/.."
host=${1:-build}
wasm=${2:-build-web}
out=$host/web
# emcc needs acorn from Debian's Node.js modules, and Node.js's own fetch breaks
# loading the .wasm of the programs that configure steps run.
export NODE_PATH=/usr/share/nodejs NODE_OPTIONS=--no-experimental-fetch
if [ ! -f "$host/desktop/data.pet" ]; then
  echo "web-build: $host/desktop/data.pet is missing: build the game first (make build)" >&2
  exit 1
fi
deps=$(scripts/web-deps.sh)
emcmake cmake -S . -B "$wasm" -DCMAKE_BUILD_TYPE=Release -DKORVANE_WASM_DEPS="$deps" > /dev/null
cmake --build "$wasm" -j "${JOBS:-$(nproc)}"

rm -rf "$out"
mkdir -p "$out/licences"
# The page's own files: web/ but its build rule, and the worker, written last.
find web -maxdepth 1 -type f ! -name '*.cmake' ! -name sw.js -exec cp {} "$out/" \;
cp "$wasm/korvane.js" "$wasm/korvane.wasm" "$host/desktop/data.pet" "$out/"
# The installed page's icons are the game's own, as the desktop build draws them.
for size in 192 512; do
  cp "$host/desktop/icons/${size}x${size}/apps/io.github.korvane.Korvane.png" "$out/icon-$size.png"
done
# IPAGothic cut down to the characters the game can draw.
scripts/web-font.sh "$out/korvane-font.ttf"

# The licences of everything the page carries, with a page that lists them.
cp desktop/copyright "$out/licences/KORVANE.txt"
cp /usr/share/doc/fonts-ipafont-gothic/copyright "$out/licences/IPAfont.txt"
cp "$deps"/licences/*.txt "$out/licences/"
cp /usr/share/common-licenses/LGPL-2.1 "$out/licences/LGPL-2.1.txt"  # mpg123's, named in its licence
{
  echo '<!doctype html><html><head><meta charset="utf-8"><title>KORVANE licences</title></head><body><ul>'
  for f in "$out"/licences/*.txt; do n=$(basename "$f"); echo "<li><a href=\"$n\">$n</a></li>"; done
  echo '</ul></body></html>'
} > "$out/licences/index.html"

# The service worker keeps every file of the page, named by its path in the page's
# folder; its version comes from their bytes, so that a new build is a new worker.
files=$(cd "$out" && find . -type f ! -name sw.js | sed 's|^\./||' | LC_ALL=C sort)
version=$(cd "$out" && printf '%s\n' "$files" | xargs sha256sum | sha256sum | cut -c1-16)
list=$(printf '%s\n' "$files" | sed "s/.*/'&'/" | paste -sd, -)
sed -e "s|@VERSION@|$version|" -e "s|/\* @FILES@ \*/|$list|" web/sw.js > "$out/sw.js"
echo "web-build: the page is in $out"
