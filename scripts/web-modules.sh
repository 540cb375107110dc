#!/usr/bin/env bash
# scripts/web-modules.sh: the browser tests' and benchmark's npm modules (playwright-core,
# as tests/web/package-lock.json locks it), installed once per lock file outside the
# clone. Prints the folder that holds node_modules/. Debian's npm is installed when
# there is none (as root).
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v npm > /dev/null; then
  [ "$(id -u)" -eq 0 ] || { echo "web-modules.sh: npm is missing: apt-get install npm" >&2; exit 2; }
  apt-get install -y --no-install-recommends npm > /dev/null
fi
lock_key=$(cat tests/web/package.json tests/web/package-lock.json | sha256sum | cut -c1-16)
modules="${KORVANE_CACHE:-/var/cache/korvane}/web-test-$lock_key"
if [ ! -f "$modules/.done" ]; then
  rm -rf "$modules"
  mkdir -p "$modules"
  cp tests/web/package.json tests/web/package-lock.json "$modules/"
  (cd "$modules" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error) >&2
  touch "$modules/.done"
fi
echo "$modules"
