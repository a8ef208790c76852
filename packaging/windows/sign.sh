#!/bin/sh
# Signs one Windows program file in place with Authenticode (Debian's osslsigncode), for the
# Windows build of packaging/windows/CMakeLists.txt when it is given a certificate:
#   sh packaging/windows/sign.sh [--timestamp URL] OSSLSIGNCODE CERTIFICATE.p12 SIGNING-TIME FILE
# The certificate's password comes from the environment variable QUILLOMET_SIGN_PASSWORD and goes
# to osslsigncode through a pipe: it is on no command line and in no file. The signing time is
# the last commit's, so that signing the same build twice gives the same bytes; it is only the
# signer's claim. With --timestamp, the RFC 3161 timestamp authority at URL counter-signs the
# signature with its own time, which keeps it valid after the certificate expires. (An option,
# not a positional argument that may be empty: CMake drops empty elements from a command's list.)
set -eu

usage() {
    echo "usage: sh sign.sh [--timestamp URL] OSSLSIGNCODE CERTIFICATE.p12 SIGNING-TIME FILE" >&2
    exit 2
}
timestamp_url=""
if [ "${1:-}" = --timestamp ]; then
    if [ $# -lt 2 ] || [ -z "$2" ]; then usage; fi
    timestamp_url=$2
    shift 2
fi
[ $# -eq 4 ] || usage
tool=$1
certificate=$2
signing_time=$3
file=$4

if [ -z "${QUILLOMET_SIGN_PASSWORD+set}" ]; then
    echo "sign.sh: QUILLOMET_SIGN_PASSWORD is not set: it holds the password of $certificate" >&2
    exit 1
fi
rm -f "$file.signed"
if ! log=$(printf '%s' "$QUILLOMET_SIGN_PASSWORD" |
    "$tool" sign -pkcs12 "$certificate" -readpass /dev/stdin -h sha256 \
        -n Quillomet -i https://quillomet.org/ -time "$signing_time" \
        ${timestamp_url:+-ts "$timestamp_url"} \
        -in "$file" -out "$file.signed" 2>&1); then
    rm -f "$file.signed"
    printf '%s\n' "$log" >&2
    if [ -n "$timestamp_url" ]; then
        echo "sign.sh: could not sign $file: $certificate cannot be read," \
            "QUILLOMET_SIGN_PASSWORD is not its password, or $timestamp_url gave no timestamp" >&2
    else
        echo "sign.sh: could not sign $file: $certificate cannot be read, or" \
            "QUILLOMET_SIGN_PASSWORD is not its password" >&2
    fi
    exit 1
fi
mv "$file.signed" "$file"
