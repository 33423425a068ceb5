#!/bin/sh
# Peak memory of the viewer with a 24-megapixel photo displayed, against the
# budget of twice the photo's decoded 24-bit size plus 100 MB.
set -eu
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
width=6000
height=4000
"$build/make_samples" --photo "$work/photo.jpg" $width $height
mkdir "$work/program"
KUVOLIA_PROGRAM_FOLDER="$work/program" QT_QPA_PLATFORM=offscreen \
    "$build/Kuvolia" "$work/photo.jpg" >/dev/null 2>&1 &
pid=$!
sleep 6
peak_kb=$(awk '/VmHWM/ {print $2}' /proc/$pid/status)
kill $pid
decoded_kb=$((width * height * 3 / 1024))
budget_kb=$((2 * decoded_kb + 100 * 1024))
echo "peak ${peak_kb} kB; decoded photo ${decoded_kb} kB; budget ${budget_kb} kB"
awk -v p="$peak_kb" -v d="$decoded_kb" 'BEGIN { printf "peak = %.2f x decoded size (budget 2 x + 100 MB = %.2f x)\n", p / d, (2 * d + 102400) / d }'
