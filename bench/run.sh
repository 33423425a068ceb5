#!/bin/sh
# Runs every benchmark of the build folder given (default: build). Figures are
# ratios against a baseline measured in the same run.
set -eu
build=${1:-build}
here=$(dirname "$0")
for bench in "$build"/bench/*_bench; do
    echo "== $(basename "$bench")"
    "$bench"
done
echo "== peak memory"
"$here/memory.sh" "$build"
