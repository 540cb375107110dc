#!/usr/bin/env bash
# Installs the Debian packages the build, the asset generator and the tests need,
# and only those that are missing, so a second run costs nothing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libpng-dev zlib1g-dev libmpg123-dev
  libfreetype-dev libfontconfig-dev fontconfig fonts-ipafont-gothic
  libcairo2-dev libmp3lame-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth strace xdotool
  desktop-file-utils appstream groff-base dpkg-dev file lintian
  clang libclang-rt-dev
  g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64 nsis
  emscripten binaryen python3-fonttools chromium
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
# apt's chatter is shown only when the install fails; the log goes with the script.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" > "$log" 2>&1 ||
  { cat "$log"; exit 1; }
