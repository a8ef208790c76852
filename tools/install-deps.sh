#!/bin/sh
# Installs the Debian 12 packages that Quillomet needs, and only those that are missing. Runs
# apt-get as root, through sudo otherwise.
#   sh tools/install-deps.sh           what building and running the program need
#   sh tools/install-deps.sh --tests   that, and what the tests, the sanitizer and fuzzing builds,
#                                      the benchmarks and the package check need
#   sh tools/install-deps.sh --windows that, and what the Windows cross build, its static Qt, its
#                                      installer and its test under Wine need
#   sh tools/install-deps.sh --web     that, and what the web edition needs: Emscripten and
#                                      Binaryen for its core, Node.js and npm for its tools and
#                                      tests, Chromium, Firefox ESR and WebKit for its browser
#                                      tests, nginx to serve it
#   sh tools/install-deps.sh --assets  that, and what assets/make_assets.sh needs to draw the
#                                      pictures and icons and cut the font subset again
# --tests, --windows, --web and --assets may be given together.
set -eu

# Building and running.
packages="cmake g++ make pkg-config qt6-base-dev qt6-qpa-plugins libgl-dev"

# The test bench, and the checks on the sources (clang-tidy, shellcheck, pyflakes).
test_packages="
    clang-format clang-14 libclang-rt-14-dev
    locales fonts-dejavu-core
    xvfb xauth libx11-dev
    dbus at-spi2-core python3 python3-gi gir1.2-atspi-2.0 python3-xlib
    weston xwayland qt6-wayland python3-pil
    qt6-translations-l10n
    dpkg-dev lintian desktop-file-utils appstream xdotool
    libxdamage-dev libbenchmark-dev
    imagemagick
    clang-tidy-14 shellcheck pyflakes3
"

# The Windows program: MinGW-w64, Debian's qtbase source and host tools for tools/windows-qt.sh,
# Qt's Chinese translation to build in, NSIS and zip for the installer and the zip, osslsigncode
# and openssl for signing them (and unzip for the test of that), Wine (64-bit) with an X server,
# input, clipboard, the Chinese locale's sources, and for its test the fonts that stand in for
# Windows' own (Open Sans for Segoe UI, Liberation for Arial, Times New Roman and Courier New, a
# Chinese sans for Microsoft YaHei, a Ming face for SimSun; fc-list to leave the Chinese ones out).
windows_packages="
    ninja-build g++-mingw-w64-x86-64-posix qt6-base-dev-tools dpkg-dev xz-utils
    qt6-translations-l10n
    nsis zip osslsigncode openssl unzip
    wine wine64 fonts-wine xvfb xdotool xclip python3 python3-xlib locales fonts-wqy-microhei
    fonts-open-sans fonts-liberation2 fonts-arphic-uming fontconfig
"

# The web edition: Emscripten 3.1.6 with Binaryen builds the core as WebAssembly, terser shortens
# its glue; Node.js runs it
# at build time and in the tests, npm the page's tools; the browser tests run in Chromium, in
# Firefox ESR and in WebKit (WebKitWebDriver, and the MiniBrowser that libwebkit2gtk-4.1-0 ships),
# the last two headed on an Xvfb, with xdotool's X key events where a driver's keys cannot go;
# brotli measures what the page downloads. cwebp (webp) and woff2_compress (woff2) make the site's
# picture and caption font, zopfli its .gz files; nginx with its brotli modules serves the site
# (gzip_static is nginx's own).
web_packages="emscripten binaryen terser nodejs npm chromium brotli fonts-dejavu-core
    firefox-esr webkit2gtk-driver libwebkit2gtk-4.1-0 xvfb xauth xdotool
    webp woff2 zopfli nginx libnginx-mod-http-brotli-static libnginx-mod-http-brotli-filter"

# The assets: ImageMagick draws the picture and the icons, fontTools cuts the caption font from
# Noto Serif CJK, Python checks the captions' contrast on the picture.
asset_packages="imagemagick fonttools fonts-noto-cjk python3"

for option in "$@"; do
    case "$option" in
    --tests) packages="$packages $test_packages" ;;
    --windows) packages="$packages $windows_packages" ;;
    --web) packages="$packages $web_packages" ;;
    --assets) packages="$packages $asset_packages" ;;
    *)
        echo "usage: sh tools/install-deps.sh [--tests] [--windows] [--web] [--assets]" >&2
        exit 2
        ;;
    esac
done

missing=""
for package in $packages; do
    # A Node.js from elsewhere (NodeSource's nodejs package) brings its own npm, and conflicts
    # with Debian's.
    if [ "$package" = npm ] && command -v npm >/dev/null 2>&1; then
        continue
    fi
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
