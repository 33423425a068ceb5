#!/bin/sh
# Runs every benchmark of the build folder given (default: build). Figures are
# ratios against a baseline measured in the same run.
set -eu
build=${1:-build}
here=$(dirname "$0")
for bench in "$build"/bench/*_bench; do
    echo "== $(basename "$bench")"
    case $bench in
    # Drives the main window: on the display, or on a virtual one.
    *window_bench)
        if [ -n "${DISPLAY:-}" ]; then "$bench"
        elif command -v xvfb-run >/dev/null; then xvfb-run -a "$bench"
        else echo "(skipped: no display and no xvfb-run)"; fi ;;
    *) "$bench" ;;
    esac
done
echo "== peak memory"
"$here/memory.sh" "$build"
