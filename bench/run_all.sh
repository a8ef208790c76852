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
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build"
cmake --build "$build" -j"$(nproc)"

echo "== Start-up, peak memory, shared objects and idle CPU, on Xvfb"
python3 bench/run_startup.py --build "$build"
echo
echo "== Responsiveness, in process on the offscreen platform"
python3 bench/run_window_bench.py --build "$build"
