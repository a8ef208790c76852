#!/bin/sh
# Installs the Debian 12 packages that Quillomet needs, and only those that are missing. Runs
# apt-get as root, through sudo otherwise.
#   sh tools/install-deps.sh           what building and running the program need
#   sh tools/install-deps.sh --tests   that, and what the tests, the sanitizer and fuzzing builds,
#                                      the benchmarks and the package check need
set -eu

# Building and running.
packages="cmake g++ make pkg-config qt6-base-dev qt6-qpa-plugins libgl-dev"

# The test bench.
test_packages="
    clang-format clang-14 libclang-rt-14-dev
    locales fonts-dejavu-core
    xvfb xauth libx11-dev
    dbus at-spi2-core python3 python3-gi gir1.2-atspi-2.0 python3-xlib
    weston xwayland qt6-wayland python3-pil
    dpkg-dev lintian desktop-file-utils appstream xdotool
    libxdamage-dev libbenchmark-dev
"

case "${1:-}" in
"") ;;
--tests) packages="$packages $test_packages" ;;
*)
    echo "usage: sh tools/install-deps.sh [--tests]" >&2
    exit 2
    ;;
esac

missing=""
for package in $packages; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
echo "Installing:$missing"
$sudo apt-get update -qq
# shellcheck disable=SC2086 # one word per package
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
