#!/bin/bash
# The Debian package, end to end: packs it from a build tree, checks it with lintian, installs it
# with apt-get, starts the installed program on an X server of its own and waits for its window,
# validates the installed desktop entry and AppStream metadata, then purges the package and
# checks that nothing of it is left.
#
#   bash .ci/package-check.sh [build-dir]     (after the README's test command; default: build)
#
# Installs and purges the package quillomet on this machine: run it as root, or as a user who may
# use sudo (only apt-get runs through sudo). A quillomet installed before is replaced, then purged.
set -euo pipefail
cd "$(dirname "$0")/.."

app_id=org.quillomet.Quillomet
window_wait_seconds=20

work=""
xvfb_pid=""
program_pid=""
installed_by_us=no
reported=no

report_failure()
{
    echo "package check: FAILED: $*" >&2
    reported=yes
    exit 1
}

stop_process()
{
    local pid=$1
    [ -n "$pid" ] || return 0
    kill -0 "$pid" 2>/dev/null || return 0
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

clean_up()
{
    local status=$?
    set +e
    stop_process "$program_pid"
    stop_process "$xvfb_pid"
    if [ "$installed_by_us" = yes ]; then
        echo "Removing the package that this check installed"
        apt_get purge -y -qq quillomet >/dev/null
    fi
    [ -n "$work" ] && rm -rf "$work"
    if [ "$status" -ne 0 ] && [ "$reported" = no ]; then
        echo "package check: FAILED (see the messages above)" >&2
    fi
    exit "$status"
}
trap clean_up EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

if [ "$(id -u)" -eq 0 ]; then as_root=(); else as_root=(sudo); fi
apt_get()
{
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "$@"
}

tools=(cmake cpack lintian dpkg-shlibdeps Xvfb xdotool desktop-file-validate appstreamcli)
[ "${#as_root[@]}" -eq 0 ] || tools+=(sudo)
for tool in "${tools[@]}"; do
    command -v "$tool" >/dev/null \
        || report_failure "$tool is not installed (sh tools/install-deps.sh installs it)"
done

build_dir=${1:-build}
[ -f "$build_dir/CPackConfig.cmake" ] \
    || report_failure "$build_dir is not a configured build tree (run the README's test command)"
build_dir=$(cd "$build_dir" && pwd)

work=$(mktemp -d)
# apt-get reads the package as its unprivileged download user.
chmod 0755 "$work"

echo "== Packing"
cmake --build "$build_dir"
# CPack makes the package's directories with the umask applied; Debian wants them 0755.
umask 022
cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$work"
packages=("$work"/quillomet_*.deb)
if [ "${#packages[@]}" -ne 1 ] || [ ! -f "${packages[0]}" ]; then
    report_failure "cpack made no single quillomet_*.deb"
fi
package=${packages[0]}
dpkg-deb --info "$package"

echo "== lintian"
lintian --display-info --fail-on error "$package" | tee "$work/lintian.txt" \
    || report_failure "lintian found errors"
# Debian's own packages are hardened; lintian only notes a program that is not.
if grep -q ' hardening-' "$work/lintian.txt"; then
    report_failure "lintian: the program is not hardened as Debian builds its packages"
fi

echo "== Installing"
if dpkg-query -W -f='${Status}' quillomet 2>/dev/null | grep -q "install ok installed"; then
    echo "quillomet is installed already: this check replaces it and purges it at the end"
fi
installed_by_us=yes
(cd "$work" && apt_get install -y --reinstall "./$(basename "$package")")
installed_files=$(dpkg -L quillomet)

expected=(
    /usr/bin/quillomet
    "/usr/share/applications/$app_id.desktop"
    "/usr/share/metainfo/$app_id.metainfo.xml"
    /usr/share/doc/quillomet/copyright
    /usr/share/doc/quillomet/changelog.gz
    /usr/share/doc/quillomet/LICENSE
    /usr/share/doc/quillomet/OFL.txt
    /usr/share/man/man1/quillomet.1.gz
)
# The icon theme's sizes, as the window's facts list them (<build>/window-facts.json).
facts="$build_dir/window-facts.json"
[ -f "$facts" ] || report_failure "the build wrote no $facts"
icon_sizes=$(python3 -c 'import json, sys; print(*json.load(open(sys.argv[1]))["iconSizes"])' "$facts")
[ -n "$icon_sizes" ] || report_failure "$facts lists no icon sizes"
for size in $icon_sizes; do
    expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
for file in "${expected[@]}"; do
    [ -f "$file" ] || report_failure "the package did not install $file"
done
[ -x /usr/bin/quillomet ] || report_failure "/usr/bin/quillomet is not executable"

echo "== The installed program opens its window"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" \
    2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; report_failure "Xvfb did not start"; }
display=":$(head -n 1 "$work/display")"
echo "Xvfb on display $display"

DISPLAY=$display QT_QPA_PLATFORM=xcb /usr/bin/quillomet >"$work/quillomet.log" 2>&1 &
program_pid=$!
window=""
for _ in $(seq $((window_wait_seconds * 5))); do
    window=$(DISPLAY=$display xdotool search --all --onlyvisible --pid "$program_pid" \
        --name '^Quillomet$' 2>/dev/null | head -n 1) || true
    [ -n "$window" ] && break
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.2
done
if [ -z "$window" ]; then
    cat "$work/quillomet.log" >&2
    report_failure "/usr/bin/quillomet showed no window titled Quillomet" \
        "in ${window_wait_seconds} s"
fi
echo "Window $window is mapped"
stop_process "$program_pid"
program_pid=""
stop_process "$xvfb_pid"
xvfb_pid=""

echo "== Validating the installed desktop entry and AppStream metadata"
desktop-file-validate "/usr/share/applications/$app_id.desktop" \
    || report_failure "desktop-file-validate rejects the desktop entry"
appstreamcli validate --no-net "/usr/share/metainfo/$app_id.metainfo.xml" \
    || report_failure "appstreamcli rejects the AppStream metadata"

echo "== Purging"
apt_get purge -y quillomet
installed_by_us=no
if dpkg -L quillomet >/dev/null 2>&1; then
    report_failure "dpkg still knows the files of quillomet after the purge"
fi
while IFS= read -r path; do
    # Directories such as /usr/share stay for other packages; every file must go.
    if [ -e "$path" ] && [ ! -d "$path" ]; then
        report_failure "$path is left after the purge"
    fi
done <<<"$installed_files"
for path in "${expected[@]}" /usr/share/doc/quillomet; do
    [ ! -e "$path" ] || report_failure "$path is left after the purge"
done

echo "package check: passed"
