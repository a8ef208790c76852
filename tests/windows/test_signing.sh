#!/bin/sh
# The Windows build signs what runs on Windows when it is given a certificate, with a timestamp
# authority or without one. With a throwaway self-signed certificate made here (openssl) and a
# throwaway RFC 3161 timestamp authority on 127.0.0.1 (local_tsa.py), two builds of its own in a
# temporary folder, one without a timestamp URL and one with it, must each sign quillomet.exe, the
# uninstaller and the pages it carries, the installer and the quillomet.exe inside the zip, each
# accepted by osslsigncode verify against that certificate, and timestamped by that authority
# exactly in the second build. The unsigned build (BUILD-DIR, of the same sources) carries no
# signature in any of these files, and the signed quillomet.exe, with its signature removed, is
# its quillomet.exe. A wrong password and an unreadable file stop the configuration with a
# message that says so, and the password is found in no file of the builds and in none of their
# output.
#   sh tests/windows/test_signing.sh SOURCE-DIR BUILD-DIR
# Exits 77 (a skip) when openssl, osslsigncode, unzip or python3 is missing.
set -eu

if [ $# -ne 2 ]; then
    echo "usage: sh test_signing.sh SOURCE-DIR BUILD-DIR" >&2
    exit 2
fi
source_dir=$(cd "$1" && pwd)
unsigned_build=$(cd "$2" && pwd)
for tool in openssl osslsigncode unzip python3; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is missing (sh tools/install-deps.sh --windows)"
        exit 77
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/quillomet-signing.XXXXXX")
tsa=""
trap '[ -z "$tsa" ] || kill "$tsa"; rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

# A certificate for code signing, valid for two days, and its PKCS#12 file.
password="throwaway-$(od -An -N8 -tx8 /dev/urandom | tr -d ' ')"
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Quillomet test signer" \
    -addext "extendedKeyUsage=codeSigning" \
    -keyout "$work/key.pem" -out "$work/certificate.pem" 2>/dev/null
QUILLOMET_TEST_PASSWORD=$password openssl pkcs12 -export -inkey "$work/key.pem" \
    -in "$work/certificate.pem" -out "$work/certificate.p12" -passout env:QUILLOMET_TEST_PASSWORD

configure() {
    (cd "$source_dir" && cmake --preset windows -B "$1" -DBUILD_TESTING=OFF \
        -DQUILLOMET_SIGN_PKCS12="$2" -DQUILLOMET_SIGN_TIMESTAMP_URL="${3:-}")
}

# A wrong password and a file that cannot be read stop the configuration, saying why.
if QUILLOMET_SIGN_PASSWORD=wrong configure "$work/wrong" "$work/certificate.p12" \
    >"$work/wrong.log" 2>&1; then
    fail "a wrong password did not stop the configuration"
fi
# CMake wraps its messages: the words are looked for across lines.
said() { tr -s ' \n' '  ' <"$2" | grep -q "$1"; }
said "does not open with the password in QUILLOMET_SIGN_PASSWORD" "$work/wrong.log" ||
    fail "a wrong password stopped the configuration without saying so: $(tail -5 "$work/wrong.log")"
if QUILLOMET_SIGN_PASSWORD=$password configure "$work/missing" "$work/none.p12" \
    >"$work/missing.log" 2>&1; then
    fail "a missing certificate file did not stop the configuration"
fi
said "The certificate file .*none.p12 cannot be read" "$work/missing.log" ||
    fail "a missing certificate stopped the configuration without saying so"

# The files a Windows user runs, in a build folder and inside its zip (unpacked into a folder of
# the test's own).
shipped() {
    rm -rf "$work/zip-$2"
    mkdir "$work/zip-$2"
    (cd "$work/zip-$2" && unzip -q "$1"/Quillomet-*-windows-x64.zip)
    for file in "$1/quillomet.exe" "$1/packaging/windows/staging/uninstall.exe" \
        "$1/packaging/windows/uninstall-pages.exe" \
        "$1"/Quillomet-*-setup.exe "$work/zip-$2"/Quillomet-*/quillomet.exe; do
        [ -f "$file" ] || fail "no $file"
        printf '%s\n' "$file"
    done
}

# The unsigned build signs nothing.
shipped "$unsigned_build" unsigned >"$work/unsigned.list"
while read -r file; do
    if osslsigncode verify -in "$file" >"$work/verify.log" 2>&1; then
        fail "the unsigned build's $file carries a signature"
    fi
    grep -q "No signature found" "$work/verify.log" ||
        fail "osslsigncode verify of the unsigned $file: $(tail -3 "$work/verify.log")"
    echo "unsigned: ${file#"$work"/}"
done <"$work/unsigned.list"

# A signed build: NAME, then the timestamp URL if any.
signed_build() {
    if ! {
        QUILLOMET_SIGN_PASSWORD=$password configure "$work/$1" "$work/certificate.p12" "${2:-}" &&
            QUILLOMET_SIGN_PASSWORD=$password cmake --build "$work/$1" -j"$jobs"
    } >"$work/$1.log" 2>&1; then
        tail -30 "$work/$1.log"
        fail "the signed build $1 failed"
    fi
    grep -q "Windows programs are signed with" "$work/$1.log" ||
        fail "the build $1 did not say that it signs"
}

# Each file of a signed build (NAME, then the timestamp URL if any) verifies against the
# certificate, timestamped by the local authority exactly when the build was given its URL.
verify_signed() {
    shipped "$work/$1" "$1" >"$work/$1.list"
    while read -r file; do
        osslsigncode verify -CAfile "$work/certificate.pem" -TSA-CAfile "$work/tsa/tsa.pem" \
            -in "$file" >"$work/verify.log" 2>&1 ||
            fail "osslsigncode verify does not accept $file: $(tail -5 "$work/verify.log")"
        if [ -n "${2:-}" ]; then
            grep -q "^Timestamp Server Signature verification: ok" "$work/verify.log" ||
                fail "$file carries no timestamp of the local authority:" \
                    "$(tail -5 "$work/verify.log")"
            echo "signed, timestamped and verified: ${file#"$work"/}"
        else
            grep -q "^Timestamp is not available" "$work/verify.log" ||
                fail "$file carries a timestamp though none was asked for"
            echo "signed without a timestamp and verified: ${file#"$work"/}"
        fi
    done <"$work/$1.list"
    # Without its signature, the signed program is the unsigned build's, byte for byte, wherever
    # it was taken from.
    for file in "$work/$1/quillomet.exe" "$work/zip-$1"/Quillomet-*/quillomet.exe; do
        osslsigncode remove-signature -in "$file" -out "$work/unsigned.exe" >/dev/null 2>&1 ||
            fail "osslsigncode cannot remove the signature of $file"
        cmp -s "$work/unsigned.exe" "$unsigned_build/quillomet.exe" ||
            fail "$file without its signature is not the unsigned build's quillomet.exe"
        rm "$work/unsigned.exe"
        echo "without its signature the unsigned build's: ${file#"$work"/}"
    done
}

jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

# Without a timestamp authority, the signatures last as long as the certificate, and the build
# says so.
signed_build untimed
said "carry no trusted timestamp: they validate only as long as the certificate does" \
    "$work/untimed.log" || fail "a signed build without a timestamp URL did not say so"

python3 "$source_dir/tests/windows/local_tsa.py" "$work/tsa" &
tsa=$!
waited=0
until [ -s "$work/tsa/port" ]; do
    kill -0 "$tsa" 2>/dev/null || fail "the local timestamp authority did not start"
    [ "$waited" -lt 600 ] || fail "the local timestamp authority did not listen"
    sleep 0.1
    waited=$((waited + 1))
done
timestamp_url="http://127.0.0.1:$(cat "$work/tsa/port")/"
verify_signed untimed

signed_build timed "$timestamp_url"
grep -q "Windows signatures are timestamped by $timestamp_url" "$work/timed.log" ||
    fail "the build did not say that it timestamps"
verify_signed timed "$timestamp_url"

# The password is in no file of the builds and in nothing they printed.
if grep -r -l -F -- "$password" "$work/untimed" "$work/timed" "$work/untimed.log" \
    "$work/timed.log" "$work/wrong.log" "$work/missing.log"; then
    fail "the password was written into the files above"
fi
echo "PASS: every Windows program is signed, without a timestamp and with one, its signature is" \
    "all that differs, the unsigned build signs nothing, and the password is written nowhere"
