#!/bin/sh
# The web core against the desktop's: differential_lines, built natively and as WebAssembly from
# the same sources, must print the same lines. Builds the native twins itself (model/, events/
# and the program, no Qt): one with <charconv>, as the desktop converts numbers, and one with the
# C library's conversions that the wasm uses, run in a decimal-comma locale where one can be made.
#   sh tests/differential/differential_test.sh <source dir> <work dir> <differential_lines.js> [node]
# The web build's ctest runs it (test "differential"). QUILLOMET_SEED=N changes the random part.
set -eu
source_dir=$1
work_dir=$2
wasm_program=$3
node=${4:-node}
seed=${QUILLOMET_SEED:-20261225}
mkdir -p "$work_dir"

# The native twins, with the machine's own compiler whatever the calling build uses.
build_twin() {
    if ! { env -u CMAKE_TOOLCHAIN_FILE -u CC -u CXX -u CXXFLAGS -u LDFLAGS \
        cmake -S "$source_dir" -B "$work_dir/$1" -DQUILLOMET_CORE_ONLY=ON -DBUILD_TESTING=OFF \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLOMET_WERROR=ON "$2" > "$work_dir/$1.log" 2>&1 \
        && env -u CMAKE_TOOLCHAIN_FILE cmake --build "$work_dir/$1" --target differential_lines \
            >> "$work_dir/$1.log" 2>&1; }; then
        cat "$work_dir/$1.log" >&2; echo "FAIL: the native twin $1 did not build" >&2; exit 1
    fi
}
build_twin native -DQUILLOMET_FLOAT_CHARS_FALLBACK=OFF
build_twin native-fallback -DQUILLOMET_FLOAT_CHARS_FALLBACK=ON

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

"$work_dir/native/tests/differential/differential_lines" "$seed" > "$work_dir/native.txt" &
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
env $locale_env "$work_dir/native-fallback/tests/differential/differential_lines" "$seed" \
    > "$work_dir/native-fallback.txt"

status=0
compare "$work_dir/native.txt" "$work_dir/wasm.txt" || status=1
compare "$work_dir/native.txt" "$work_dir/native-fallback.txt" || status=1
exit $status
