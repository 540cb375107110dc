#!/usr/bin/env bash
# scripts/web-test.sh [BUILD] [WEB_BUILD]: the browser build in Debian's Chromium,
# driven by playwright-core, against the desktop build in BUILD: every
# tests/web/*_test.mjs, one after another, under node's test runner. Builds the page
# first; serves it from 127.0.0.1 on a free port with python3's http.server, which
# is ended here. KORVANE_WEB_TESTS names other test files to run (one file, say).
set -euo pipefail
cd "$(dirname "$0")/.."
src=$(pwd)
build=$(cd "${1:-build}" && pwd)
scripts/web-build.sh "$build" ${2:+"$2"}
page_dir="$build/web"
[ -f "$page_dir/index.html" ] || { echo "no page in $page_dir"; exit 1; }

# playwright-core, installed once per lock file outside the clone.
modules=$(scripts/web-modules.sh)

scratch=$(mktemp -d)
server_pid=
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2> /dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

# The page in a folder of its own under the served root, so that a request outside
# that folder is seen as one; the test adds its key scripts and demos inside it.
mkdir -p "$scratch/root/korvane"
cp -r "$page_dir/." "$scratch/root/korvane/"
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$scratch/root" > "$scratch/server.log" 2>&1 &
server_pid=$!
port=
for _ in $(seq 100); do
  port=$(sed -n 's/.* port \([0-9]*\).*/\1/p' "$scratch/server.log" | head -1)
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { cat "$scratch/server.log"; echo "the web server did not start"; exit 1; }

# Pictures that differ are kept in BUILD/web-test-failures for a look, the phone
# tests' screenshots in BUILD/web-phone-shots.
rm -rf "$build/web-test-failures" "$build/web-phone-shots"
KORVANE_GAME="$build/korvane" KORVANE_DATA="$build/data" KORVANE_SRC="$src" \
  KORVANE_PAGE_URL="http://127.0.0.1:$port/korvane/index.html" KORVANE_PAGE_DIR="$scratch/root/korvane" \
  KORVANE_WEB_MODULES="$modules" KORVANE_WEB_FAILURES="$build/web-test-failures" \
  KORVANE_WEB_SHOTS="$build/web-phone-shots" \
  node --test --test-reporter=spec --test-concurrency=1 ${KORVANE_WEB_TESTS:-tests/web/}
