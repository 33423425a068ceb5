#!/bin/sh
# Installs every Debian package that building, testing and running Kuvolia needs.
# Safe to run again: apt-get skips what is already there.
set -eu
PACKAGES="build-essential cmake ninja-build pkg-config
qt6-base-dev qt6-base-dev-tools libqt6dbus6 libgl-dev
libjpeg62-turbo-dev libzip-dev libpng-dev libgif-dev libwebp-dev libheif-dev libtiff-dev libjxl-dev libraw-dev liblcms2-dev libxcb1-dev
libgtest-dev libgmock-dev libbenchmark-dev
qt6-translations-l10n fonts-noto-cjk xvfb xauth x11-utils dbus-daemon
qt6-wayland weston"
# `make fuzz` needs clang and its sanitizer and libFuzzer runtimes (only
# recommended by clang, so named here); nothing else does.
[ "${1:-}" = "--fuzz" ] && PACKAGES="$PACKAGES clang libclang-rt-14-dev"

missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# shellcheck disable=SC2086
$SUDO apt-get install -y -qq --no-install-recommends $missing
