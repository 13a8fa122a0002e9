#!/usr/bin/env bash
# Installs the Debian packages the lesson needs; quick when all are there.
#   scripts/install-deps.sh run    what building and running the program needs (./run.sh)
#   scripts/install-deps.sh [test] that and what the tests and the package checks need (./test.sh)
set -euo pipefail

run_packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-svg-dev libqt6svg6 libgl-dev
    # the lesson's own font is made from this face at build time
    fonts-ipafont-gothic python3-fonttools python3-brotli
)
test_packages=(
    libgtest-dev libbenchmark-dev
    fonts-dejavu-core
    xvfb xdotool x11-utils imagemagick openbox
    # a desktop theme's palette, as a GTK desktop hands it to Qt
    qt6-gtk-platformtheme
    dbus at-spi2-core python3-pyatspi
    # the start-up benchmark sees the first frame through the X Damage extension
    libxdamage1
    desktop-file-utils dpkg-dev file
    appstream lintian
)

case "${1:-test}" in
    run) packages=("${run_packages[@]}") ;;
    test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
    *) echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
