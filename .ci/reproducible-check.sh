#!/bin/bash
# The same commit, built twice from two fresh clones at different paths, one after the other,
# gives byte-identical release files: the Debian package from
# cpack -G DEB, and quillomet.exe, the installer and the zip from the windows preset.
#
#   bash .ci/reproducible-check.sh              the .deb and the Windows files
#   bash .ci/reproducible-check.sh --deb-only   the .deb alone (no static Qt for Windows needed)
#
# Builds the checked-out commit (HEAD), not the working tree's uncommitted changes. Exits 77 (a
# skip) when the Windows files are asked for and the static Qt of tools/windows-qt.sh is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

windows=yes
case "${1:-}" in
--deb-only) windows=no ;;
"") ;;
*)
    echo "usage: bash .ci/reproducible-check.sh [--deb-only]" >&2
    exit 2
    ;;
esac
if [ "$windows" = yes ]; then
    windows_qt=$(sh tools/windows-qt.sh --prefix 2>/dev/null) || windows_qt=""
    if [ ! -e "$windows_qt/.quillomet-complete" ]; then
        echo "SKIP: no static Qt for Windows in the cache (sh tools/windows-qt.sh builds it)"
        exit 77
    fi
fi

origin=$(pwd)
# CMAKE_BUILD_PARALLEL_LEVEL, when set, caps the jobs (a machine shared with others).
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
commit=$(git rev-parse HEAD)
work=$(mktemp -d "${TMPDIR:-/tmp}/quillomet-reproducible.XXXXXX")
keep=no
trap '[ "$keep" = yes ] || rm -rf "$work"' EXIT

# One clone and build, its output in a log that is shown when a step fails.
build_clone() {
    local clone=$1 log=$1.log
    mkdir -p "$(dirname "$clone")"
    echo "Building $commit in $clone"
    if ! (
        git clone -q --no-local --no-checkout "$origin" "$clone" &&
            git -C "$clone" checkout -q --detach "$commit" &&
            cd "$clone" &&
            cmake -S . -B build -DBUILD_TESTING=OFF &&
            cmake --build build -j"$jobs" &&
            (cd build && cpack -G DEB) &&
            if [ "$windows" = yes ]; then
                cmake --preset windows -DBUILD_TESTING=OFF &&
                    cmake --build --preset windows -j"$jobs"
            fi
    ) >"$log" 2>&1; then
        tail -n 40 "$log" >&2
        echo "reproducible check: the build in $clone failed" >&2
        exit 1
    fi
}

first=$work/a/quillomet
second=$work/another/folder/deeper/down/quillomet
build_clone "$first"
build_clone "$second"

files=()
for deb in "$first"/build/quillomet_*.deb; do files+=("build/${deb##*/}"); done
if [ "$windows" = yes ]; then
    for file in "$first"/build-windows/quillomet.exe "$first"/build-windows/Quillomet-*-setup.exe \
        "$first"/build-windows/Quillomet-*-windows-x64.zip; do
        files+=("build-windows/${file##*/}")
    done
fi

differ=0
for file in "${files[@]}"; do
    if [ ! -f "$first/$file" ] || [ ! -f "$second/$file" ]; then
        echo "MISSING: $file" >&2
        differ=1
    elif cmp -s "$first/$file" "$second/$file"; then
        echo "same     $(sha256sum "$first/$file" | cut -d' ' -f1)  $file"
    else
        echo "DIFFERS  $file: $(cmp -l "$first/$file" "$second/$file" | wc -l) bytes" >&2
        differ=1
    fi
done
if [ "$differ" -ne 0 ]; then
    keep=yes
    echo "reproducible check: FAILED: two builds of $commit differ (both kept in $work)" >&2
    exit 1
fi
echo "reproducible check: passed, byte-identical from two clones of $commit: ${files[*]}"
