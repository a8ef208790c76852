#!/bin/bash
# Builds Quillomet with its benchmarks and runs them all: start-up, memory and idle CPU on an
# Xvfb of its own, against the plain-Qt reference window; then the window's responsiveness in
# process. Nothing here is a test: the figures are for reading, and no slowness fails a build.
#
# Usage: bash bench/run_all.sh [BUILD_DIR]    (default build, the README's build directory)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

# The timer needs libxdamage-dev and the in-process figures libbenchmark-dev; without them the
# build leaves those two out and the runners say so.
# The benchmarks are built with the tests.
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DBUILD_TESTING=ON
if grep -q '^BUILD_TESTING:BOOL=OFF' "$build/CMakeCache.txt"; then
    echo "bench/run_all.sh: $build is built without its tests, and so without the benchmarks:" \
        "cmake -S . -B $build -DBUILD_TESTING=ON first" >&2
    exit 1
fi
cmake --build "$build" -j"$(nproc)"

echo "== Start-up, peak memory, shared objects and idle CPU, on Xvfb"
python3 bench/run_startup.py --build "$build"
echo
echo "== Responsiveness, in process on the offscreen platform"
python3 bench/run_window_bench.py --build "$build"
