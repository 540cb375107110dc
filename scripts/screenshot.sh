#!/usr/bin/env bash
# Remakes desktop/screenshot.png, the picture the software centre shows: the game
# itself, headless, from the packed data, pressing P on a game that WILD doubles.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$build/desktop/data.pet" "$scratch/"
HOME=$scratch "$build/korvane" -C "$scratch" --headless --seed 8 --keys "$root/desktop/screenshot.keys" --max-frames 240
"$build/korvane-assetgen" --png-from-bmp "$scratch/korvane0.bmp" "$root/desktop/screenshot.png"
echo "desktop/screenshot.png remade; commit it so the metainfo's address shows it"
