#!/usr/bin/env bash
# The C++ lines changed since BASE (default main), committed or not, against
# .clang-format: prints what clang-format would change and exits 1 if anything.
# Older files that do not follow the style yet are left alone until they change.
# usage: scripts/format-check.sh [BASE]
set -euo pipefail
cd "$(dirname "$0")/.."
base=${1:-main}
command -v git-clang-format > /dev/null || { echo "format-check.sh: git-clang-format is not installed" >&2; exit 2; }
out=$(git clang-format --diff --extensions cpp,h "$base")
case "$out" in
  "" | "no modified files to format" | "clang-format did not modify any files")
    echo "format: the lines changed since $base follow .clang-format"
    ;;
  *)
    echo "$out"
    exit 1
    ;;
esac
