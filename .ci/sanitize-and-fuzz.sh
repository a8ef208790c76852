#!/bin/bash
# CI, after the README's test command: the whole test suite once more under AddressSanitizer and
# UndefinedBehaviorSanitizer (preset "asan"), then a bounded run of every fuzzer (preset "fuzz").
# Both parts run even when the first fails; the status is non-zero when either does.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
failed=()

echo "+ asan: configure, build, test"
cmake --preset asan -DQUILLOMET_WERROR=ON
cmake --build --preset asan -j"$jobs"
ctest --preset asan -j"$jobs" || failed+=(asan)

echo "+ fuzz: configure, build, test (label fuzz)"
cmake --preset fuzz -DQUILLOMET_WERROR=ON
cmake --build --preset fuzz -j"$jobs"
ctest --preset fuzz -j"$jobs" || failed+=(fuzz)

if [ ${#failed[@]} -ne 0 ]; then
    echo "sanitize-and-fuzz: tests failed in: ${failed[*]}" >&2
    exit 1
fi
echo "sanitize-and-fuzz: all tests passed"
