#!/bin/bash
# The same commit, built twice from two fresh clones, one after the other, by two builders as
# unlike as one machine allows, gives byte-identical release files: the Debian package from
# cpack -G DEB, and quillomet.exe, the installer and the zip from the windows preset. The second
# builder has another clone path, home folder, cache folder (and so a static Qt of its own, built
# there by packaging/windows/windows-qt.sh), time zone, locale (German, with its decimal comma)
# and umask.
#
#   bash .ci/reproducible-check.sh              the .deb and the Windows files
#   bash .ci/reproducible-check.sh --deb-only   the .deb alone (no static Qt for Windows needed)
#
# The second builder's Qt is kept like the first, in
# ${XDG_CACHE_HOME:-$HOME/.cache}/quillomet/second-builder/, and built there once when it is
# missing, but never in CI (CI set), where building Qt would take too long: there the second
# build uses the first builder's Qt, and says so in one line.
#
# Builds the checked-out commit (HEAD), not the working tree's uncommitted changes. Exits 77 (a
# skip) when the Windows files are asked for and the static Qt of packaging/windows/windows-qt.sh
# is missing.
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
    windows_qt=$(sh packaging/windows/windows-qt.sh --prefix 2>/dev/null) || windows_qt=""
    if [ ! -e "$windows_qt/.quillomet-complete" ]; then
        echo "SKIP: no static Qt for Windows in the cache" \
            "(sh packaging/windows/windows-qt.sh builds it)"
        exit 77
    fi
fi

origin=$(pwd)
first_cache=${XDG_CACHE_HOME:-$HOME/.cache}
second_cache=$first_cache/quillomet/second-builder
# CMAKE_BUILD_PARALLEL_LEVEL, when set, caps the jobs (a machine shared with others).
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
commit=$(git rev-parse HEAD)
work=$(mktemp -d "${TMPDIR:-/tmp}/quillomet-reproducible.XXXXXX")
keep=no
trap '[ "$keep" = yes ] || rm -rf "$work"' EXIT

# One clone and build by a builder of the umask and environment given, its output in a log that
# is shown when a step fails.
#   build_clone CLONE UMASK [NAME=VALUE...]
build_clone() {
    local clone=$1 mask=$2 log=$1.log
    shift 2
    mkdir -p "$(dirname "$clone")"
    echo "Building $commit in $clone${*:+ with umask $mask and $*}"
    if ! (
        umask "$mask"
        for setting in "$@"; do export "${setting?}"; done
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

# The second builder: a German locale of its own (the machine may have made none), a time zone
# far from UTC at an odd offset, a umask that keeps everything private, a fresh home folder.
mkdir -p "$work/locales" "$work/home"
localedef -i de_DE -f UTF-8 "$work/locales/de_DE.UTF-8" 2>/dev/null ||
    echo "reproducible check: no German locale could be made; the second build runs in C.UTF-8"
second_env=(HOME="$work/home" TZ=America/St_Johns LOCPATH="$work/locales" LANG=de_DE.UTF-8
    LC_ALL= XDG_CACHE_HOME="$second_cache")
second_mask=077
if [ "$windows" = yes ]; then
    second_qt=$(env "${second_env[@]}" sh packaging/windows/windows-qt.sh --prefix)
    if [ -e "$second_qt/.quillomet-complete" ]; then
        :
    elif [ -n "${CI:-}" ]; then
        echo "The second build uses the first builder's static Qt: its own is not in the cache," \
            "and CI never builds Qt (bash .ci/reproducible-check.sh outside CI builds it once)"
        second_env+=(XDG_CACHE_HOME="$first_cache")
    else
        echo "Building the second builder's static Qt in $second_qt (once; log in $work/second-qt.log)"
        if ! (
            umask "$second_mask"
            for setting in "${second_env[@]}"; do export "${setting?}"; done
            sh packaging/windows/windows-qt.sh
        ) >"$work/second-qt.log" 2>&1; then
            tail -n 40 "$work/second-qt.log" >&2
            echo "reproducible check: the second builder's static Qt did not build" >&2
            exit 1
        fi
    fi
fi

first=$work/a/quillomet
second=$work/another/folder/deeper/down/quillomet
build_clone "$first" "$(umask)"
build_clone "$second" "$second_mask" "${second_env[@]}"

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
echo "reproducible check: passed, byte-identical from two builders of $commit: ${files[*]}"
