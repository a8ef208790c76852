#!/bin/sh
# The web core against the desktop's: differential_lines, built natively and as WebAssembly from
# the same sources, must print the same lines. The native twins are the web build's programs of
# the build machine (model/, events/ and the program, no Qt): one with <charconv>, as the desktop
# converts numbers, and one with the C library's conversions that the wasm uses, run in a
# decimal-comma locale where one can be made.
#   sh tests/differential/differential_test.sh <work dir> <differential_lines.js> <native twin>
#       <fallback twin> [node]
# The web build's ctest runs it (test "differential"). QUILLOMET_SEED=N changes the random part.
set -eu
work_dir=$1
wasm_program=$2
native_program=$3
fallback_program=$4
node=${5:-node}
seed=${QUILLOMET_SEED:-20261225}
mkdir -p "$work_dir"

# The same lines, or the first that differs.
compare() {
    if cmp -s "$1" "$2"; then
        echo "same: $(basename "$1") and $(basename "$2"), $(wc -l < "$1") lines"
        return 0
    fi
    line=$(cmp "$1" "$2" | sed -n 's/.* line \([0-9]*\).*/\1/p')
    [ -n "$line" ] || line=$(( $(wc -l < "$1") + 1 ))
    echo "FAIL: $(basename "$1") and $(basename "$2") differ from line $line:"
    echo "  $(basename "$1"): $(sed -n "${line}p" "$1")"
    echo "  $(basename "$2"): $(sed -n "${line}p" "$2")"
    return 1
}

"$native_program" "$seed" > "$work_dir/native.txt" &
native=$!
"$node" "$wasm_program" "$seed" > "$work_dir/wasm.txt"
wait "$native"

# The fallback in a locale whose decimal point is a comma, compiled into the work folder.
locale_env=""
if command -v localedef > /dev/null && [ -e /usr/share/i18n/locales/de_DE ]; then
    mkdir -p "$work_dir/locale"
    [ -d "$work_dir/locale/de_DE.UTF-8" ] \
        || localedef -i de_DE -f UTF-8 "$work_dir/locale/de_DE.UTF-8" 2> /dev/null || true
    [ -d "$work_dir/locale/de_DE.UTF-8" ] \
        && locale_env="LOCPATH=$work_dir/locale QUILLOMET_TEST_LOCALE=de_DE.UTF-8"
fi
[ -n "$locale_env" ] || echo "note: no decimal-comma locale here; the fallback runs in C"
# shellcheck disable=SC2086 # the assignments, one word each
env $locale_env "$fallback_program" "$seed" \
    > "$work_dir/native-fallback.txt"

status=0
compare "$work_dir/native.txt" "$work_dir/wasm.txt" || status=1
compare "$work_dir/native.txt" "$work_dir/native-fallback.txt" || status=1
exit $status
