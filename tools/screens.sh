#!/bin/bash
# Screenshots of the main window as a user meets it, for comparing two
# builds pixel by pixel: the start on a photo, zoomed in, the wide thumbnail
# window, the slideshow dialog and the favourites window.
# Needs Xvfb, xdotool and ImageMagick (import); not part of the test suite.
#   tools/screens.sh <build folder> <output folder> [photo folder]
# Give both builds the same photo folder (its files' dates are on screen);
# without one, the build's make_samples makes it inside the output folder.
set -eu
BUILD=$(cd "$1" && pwd); OUT=$2; PHOTOS=${3:-}
mkdir -p "$OUT"; OUT=$(cd "$OUT" && pwd)
WORK=$(mktemp -d)
trap 'kill $APP 2>/dev/null || true; kill $XV 2>/dev/null || true; rm -rf "$WORK"' EXIT
if [ -z "$PHOTOS" ]; then
    PHOTOS=$OUT/photos
    [ -d "$PHOTOS" ] || "$BUILD"/make_samples "$PHOTOS" >/dev/null
fi
cp -a "$PHOTOS" "$WORK/photos"
mkdir "$WORK/program"
export DISPLAY=:$((90 + RANDOM % 9))
Xvfb "$DISPLAY" -screen 0 1280x900x24 >/dev/null 2>&1 & XV=$!
sleep 1
export KUVOLIA_PROGRAM_FOLDER=$WORK/program
start() { "$BUILD"/Kuvolia "$WORK/photos/IMG_0001.JPG" >>"$WORK/log" 2>&1 & APP=$!; sleep 4; }
# The first start writes the settings and greets; the second is a usual one.
start; kill $APP; wait $APP 2>/dev/null || true
start
shot() { sleep "$2"; import -window root "$OUT/$1.png"; echo "$OUT/$1.png"; }
shot 1-start 0
xdotool key b; shot 2-zoom 1.5
xdotool key n; sleep 1
xdotool key c; shot 3-wide 3
xdotool key Escape; sleep 1
xdotool key F9; shot 4-slideshow-dialog 1.5
xdotool key Escape; sleep 1
xdotool key ctrl+b; shot 5-favourites 2.5
