#!/bin/sh
# The Windows build signs what runs on Windows when it is given a certificate: with a throwaway
# self-signed one made here (openssl) and a throwaway RFC 3161 timestamp authority on 127.0.0.1
# (local_tsa.py), a build of its own in a temporary folder must sign and timestamp quillomet.exe,
# the uninstaller and the pages it carries, the installer and the quillomet.exe inside the zip,
# each accepted by osslsigncode verify against that certificate and that authority. The signed
# quillomet.exe, with its signature removed, is the unsigned build's (BUILD-DIR, of the same
# sources). A build without a timestamp authority says so; a wrong password and an unreadable file
# stop the configuration with a message that says so, and the password is found in no file of the
# build and in none of its output.
#   sh packaging/windows/test_signing.sh SOURCE-DIR BUILD-DIR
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

# Without a timestamp authority, the signatures last as long as the certificate, and the
# configuration says so.
QUILLOMET_SIGN_PASSWORD=$password configure "$work/untimed" "$work/certificate.p12" \
    >"$work/untimed.log" 2>&1 || fail "the configuration without a timestamp URL failed"
said "carry no trusted timestamp: they validate only as long as the certificate does" \
    "$work/untimed.log" || fail "a signed build without a timestamp URL did not say so"

python3 "$source_dir/packaging/windows/local_tsa.py" "$work/tsa" &
tsa=$!
waited=0
until [ -s "$work/tsa/port" ]; do
    kill -0 "$tsa" 2>/dev/null || fail "the local timestamp authority did not start"
    [ "$waited" -lt 600 ] || fail "the local timestamp authority did not listen"
    sleep 0.1
    waited=$((waited + 1))
done
timestamp_url="http://127.0.0.1:$(cat "$work/tsa/port")/"

# The signed build.
build=$work/build
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
if ! {
    QUILLOMET_SIGN_PASSWORD=$password configure "$build" "$work/certificate.p12" \
        "$timestamp_url" &&
        QUILLOMET_SIGN_PASSWORD=$password cmake --build "$build" -j"$jobs"
} >"$work/build.log" 2>&1; then
    tail -30 "$work/build.log"
    fail "the signed build failed"
fi
grep -q "Windows programs are signed with" "$work/build.log" ||
    fail "the build did not say that it signs"
grep -q "Windows signatures are timestamped by $timestamp_url" "$work/build.log" ||
    fail "the build did not say that it timestamps"

mkdir "$work/zip"
(cd "$work/zip" && unzip -q "$build"/Quillomet-*-windows-x64.zip)
for file in "$build/quillomet.exe" "$build/packaging/windows/staging/uninstall.exe" \
    "$build/packaging/windows/uninstall-pages.exe" \
    "$build"/Quillomet-*-setup.exe "$work"/zip/Quillomet-*/quillomet.exe; do
    [ -f "$file" ] || fail "no $file"
    osslsigncode verify -CAfile "$work/certificate.pem" -TSA-CAfile "$work/tsa/tsa.pem" \
        -in "$file" >"$work/verify.log" 2>&1 ||
        fail "osslsigncode verify does not accept $file: $(tail -5 "$work/verify.log")"
    grep -q "^Timestamp Server Signature verification: ok" "$work/verify.log" ||
        fail "$file carries no timestamp of the local authority: $(tail -5 "$work/verify.log")"
    echo "signed, timestamped and verified: ${file#"$work"/}"
done

# Without its signature, the signed program is the unsigned build's, byte for byte, wherever it
# was taken from.
for file in "$build/quillomet.exe" "$work"/zip/Quillomet-*/quillomet.exe; do
    osslsigncode remove-signature -in "$file" -out "$work/unsigned.exe" >/dev/null 2>&1 ||
        fail "osslsigncode cannot remove the signature of $file"
    cmp -s "$work/unsigned.exe" "$unsigned_build/quillomet.exe" ||
        fail "$file without its signature is not the unsigned build's quillomet.exe"
    rm "$work/unsigned.exe"
    echo "without its signature the unsigned build's: ${file#"$work"/}"
done

# The password is in no file of the build and in nothing it printed.
if grep -r -l -F -- "$password" "$build" "$work/build.log" "$work/wrong.log" "$work/missing.log" \
    "$work/untimed.log"; then
    fail "the password was written into the files above"
fi
echo "PASS: every Windows program is signed and timestamped, its signature is all that differs," \
    "and the password is written nowhere"
