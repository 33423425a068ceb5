#!/bin/bash
# Screenshots of the wide thumbnail window over a folder never seen before
# (no cached thumbnails): opened with C while its thumbnails are being made
# and once they are all in, closed with Escape, opened with Down, closed by
# a click on one of its cells (which opens that photo).
# Needs Xvfb, xdotool and ImageMagick (import); not part of the test suite.
#   [SETTINGS=file] tools/wide_window_shot.sh <build folder> <output prefix> [click x y]
set -eu
BUILD=$1; OUT=$2; CLICK_X=${3:-330}; CLICK_Y=${4:-260}
WORK=$(mktemp -d)
trap 'kill $APP 2>/dev/null || true; kill $XV 2>/dev/null || true; rm -rf "$WORK"' EXIT
"$BUILD"/make_samples "$WORK/samples" >/dev/null
mkdir "$WORK/photos" "$WORK/program"
# 60 photos, the samples over and over under new names.
i=1
while [ $i -le 60 ]; do
    for f in "$WORK"/samples/*.JPG; do
        [ $i -le 60 ] || break
        cp "$f" "$WORK/photos/$(printf 'P%03d.JPG' $i)"; i=$((i + 1))
    done
done
export DISPLAY=:$((90 + RANDOM % 9))
Xvfb "$DISPLAY" -screen 0 1280x900x24 >/dev/null 2>&1 & XV=$!
sleep 1
export KUVOLIA_PROGRAM_FOLDER=$WORK/program
# Settings of a program run before (no welcome note), when given.
[ -n "${SETTINGS:-}" ] && cp "$SETTINGS" "$WORK/program/Kuvolia-ini.dat"
"$BUILD"/Kuvolia "$WORK/photos/P001.JPG" >"$WORK/log" 2>&1 & APP=$!
sleep 3
shot() { import -window root "$OUT-$1.png"; echo "$OUT-$1.png"; }
xdotool key c; sleep 0.3; shot 1-c-filling
sleep 6; shot 2-c-filled
xdotool key Escape; sleep 1; shot 3-escape
xdotool key Down; sleep 1; shot 4-down
xdotool mousemove "$CLICK_X" "$CLICK_Y" click 1; sleep 2; shot 5-click
