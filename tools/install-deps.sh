#!/bin/sh
# Installs the Debian 12 packages that Quillomet needs, and only those that are missing. Runs
# apt-get as root, through sudo otherwise.
#   sh tools/install-deps.sh           what building and running the program need
#   sh tools/install-deps.sh --tests   that, and what the tests, the sanitizer and fuzzing builds,
#                                      the benchmarks and the package check need
#   sh tools/install-deps.sh --windows that, and what the Windows cross build, its static Qt, its
#                                      installer and its test under Wine need
#   sh tools/install-deps.sh --web     that, and what building and serving the web edition need:
#                                      Emscripten and Binaryen for its core, Node.js for its tools,
#                                      nginx to serve it
#   sh tools/install-deps.sh --web-tests  --web, and what only its tests need: npm, Chromium,
#                                      Firefox ESR and WebKit, an X server and key events for them,
#                                      Orca with its speech and accessibility buses
#   sh tools/install-deps.sh --assets  that, and what assets/make_assets.sh needs to draw the
#                                      pictures and icons and cut the font subset again
# --tests, --windows, --web, --web-tests and --assets may be given together. Installing nginx
# leaves the system's own nginx service off: Quillomet serves with web/server/serve.sh.
set -eu

# Building and running.
packages="cmake g++ make pkg-config qt6-base-dev qt6-qpa-plugins libgl-dev"

# The test bench, and the checks on the sources (clang-tidy, shellcheck, pyflakes). The window's
# tests measure its text in DejaVu alone, its extra faces included, which fontconfig weighs when it
# matches the boxes' face: without them the widths come out otherwise.
test_packages="
    clang-format clang-14 libclang-rt-14-dev
    locales fonts-dejavu-core fonts-dejavu-extra
    xvfb xauth libx11-dev
    dbus at-spi2-core python3 python3-gi gir1.2-atspi-2.0 python3-xlib
    orca speech-dispatcher
    weston xwayland qt6-wayland python3-pil
    qt6-translations-l10n
    dpkg-dev lintian desktop-file-utils appstream xdotool
    libxdamage-dev libbenchmark-dev
    imagemagick
    clang-tidy-14 shellcheck pyflakes3
"

# The Windows program: MinGW-w64, Debian's qtbase source and host tools for
# packaging/windows/windows-qt.sh, Qt's Chinese translation to build in, NSIS and zip for the
# installer and the zip, osslsigncode and openssl for signing them (and unzip for the test of
# that), Wine (64-bit) with an X server, input, clipboard, the Chinese locale's sources, and for
# its test the fonts that stand in for Windows' own (Open Sans for Segoe UI, Liberation for Arial,
# Times New Roman and Courier New, a Chinese sans for Microsoft YaHei, a Ming face for SimSun;
# fc-list to leave the Chinese ones out).
windows_packages="
    ninja-build g++-mingw-w64-x86-64-posix qt6-base-dev-tools dpkg-dev xz-utils
    qt6-translations-l10n
    nsis zip osslsigncode openssl unzip
    wine wine64 fonts-wine xvfb xdotool xclip python3 python3-xlib locales fonts-wqy-microhei
    fonts-open-sans fonts-liberation2 fonts-arphic-uming fontconfig
"

# The web edition: Emscripten 3.1.6 with Binaryen builds the core as WebAssembly, terser shortens
# its glue; Node.js runs it at build time; cwebp (webp) and woff2_compress (woff2) make the site's
# picture and caption font, zopfli its .gz files; nginx with its brotli modules serves the site
# (gzip_static is nginx's own).
web_packages="emscripten binaryen terser nodejs webp woff2 zopfli
    nginx libnginx-mod-http-brotli-static libnginx-mod-http-brotli-filter"

# Its tests: npm installs their drivers; they run in Chromium, in Firefox ESR and in WebKit
# (WebKitWebDriver, and the MiniBrowser that libwebkit2gtk-4.1-0 ships), the last two headed on an
# Xvfb, with xdotool's X key events where a driver's keys cannot go; Python checks what nginx
# sends and serves a build as the plainest server does; brotli measures what the page downloads;
# Orca reads the page over the accessibility bus, its speech to speech-dispatcher.
web_test_packages="npm chromium firefox-esr webkit2gtk-driver libwebkit2gtk-4.1-0
    xvfb xauth xdotool fonts-dejavu-core python3 brotli
    dbus at-spi2-core python3-gi gir1.2-atspi-2.0 orca speech-dispatcher"

# The assets: ImageMagick draws the picture and the icons, fontTools cuts the caption font from
# Noto Serif CJK, Python checks the captions' contrast on the picture.
asset_packages="imagemagick fonttools fonts-noto-cjk python3"

for option in "$@"; do
    case "$option" in
    --tests) packages="$packages $test_packages" ;;
    --windows) packages="$packages $windows_packages" ;;
    --web) packages="$packages $web_packages" ;;
    --web-tests) packages="$packages $web_packages $web_test_packages" ;;
    --assets) packages="$packages $asset_packages" ;;
    *)
        echo "usage: sh tools/install-deps.sh [--tests] [--windows] [--web] [--web-tests]" \
            "[--assets]" >&2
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

if [ "$(id -u)" -eq 0 ]; then
    sudo=""
elif command -v sudo >/dev/null 2>&1; then
    sudo="sudo"
else
    echo "install-deps.sh: installing$missing needs root: run it as root, or install sudo" >&2
    exit 1
fi
echo "Installing:$missing"

# Debian's nginx starts the system's own server on port 80 as it installs, and at every boot: a
# policy that refuses nginx alone its start meanwhile, and the service disabled after, leave it
# off where this script is what installs it.
case " $missing " in
*" nginx "*) new_nginx=yes ;;
*) new_nginx="" ;;
esac
policy=/usr/sbin/policy-rc.d
if [ -n "$new_nginx" ] && [ ! -e "$policy" ]; then
    # shellcheck disable=SC2016 # the policy's own $1
    printf '#!/bin/sh\n[ "$1" = nginx ] && exit 101\nexit 0\n' | $sudo tee "$policy" >/dev/null
    $sudo chmod 755 "$policy"
    trap '$sudo rm -f "$policy"' EXIT
fi

$sudo apt-get update -qq
# shellcheck disable=SC2086 # one word per package
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
if [ -n "$new_nginx" ]; then
    if command -v systemctl >/dev/null 2>&1; then
        $sudo systemctl disable --now nginx >/dev/null 2>&1 || true
    else
        # No systemd (a container, a chroot): its links and the init script's, off all the same.
        $sudo deb-systemd-helper disable nginx.service >/dev/null 2>&1 || true
        $sudo update-rc.d nginx disable >/dev/null 2>&1 || true
    fi
fi
